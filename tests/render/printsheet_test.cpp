/*
 * Prints whole documents to a scripted printer and compares the operations it records, written as
 * strings with places in twips, with what the sheet should give. A test fills an App, turns it
 * into a SheetView and hands that to PrintSheet, which draws the frames, the cutting lines and the
 * items as separate stages, then closes the page and the job. Later tests make the printer fail at
 * a chosen operation to see where the run stops, or print several sheets into one job through
 * PrintSheetPage, where the caller ends the job itself.
 */
#include "render/printsheet.h"
#include "documents.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"
#include "support/scriptedprinter.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using yorimaru::test::BlankDocument;
using yorimaru::test::OpsStarting;
using yorimaru::test::PutItem;
using yorimaru::test::ScriptedPrinter;

namespace {

// The test framework builds this anew for each test, so the printer starts with no operations.
// They pile up over prints, which is why tests that print in a loop make a printer of their own in
// each round.
struct PrintFixture : ::testing::Test {
    ScriptedPrinter printer;

    bool Print(const App& app) { return PrintSheet(SheetViewOf(app), &printer); }
};

// A document whose every shown item is printable with a text, so that only the stages print
// empty lines.
App FullDocument(int style) {
    // The 2 is the index of the preview zoom, here 100 %, so places come out unscaled.
    App app = BlankDocument(style, 2);
    // The text "k-i" tells which label and item an operation came from. Item i stands 2 + 4i mm
    // down and 2.5 mm from the left, so no two items of a label share a place.
    for (int k = 0; k < kLabelMax; ++k)
        for (int i = 0; i < kItemMax; ++i)
            PutItem(app, k, i, QStringLiteral("%1-%2").arg(k).arg(i), float(2 + 4 * i), 2.5f,
                    10.5f);
    return app;
}

// The places of the texts drawn, as (x, y) in twips.
std::vector<std::pair<double, double>> TextPlaces(const QStringList& ops) {
    // Texts that are empty are passed over, so the stage lines don't count as items. An item with
    // an empty text would be lost too, hence the filled document.
    std::vector<std::pair<double, double>> out;
    for (const QString& op : OpsStarting(ops, QStringLiteral("text"))) {
        if (op.endsWith(QLatin1String(" \"\""))) continue;
        // The split also cuts font names and texts that hold a space, which does no harm as only
        // the two fields after "text" are read.
        const QStringList f = op.split(u' ');
        out.emplace_back(f[1].toDouble(), f[2].toDouble());
    }
    return out;
}

// The line that opens the first stage: at the origin, in 9 pt, plain and black, with an empty
// text.
const QString kEmptyStageLine = QStringLiteral("text 0 0 9 0 0 0 \"ＭＳ Ｐゴシック\" \"\"");

}  // namespace

TEST_F(PrintFixture, GenericSheetWithLinesIsThreeStagesOnOnePage) {
    App app = FullDocument(0);
    // Zero is the value that turns the lines on, for the frames as for the cutting lines.
    app.RuledLine = 0;
    app.RuledLineLen = 0;
    app.CuttingLine = 0;
    app.CuttingLineType = 2;
    EXPECT_TRUE(Print(app));
    const QStringList ops = printer.Ops();
    EXPECT_EQ(ScriptedPrinter::Stages(ops), 3);
    // The first stage starts the page before any line; the others begin where the last line ended.
    EXPECT_EQ(ops[0], kEmptyStageLine);
    EXPECT_EQ(ops[1], QStringLiteral("style 0"));
    // Found by its place: 9552, 14438 is the lower right corner of the last label's frame, where
    // the first stage left off.
    const qsizetype cutting =
        ops.indexOf(QStringLiteral("text 9552 14438 9 0 0 0 \"ＭＳ Ｐゴシック\" \"\""));
    // A missing line gives -1, and the indexing below would then read the wrong operations, so the
    // test stops here.
    ASSERT_GT(cutting, 0);
    EXPECT_EQ(ops[cutting + 1], QStringLiteral("style 0"));
    EXPECT_EQ(ops[cutting + 2], QStringLiteral("line 100 100 9602 100"));
    // The last cutting line ends at 9602, 14488, which is 50 twips beyond the last frame both
    // ways.
    const qsizetype items =
        ops.indexOf(QStringLiteral("text 9602 14488 9 0 0 0 \"ＭＳ Ｐゴシック\" \"\""));
    EXPECT_GT(items, cutting);
    // 12 labels of 10 items; the three empty stage lines are left out.
    EXPECT_EQ(TextPlaces(ops).size(), 120u);
    EXPECT_EQ(ops.count(QStringLiteral("page")), 1);
    EXPECT_EQ(ops.count(QStringLiteral("end")), 1);
    // The page is closed once, after the last stage, so all three stages land on the same sheet.
    EXPECT_EQ(ops.mid(ops.size() - 2),
              (QStringList{QStringLiteral("page"), QStringLiteral("end")}));
}

