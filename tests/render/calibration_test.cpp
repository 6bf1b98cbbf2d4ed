#include "render/calibration.h"
#include "documents.h"
#include "render/recordingsurface.h"
#include "support/scriptedprinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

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
    // Label 1 lies 1.8 mm from the paper's corner: its scales point into the label, the minus
    // halves from its top-right and bottom-left corners.
    EXPECT_TRUE(page.Ops().contains(LineOp(100, 100, 100 + 567, 100)));
    EXPECT_TRUE(page.Ops().contains(LineOp(4851 - 567, 100, 4851, 100)));
    EXPECT_TRUE(page.Ops().contains(LineOp(100, 2498 - 567, 100, 2498)));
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

namespace {

// The numbers of the scales ("text X Y 6 ..." lines): where each stands and what it says.
struct Number {
    double x, y;
    QString text;
};
std::vector<Number> ScaleNumbers(const QStringList& ops) {
    std::vector<Number> out;
    for (const QString& op : OpsStarting(ops, QStringLiteral("text "))) {
        const QStringList f = op.split(u' ');
        if (f.size() > 3 && f[3] == QLatin1String("6"))
            out.push_back({f[1].toDouble(), f[2].toDouble(), op.section(u'"', 3, 3)});
    }
    return out;
}

}  // namespace

// On every style, with no correction and with a few millimetres of it, every line and every
// number of the scales lies on the paper (a number is taken as a full em per character and one
// and a half ems high), and each of the two crosses still has its whole scale across and down:
// twenty ticks and the numbers -10, -5, 5 and 10 on each, their zeros on the edges of the label.
TEST(CalibrationSheet, EveryScaleLiesOnThePaperOfEveryStyle) {
    const std::pair<int, int> corrections[] = {{0, 0}, {3, -2}, {-5, 5}, {5, -5}};
    for (int style = 0; style < 4; ++style) {
        for (const auto& [cx, cy] : corrections) {
            const SheetStyle& s = SheetStyles()[size_t(style)];
            SCOPED_TRACE(testing::Message() << style << " correction " << cx << "," << cy);
            App app = BlankDocument(style);
            app.PosCorrectX = int16_t(cx);
            app.PosCorrectY = int16_t(cy);
            RecordingSurface page;
            DrawCalibrationSheet(SheetViewOf(app), page);
            const QStringList ops = page.Ops();

            const auto onPaper = [&](double x, double y) {
                return x >= 0 && y >= 0 && x <= s.paperWidth && y <= s.paperHeight;
            };
            // The label edges, moved by the correction: lefts and rights, tops and bottoms.
            std::vector<double> xEdges, yEdges;
            for (const QString& b : OpsStarting(ops, QStringLiteral("box "))) {
                const QStringList f = b.split(u' ');
                xEdges.insert(xEdges.end(), {f[1].toDouble(), f[3].toDouble()});
                yEdges.insert(yEdges.end(), {f[2].toDouble(), f[4].toDouble()});
            }
            const auto isEdge = [](const std::vector<double>& edges, double v) {
                return std::any_of(edges.begin(), edges.end(),
                                   [v](double e) { return std::abs(e - v) < 0.01; });
            };
            int acrossTicks = 0, downTicks = 0;
            for (const QString& op : OpsStarting(ops, QStringLiteral("line "))) {
                const QStringList f = op.split(u' ');
                ASSERT_EQ(f.size(), 5) << op.toStdString();
                const double x1 = f[1].toDouble(), y1 = f[2].toDouble();
                const double x2 = f[3].toDouble(), y2 = f[4].toDouble();
                EXPECT_TRUE(onPaper(x1, y1) && onPaper(x2, y2)) << op.toStdString();
                const double length = std::abs(x2 - x1) + std::abs(y2 - y1);
                if (length < 120) {
                    (x1 == x2 ? acrossTicks : downTicks) += 1;
                    continue;
                }
                // A scale line: a whole scale (20 mm) has its zero in the middle, a half (10 mm)
                // at one end; either way on a label's edge and along another.
                const bool across = y1 == y2;
                const std::vector<double>& edges = across ? xEdges : yEdges;
                const double a = across ? x1 : y1, b = across ? x2 : y2;
                if (length > 1000)
                    EXPECT_TRUE(isEdge(edges, (a + b) / 2)) << op.toStdString();
                else
                    EXPECT_TRUE(isEdge(edges, a) || isEdge(edges, b)) << op.toStdString();
                EXPECT_TRUE(isEdge(across ? yEdges : xEdges, across ? y1 : x1)) << op.toStdString();
            }
            EXPECT_EQ(acrossTicks, 2 * 20);
            EXPECT_EQ(downTicks, 2 * 20);

            std::map<QString, int> counts;
            for (const Number& n : ScaleNumbers(ops)) {
                EXPECT_TRUE(onPaper(n.x, n.y) &&
                            onPaper(n.x + n.text.size() * 120, n.y + 1.5 * 120))
                    << n.text.toStdString() << " at " << n.x << "," << n.y;
                ++counts[n.text];
            }
            for (const char* n : {"-10", "-5", "5", "10"})
                EXPECT_EQ(counts[QLatin1String(n)], 4) << n;  // across and down, two crosses
        }
    }
}
