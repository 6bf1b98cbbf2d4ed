#include "render/calibration.h"
#include "documents.h"
#include "render/recordingsurface.h"
#include "support/scriptedprinter.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using yorimaru::test::BlankDocument;
using yorimaru::test::OpsStarting;
using yorimaru::test::ScriptedPrinter;

namespace {

QString N(double v) { return FormatTwips(v); }
QString LineOp(double x1, double y1, double x2, double y2) {
    return QStringLiteral("line %1 %2 %3 %4").arg(N(x1), N(y1), N(x2), N(y2));
}

}  // namespace

// The calibration sheet of GB861 with a correction of 3 mm right, 2 mm up: the twelve label
// outlines and the two crosses of scales, all moved by the correction.
TEST(CalibrationSheet, OutlinesAndTwoCrossesMovedByTheCorrection) {
    App app = BlankDocument(1);
    app.PosCorrectX = 3;
    app.PosCorrectY = -2;
    RecordingSurface page;
    DrawCalibrationSheet(SheetViewOf(app), page);
    const QStringList ops = page.Ops();
    const double dx = 3 * 56.7, dy = -2 * 56.7;

    const QStringList boxes = OpsStarting(ops, QStringLiteral("box "));
    ASSERT_EQ(boxes.size(), 12);
    EXPECT_EQ(boxes[0],
              QStringLiteral("box %1 %2 %3 %4")
                  .arg(N(1151 + dx), N(1151 + dy), N(1151 + 4751 + dx), N(1151 + 2398 + dy)));
    // Label 12 (the last) lies in column 1, row 5.
    const double lastX = 1151 + 4966 + dx, lastY = 1151 + 5 * 2398 + dy;
    EXPECT_EQ(boxes[11], QStringLiteral("box %1 %2 %3 %4")
                             .arg(N(lastX), N(lastY), N(lastX + 4751), N(lastY + 2398)));

    for (const auto& [x, y] : {std::pair{1151 + dx, 1151 + dy}, std::pair{lastX, lastY}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const double ten = 567;                                     // 10 mm
        EXPECT_TRUE(ops.contains(LineOp(x - ten, y, x + ten, y)));  // across
        EXPECT_TRUE(ops.contains(LineOp(x, y - ten, x, y + ten)));  // down
        // Ticks: 1 mm long every millimetre, 2 mm long at the fives.
        EXPECT_TRUE(ops.contains(LineOp(x + 56.7, y, x + 56.7, y + 56.7)));
        EXPECT_TRUE(ops.contains(LineOp(x - 5 * 56.7, y, x - 5 * 56.7, y + 113.4)));
        EXPECT_TRUE(ops.contains(LineOp(x, y + 10 * 56.7, x + 113.4, y + 10 * 56.7)));
        EXPECT_TRUE(ops.contains(LineOp(x, y - 56.7, x + 56.7, y - 56.7)));
    }
    // 2 crosses x (2 scale lines + 2 x 20 ticks) lines.
    EXPECT_EQ(OpsStarting(ops, QStringLiteral("line ")).size(), 2 * (2 + 40));
    QStringList numbers;
    for (const QString& op : OpsStarting(ops, QStringLiteral("text "))) {
        if (op.contains(QLatin1String(" 6 0 0 0 "))) numbers << op.section(u'"', 3, 3);
    }
    numbers.sort();
    QStringList expected;
    for (int k = 0; k < 4; ++k)
        expected << QStringLiteral("-10") << QStringLiteral("-5") << QStringLiteral("10")
                 << QStringLiteral("5");
    expected.sort();
    EXPECT_EQ(numbers, expected);  // -10, -5, 5, 10 on both scales of both crosses
    EXPECT_EQ(ops.filter(QStringLiteral("補正 左右 +3 ㎜、上下 -2 ㎜")).size(), 1);
    EXPECT_EQ(ops.filter(QStringLiteral("補正に 2 を足します")).size(), 1);
}

// On the generic sheet printed items take no correction, and neither does its calibration.
TEST(CalibrationSheet, TheGenericSheetTakesNoCorrection) {
    App app = BlankDocument(0);
    app.PosCorrectX = 5;
    app.PosCorrectY = 5;
    RecordingSurface page;
    DrawCalibrationSheet(SheetViewOf(app), page);
    const QStringList boxes = OpsStarting(page.Ops(), QStringLiteral("box "));
    ASSERT_EQ(boxes.size(), 12);
    EXPECT_EQ(boxes[0], QStringLiteral("box 100 100 4851 2498"));
    EXPECT_TRUE(page.Ops().contains(LineOp(100 - 567, 100, 100 + 567, 100)));
    // It says so, and gives no advice on a correction that nothing would use.
    EXPECT_EQ(page.Ops().filter(QStringLiteral("この用紙には補正を使いません")).size(), 1);
    EXPECT_TRUE(page.Ops().filter(QStringLiteral("目盛り")).isEmpty())
        << page.Ops().join(u'\n').toStdString();
    EXPECT_TRUE(page.Ops().filter(QStringLiteral("足します")).isEmpty());
}

// One run of one page; a printer failure abandons the job.
TEST(CalibrationSheet, PrintsOnePageAndAbandonsAFailedRun) {
    App app = BlankDocument(3);
    ScriptedPrinter printer;
    ASSERT_TRUE(PrintCalibrationSheet(SheetViewOf(app), &printer));
    const QStringList ops = printer.Ops();
    EXPECT_EQ(ops.count(QStringLiteral("page")), 1);
    EXPECT_EQ(ops.last(), QStringLiteral("end"));
    EXPECT_EQ(OpsStarting(ops, QStringLiteral("box ")).size(), 2);  // the 2-label sheet

    ScriptedPrinter failing;
    failing.failWhen = [](const QStringList& o) { return o.size() > 3; };
    EXPECT_FALSE(PrintCalibrationSheet(SheetViewOf(app), &failing));
    EXPECT_EQ(failing.Ops().last(), QStringLiteral("abort"));
    EXPECT_FALSE(PrintCalibrationSheet(SheetViewOf(app), nullptr));
}