TEST_F(PrintFixture, PreCutStylesPrintOnlyTheItemsStage) {
    for (int style : {1, 2, 3}) {
        SCOPED_TRACE(style);
        ScriptedPrinter p;
        App app = FullDocument(style);
        // Both kinds of line are turned on, so their absence below comes from the style and not
        // from the settings.
        app.RuledLine = 0;
        app.CuttingLine = 0;
        EXPECT_TRUE(PrintSheet(SheetViewOf(app), &p));
        EXPECT_EQ(p.Ops()[0], kEmptyStageLine);
        EXPECT_EQ(ScriptedPrinter::Stages(p.Ops()), 1);
        EXPECT_TRUE(OpsStarting(p.Ops(), QStringLiteral("line")).empty());
        EXPECT_TRUE(OpsStarting(p.Ops(), QStringLiteral("arc")).empty());
        EXPECT_TRUE(OpsStarting(p.Ops(), QStringLiteral("fill")).empty());
        // Style 3 has 2 labels on the sheet and the others 12, each with 10 items.
        EXPECT_EQ(TextPlaces(p.Ops()).size(), style == 3 ? 20u : 120u);
        EXPECT_EQ(p.Ops().mid(p.Ops().size() - 2),
                  (QStringList{QStringLiteral("page"), QStringLiteral("end")}));
    }
}

TEST_F(PrintFixture, TheCorrectionMovesPreCutTextsOnlyAndNeverThePreview) {
    for (int style : {0, 1, 3}) {
        SCOPED_TRACE(style);
        App app = FullDocument(style);
        app.PosCorrectX = 2;
        app.PosCorrectY = -1;
        RecordingSurface preview;
        // Drawn at scale 1, the scale of the paper, so the two lists differ by the correction
        // alone.
        DrawLabelItems(SheetViewOf(app), preview, 1);
        ScriptedPrinter p;
        EXPECT_TRUE(PrintSheet(SheetViewOf(app), &p));
        const auto shown = TextPlaces(preview.Ops());
        const auto printed = TextPlaces(p.Ops());
        // The loop pairs the texts by index, so both lists must have the same length and order.
        ASSERT_EQ(printed.size(), shown.size());
        // One millimetre is 56.7 twips: 2 mm give 113.4 and -1 mm gives -56.7. Style 0 is printed
        // without the correction.
        const double dx = style == 0 ? 0 : 113.4, dy = style == 0 ? 0 : -56.7;
        for (size_t n = 0; n < shown.size(); ++n) {
            EXPECT_NEAR(printed[n].first - shown[n].first, dx, 1e-9);
            EXPECT_NEAR(printed[n].second - shown[n].second, dy, 1e-9);
        }
    }
    // GB861 label 1, item 0: 1151 + 4966 + 2.5 mm + 2 mm, 1151 + 2 mm - 1 mm.
    App app = FullDocument(1);
    app.PosCorrectX = 2;
    app.PosCorrectY = -1;
    EXPECT_TRUE(Print(app));
    EXPECT_TRUE(printer.Ops().contains(
        QStringLiteral("text 6372.15 1207.7 10.5 0 0 0 \"ＭＳ ゴシック\" \"1-0\"")));
}

TEST_F(PrintFixture, PrintedFramesTakeTheirWidthFromThePreviewZoom) {
    for (auto [zoom, width] :
         {std::pair{0, QStringLiteral("width 2")}, std::pair{3, QStringLiteral("width 4")}}) {
        App app = FullDocument(0);
        app.MainViewZoomType = int16_t(zoom);
        // Brings the document's zoom in line with the type just set, as the type alone was changed
        // after the document was made.
        SetViewZoom(app);
        app.RuledLine = 0;
        app.RuledLineLen = 5;
        ScriptedPrinter p;
        EXPECT_TRUE(PrintSheet(SheetViewOf(app), &p));
        const QStringList widths = OpsStarting(p.Ops(), QStringLiteral("width"));
        // One width for each of the 12 frames.
        EXPECT_EQ(widths.count(width), 12);
        // At scale 1 whatever the preview's zoom.
        EXPECT_TRUE(p.Ops().contains(QStringLiteral("line 400 200 4551 200")));
        // The left place is 100 + 2.5 x 56.7 = 241.75 and the top one 100 + 2 x 56.7 = 213.4, the
        // same for both zooms.
        EXPECT_TRUE(p.Ops().contains(
            QStringLiteral("text 241.75 213.4 10.5 0 0 0 \"ＭＳ ゴシック\" \"0-0\"")));
    }
}

