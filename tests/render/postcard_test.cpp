// The postcard style and the items drawn as postcode boxes.

#include "documents.h"
#include "render/calibration.h"
#include "render/itemdrawing.h"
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

constexpr int kPostcard = 4;

// The texts drawn, "X Y TEXT", passing over the printer's empty stage lines.
QStringList Texts(const QStringList& ops) {
    QStringList out;
    for (const QString& op : OpsStarting(ops, QStringLiteral("text "))) {
        if (op.endsWith(QLatin1String(" \"\""))) continue;
        const QStringList f = op.split(u' ');
        out << f[1] + u' ' + f[2] + u' ' + f.back();
    }
    return out;
}

// A postcard with the postcode item where the card's printed boxes are (12.0 mm down, 44.3 mm
// from the left edge) in 12 pt, drawn as boxes.
App PostcardWithPostcode(const QString& postcode, int16_t mode = kDrawPostcodeBoxes) {
    App app = test::BlankDocument(kPostcard, 2);
    PutItem(app, 0, 0, postcode, 12.0f, 44.3f, 12);
    app.LabelSettings[0].ItemDraw[0] = mode;
    return app;
}

}  // namespace

TEST(Postcard, OneLabelTheSizeOfTheCardOnItsOwnPaperWithTheCorrection) {
    const SheetStyle& card = SheetStyles()[kPostcard];
    EXPECT_EQ(card.name, QStringLiteral("通常はがき"));
    EXPECT_EQ(FindSheetStyle(QStringLiteral("通常はがき")), &card);
    EXPECT_NEAR(PaperSizeMm(card).width(), 100.0, 0.01);
    EXPECT_NEAR(PaperSizeMm(card).height(), 148.0, 0.01);

    App app = test::BlankDocument(kPostcard, 2);
    EXPECT_EQ(app.LabelCount, 1);
    app.RuledLine = 0;
    app.CuttingLine = 0;
    app.CuttingLineType = 2;
    app.PosCorrectX = 2;
    app.PosCorrectY = -1;
    PutItem(app, 0, 1, QStringLiteral("宛名"), 30, 80);

    // The preview: the card's edge outlined with its square corners (no frame, no cutting line),
    // the item from the card's corner and not corrected.
    RecordingSurface preview;
    DrawSheet(SheetViewOf(app), preview);
    const QStringList ops = preview.Ops();
    EXPECT_TRUE(OpsStarting(ops, QStringLiteral("line ")).isEmpty());
    EXPECT_TRUE(OpsStarting(ops, QStringLiteral("arc ")).isEmpty());
    EXPECT_EQ(OpsStarting(ops, QStringLiteral("box ")).size(), 1);
    EXPECT_EQ(Texts(ops), QStringList{QStringLiteral("4536 1701 \"宛名\"")});

    // On paper: the items alone, moved by the correction (2 and -1 mm).
    ScriptedPrinter printer;
    ASSERT_TRUE(PrintSheet(SheetViewOf(app), &printer));
    EXPECT_EQ(ScriptedPrinter::Stages(printer.Ops()), 1);
    EXPECT_TRUE(OpsStarting(printer.Ops(), QStringLiteral("line ")).isEmpty());
    EXPECT_EQ(Texts(printer.Ops()), QStringList{QStringLiteral("4649.4 1644.3 \"宛名\"")});

    // The calibration sheet: the card's outline moved by the correction.
    RecordingSurface calibration;
    DrawCalibrationSheet(SheetViewOf(app), calibration);
    EXPECT_EQ(OpsStarting(calibration.Ops(), QStringLiteral("box ")),
              QStringList{QStringLiteral("box 113.4 -56.7 5783.4 8335.3")});
}

TEST(PostcodeBoxes, EachDigitCentredInItsBoxOfThePostcard) {
    // The item at 44.3 mm, 12.0 mm: 2511.81, 680.4 twips. The boxes, 5.7 x 8.0 mm (323.19 x 453.6
    // twips), begin 0, 7.0, 14.0, 21.6, 28.4, 35.2 and 42.0 mm right of it; a 12 pt digit's cell
    // (120 x 240 twips) stands 101.595 twips in and 106.8 down.
    const App app = PostcardWithPostcode(QStringLiteral("〒１２３-4567"));
    RecordingSurface paper;
    DrawSheet(SheetViewOf(app), paper);
    EXPECT_EQ(
        Texts(paper.Ops()),
        (QStringList{QStringLiteral("2613.405 787.2 \"1\""), QStringLiteral("3010.305 787.2 \"2\""),
                     QStringLiteral("3407.205 787.2 \"3\""), QStringLiteral("3838.125 787.2 \"4\""),
                     QStringLiteral("4223.685 787.2 \"5\""), QStringLiteral("4609.245 787.2 \"6\""),
                     QStringLiteral("4994.805 787.2 \"7\"")}));
    EXPECT_TRUE(OpsStarting(paper.Ops(), QStringLiteral("box ")).isEmpty());  // the card has them

    // The same item as text: one line as typed.
    App text = app;
    text.LabelSettings[0].ItemDraw[0] = kDrawText;
    RecordingSurface plain;
    DrawSheet(SheetViewOf(text), plain);
    EXPECT_EQ(Texts(plain.Ops()), QStringList{QStringLiteral("2511.81 680.4 \"〒１２３-4567\"")});
}

TEST(PostcodeBoxes, ScaledOutlinedOnThePreviewAndMovedOnPaper) {
    App app = PostcardWithPostcode(QStringLiteral("1000001"), kDrawPostcodeBoxesOutlined);
    app.LabelSettings[0].ItemBoxScale[0] = 50;
    app.MainViewZoomType = 0;  // 50 %
    SetViewZoom(app);
    RecordingSurface preview;
    DrawSheet(SheetViewOf(app), preview);
    // At 50 % of 50 %: boxes of 80.7975 x 113.4 twips from 1255.905, 340.2; the fourth 21.6 x
    // 14.175 twips right.
    const QStringList boxes = OpsStarting(preview.Ops(), QStringLiteral("box "));
    ASSERT_EQ(boxes.size(), 7);
    EXPECT_EQ(boxes[0], QStringLiteral("box 1255.905 340.2 1336.702 453.6"));
    EXPECT_EQ(boxes[3], QStringLiteral("box 1562.085 340.2 1642.882 453.6"));
    // A 6 pt digit (60 x 120 twips) centred in the first.
    EXPECT_EQ(Texts(preview.Ops()).first(), QStringLiteral("1266.304 336.9 \"1\""));

    // Printed on the postcard: moved by the correction as every item of the card.
    app.PosCorrectX = 1;
    ScriptedPrinter printer;
    ASSERT_TRUE(PrintSheet(SheetViewOf(app), &printer));
    EXPECT_EQ(OpsStarting(printer.Ops(), QStringLiteral("box ")).first(),
              QStringLiteral("box 2568.51 680.4 2730.105 907.2"));
}

TEST(PostcodeBoxes, DigitsOfTheText) {
    const struct {
        const char16_t* text;
        const char* digits;
    } cases[] = {
        {u"〒100-0001", "1000001"},
        {u"１００－０００１", "1000001"},
        {u"100", "100"},
        {u"12345678", "1234567"},
        {u"なし", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostcodeBoxDigits(QString::fromUtf16(c.text)), QLatin1String(c.digits))
            << c.digits;
}
