// A sheet style that is one more row of the table and nothing else: counted, drawn, printed and
// calibrated from its row alone.

#include "documents.h"
#include "render/calibration.h"
#include "render/printsheet.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"
#include "support/scriptedprinter.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using yorimaru::test::OpsStarting;
using yorimaru::test::PutItem;
using yorimaru::test::ScriptedPrinter;

namespace {

// An A5 sheet of five labels on two columns and three rows, with origins and pitches none of the
// built-in styles has.
SheetStyle A5Sheet(const QString& name, bool preCut) {
    return SheetStyle{name, 8392, 11907, preCut, 400, 900, 4900, 2600, 2, 3, 5};
}

// Adds a row for the length of a test.
class AddedStyle {
public:
    explicit AddedStyle(const SheetStyle& style) : name_(style.name) {
        added_ = AddSheetStyle(style);
    }
    ~AddedStyle() { RemoveSheetStyle(name_); }
    AddedStyle(const AddedStyle&) = delete;
    AddedStyle& operator=(const AddedStyle&) = delete;
    bool added() const { return added_; }

private:
    QString name_;
    bool added_ = false;
};

// A document of the style with every line option on, a correction of 7 mm right and 3 mm up, and
// one item on label 3 (column 1, row 1) and on label 4 (column 0, row 2), 10 mm from the top and
// 5.5 mm from the left (567 and 311.85 twips).
App Document(const QString& style) {
    App app = test::BlankDocument(0, 2);
    app.LabelStyle = style;
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.RuledLine = 0;
    app.RuledLineLen = 0;
    app.CuttingLine = 0;
    app.CuttingLineType = 2;
    app.PosCorrectX = 7;
    app.PosCorrectY = -3;
    for (int k : {3, 4}) PutItem(app, k, 0, QStringLiteral("宛名"), 10, 5.5f, 10.5f);
    return app;
}

// The places of the texts drawn, "X Y" in twips, passing over the printer's empty stage lines.
QStringList TextPlaces(const QStringList& ops) {
    QStringList out;
    for (const QString& op : OpsStarting(ops, QStringLiteral("text "))) {
        if (op.endsWith(QLatin1String(" \"\""))) continue;
        const QStringList f = op.split(u' ');
        out << f[1] + u' ' + f[2];
    }
    return out;
}

}  // namespace

TEST(AddedSheetStyle, APreCutRowIsCountedDrawnPrintedAndCalibratedFromTheTable) {
    const QString name = QStringLiteral("試験用  Ａ５ ５面 (型抜き)");
    const AddedStyle row(A5Sheet(name, true));
    ASSERT_TRUE(row.added());
    EXPECT_EQ(SheetStyles().back().name, name);
    const App app = Document(name);
    EXPECT_EQ(app.LabelCount, 5);

    // The preview: the five labels outlined, no frame and no cutting line, the items where the
    // row puts their labels and never corrected.
    RecordingSurface preview;
    DrawSheet(SheetViewOf(app), preview);
    const QStringList ops = preview.Ops();
    EXPECT_EQ(OpsStarting(ops, QStringLiteral("arc ")).size(), 4 * 5);
    EXPECT_EQ(OpsStarting(ops, QStringLiteral("line ")).size(), 4 * 5);
    EXPECT_TRUE(OpsStarting(ops, QStringLiteral("box ")).isEmpty());
    // Label 4's top side: 400 + 200 to 400 + 4751 - 200, at 900 + 2 x 2600.
    EXPECT_TRUE(ops.contains(QStringLiteral("line 600 6100 4951 6100")));
    EXPECT_EQ(TextPlaces(ops),
              (QStringList{QStringLiteral("5611.85 4067"), QStringLiteral("711.85 6667")}));

    // On paper: the items stage alone, moved by 7 x 56.7 and -3 x 56.7 twips.
    ScriptedPrinter printer;
    ASSERT_TRUE(PrintSheet(SheetViewOf(app), &printer));
    EXPECT_EQ(ScriptedPrinter::Stages(printer.Ops()), 1);
    EXPECT_EQ(TextPlaces(printer.Ops()),
              (QStringList{QStringLiteral("6008.75 3896.9"), QStringLiteral("1108.75 6496.9")}));

    // The calibration sheet outlines the five labels moved by the correction.
    RecordingSurface calibration;
    DrawCalibrationSheet(SheetViewOf(app), calibration);
    const QStringList boxes = OpsStarting(calibration.Ops(), QStringLiteral("box "));
    ASSERT_EQ(boxes.size(), 5);
    EXPECT_EQ(boxes[0], QStringLiteral("box 796.9 729.9 5547.9 3127.9"));
    EXPECT_EQ(boxes[4], QStringLiteral("box 796.9 5929.9 5547.9 8327.9"));

    // Its paper, as the PDF page takes it: 148 x 210 mm.
    const QSizeF mm = PaperSizeMm(*FindSheetStyle(name));
    EXPECT_NEAR(mm.width(), 148.0, 0.01);
    EXPECT_NEAR(mm.height(), 210.0, 0.01);
}

TEST(AddedSheetStyle, ARowThatIsNotPreCutTakesFramesAndCuttingLinesAndNoCorrection) {
    const QString name = QStringLiteral("試験用  Ａ５ ５面 (手で切る)");
    const AddedStyle row(A5Sheet(name, false));
    ASSERT_TRUE(row.added());
    const App app = Document(name);

    RecordingSurface preview;
    DrawSheet(SheetViewOf(app), preview);
    const QStringList ops = preview.Ops();
    const QStringList boxes = OpsStarting(ops, QStringLiteral("box "));
    ASSERT_EQ(boxes.size(), 5);  // thin square frames 50 twips inside each label
    EXPECT_EQ(boxes[4], QStringLiteral("box 450 6150 5101 8448"));
    EXPECT_TRUE(OpsStarting(ops, QStringLiteral("arc ")).isEmpty());
    EXPECT_FALSE(OpsStarting(ops, QStringLiteral("line ")).isEmpty());  // the cutting lines

    ScriptedPrinter printer;
    ASSERT_TRUE(PrintSheet(SheetViewOf(app), &printer));
    EXPECT_EQ(ScriptedPrinter::Stages(printer.Ops()), 3);  // frames, cutting lines, items
    EXPECT_EQ(TextPlaces(printer.Ops()),
              (QStringList{QStringLiteral("5611.85 4067"), QStringLiteral("711.85 6667")}));

    RecordingSurface calibration;
    DrawCalibrationSheet(SheetViewOf(app), calibration);
    EXPECT_EQ(OpsStarting(calibration.Ops(), QStringLiteral("box ")).first(),
              QStringLiteral("box 400 900 5151 3298"));
}

TEST(AddedSheetStyle, OnceRemovedItsDocumentsAreOfNoStyle) {
    const QString name = QStringLiteral("試験用  Ａ５ ５面 (型抜き)");
    App app;
    {
        const AddedStyle row(A5Sheet(name, true));
        ASSERT_TRUE(row.added());
        app = Document(name);
    }
    EXPECT_EQ(FindSheetStyle(name), nullptr);
    RecordingSurface preview;
    DrawSheet(SheetViewOf(app), preview);
    EXPECT_EQ(preview.Ops(), QStringList{QStringLiteral("clear")});
}