TEST_F(PrintFixture, EmptyItemsStillGiveOnePage) {
    App app = BlankDocument(0, 2);
    app.CuttingLine = 0;
    app.CuttingLineType = 1;
    EXPECT_TRUE(Print(app));
    // Two columns by six rows of labels have 3 x 7 = 21 corners, which is the number of fills.
    EXPECT_EQ(OpsStarting(printer.Ops(), QStringLiteral("fill")).size(), 21);
    // The page is closed by the items stage even when that stage has no text to print.
    EXPECT_EQ(printer.Ops().count(QStringLiteral("page")), 1);
    EXPECT_EQ(printer.Ops().last(), QStringLiteral("end"));
}

TEST_F(PrintFixture, AnUnknownStylePrintsNoPage) {
    App app = FullDocument(0);
    app.RuledLine = 0;
    app.CuttingLine = 0;
    // A style is found by its exact name, so one more blank is enough to match none.
    app.LabelStyle += u' ';
    // This counts as success although nothing reaches the printer, not even a stage line or the
    // end of a job.
    EXPECT_TRUE(Print(app));
    EXPECT_TRUE(printer.Ops().isEmpty());
}

TEST_F(PrintFixture, AFailureInAStageEndsTheRunAndAbandonsTheJob) {
    App app = FullDocument(0);
    app.RuledLine = 0;
    app.CuttingLine = 0;
    app.CuttingLineType = 0;
    // The driver fails while the cutting lines are drawn.
    printer.failWhen = [](const QStringList& ops) { return ScriptedPrinter::Stages(ops) >= 2; };
    // The condition sees the operations recorded so far and holds from the opening of the second
    // stage on.
    EXPECT_FALSE(Print(app));
    const QStringList ops = printer.Ops();
    // A count of 2 shows that the items stage was not begun after the failure.
    EXPECT_EQ(ScriptedPrinter::Stages(ops), 2);
    EXPECT_TRUE(TextPlaces(ops).empty());
    EXPECT_FALSE(ops.contains(QStringLiteral("page")));
    EXPECT_FALSE(ops.contains(QStringLiteral("end")));
    EXPECT_EQ(ops.last(), QStringLiteral("abort"));
}

TEST_F(PrintFixture, AJobRefusedAtItsEndIsReported) {
    App app = FullDocument(2);
    // Everything up to the end of the job succeeds, so only the result of ending it can reveal the
    // failure.
    printer.failWhen = [](const QStringList& ops) { return ops.contains(QStringLiteral("end")); };
    EXPECT_FALSE(Print(app));
    EXPECT_EQ(printer.Ops().last(), QStringLiteral("abort"));
}

TEST_F(PrintFixture, NoPrinterAtAllIsAPrinterProblem) {
    App app = FullDocument(0);
    // The missing printer is reported as a failed print, the same result as a driver error.
    EXPECT_FALSE(PrintSheet(SheetViewOf(app), nullptr));
}

TEST_F(PrintFixture, ARunOfSheetsPrintsEachSheetAsTheSingleRunDoes) {
    App app = FullDocument(0);
    app.RuledLine = 0;
    app.RuledLineLen = 4;
    app.CuttingLine = 0;
    app.CuttingLineType = 3;
    ASSERT_TRUE(Print(app));
    // The empty lines that open the stages carry the font the sheet before left behind.
    auto drawn = [](QStringList ops) {
        // Drops the lines at the origin and the empty texts. No item of the full document is empty
        // or stands at the origin, so nothing drawn for the sheet is lost.
        ops.removeIf([](const QString& op) {
            return op.startsWith(QLatin1String("text 0 0 ")) || op.endsWith(QLatin1String(" \"\""));
        });
        return ops;
    };
    const QStringList one = drawn(printer.Ops());

    ScriptedPrinter run;
    const SheetView view = SheetViewOf(app);
    // Each call closes its page but leaves the job open, so the next sheet can follow in the same
    // job.
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(PrintSheetPage(view, run));
    run.EndDoc();
    // Three stages for each of three sheets.
    EXPECT_EQ(ScriptedPrinter::Stages(run.Ops()), 9);
    const QStringList sheet = one.mid(0, one.size() - 1);  // up to the end of its page
    EXPECT_EQ(drawn(run.Ops()), sheet + sheet + sheet + QStringList{QStringLiteral("end")});
}

TEST_F(PrintFixture, ASheetPageStopsAtTheFailingStage) {
    App app = FullDocument(0);
    app.RuledLine = 0;
    app.CuttingLine = 0;
    printer.failWhen = [](const QStringList& ops) { return ScriptedPrinter::Stages(ops) >= 2; };
    EXPECT_FALSE(PrintSheetPage(SheetViewOf(app), printer));
    EXPECT_EQ(ScriptedPrinter::Stages(printer.Ops()), 2);
    EXPECT_FALSE(printer.Ops().contains(QStringLiteral("page")));
    EXPECT_FALSE(printer.Ops().contains(QStringLiteral("abort")));  // the caller abandons the run
}
