/*
 * Draws labels with vertical items onto a RecordingSurface and compares the recorded lines. The
 * first test sends one document through both the preview and the printing path, which shows where
 * they differ: the preview scales position and font size by the zoom, while the page keeps the
 * true size and adds the position correction. The second checks that a direction outside the known
 * four falls back to horizontal text.
 */
#include "documents.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using yorimaru::test::BlankDocument;
using yorimaru::test::OpsStarting;
using yorimaru::test::PutItem;

TEST(DrawLabelItems, AVerticalItemIsAColumnAtItsPlaceOnThePreviewAndOnPaper) {
    // GB956, label 1, 10 mm from the top and 70 mm from the left: 431 + 3969, 1803 + 2398 + 567.
    App app = BlankDocument(3, 3);
    PutItem(app, 1, 0, QStringLiteral("  千代田1-2  "), 10, 70, 10.5f, 2, 255,
            QStringLiteral("ＭＳ 明朝"));
    PutItem(app, 1, 1, QStringLiteral("山田 様"), 10, 60, 16, 0, 0, QStringLiteral("ＭＳ 明朝"));
    PutItem(app, 1, 2, QStringLiteral("横"), 2, 2);
    app.LabelSettings[1].WritingDirection = {kVerticalKanjiDigits, kVertical, kHorizontal};
    app.PosCorrectX = 2;
    app.PosCorrectY = -1;

    RecordingSurface preview;
    DrawLabelItems(SheetViewOf(app), preview, app.ViewZoom);
    // At twice the size, 431 + 3969 = 4400 becomes 8800, 4768 becomes 9536 and 10.5 points become
    // 21. The blanks around the text are gone.
    EXPECT_EQ(
        OpsStarting(preview.Ops(), QStringLiteral("vtext")),
        (QStringList{QStringLiteral("vtext 8800 9536 21 1 0 255 \"ＭＳ 明朝\" 2 \"千代田1-2\""),
                     QStringLiteral("vtext 7666 9536 32 0 0 0 \"ＭＳ 明朝\" 1 \"山田 様\"")}));
    EXPECT_EQ(OpsStarting(preview.Ops(), QStringLiteral("text")).size(), 1);

    RecordingSurface page;
    DrawPrintedLabelItems(SheetViewOf(app), page);
    // The correction is in millimetres of about 56.7 twips: 4400 + 2 * 56.7 = 4513.4 and 4768 -
    // 56.7 = 4711.3.
    EXPECT_EQ(OpsStarting(page.Ops(), QStringLiteral("vtext")),
              (QStringList{
                  QStringLiteral("vtext 4513.4 4711.3 10.5 1 0 255 \"ＭＳ 明朝\" 2 \"千代田1-2\""),
                  QStringLiteral("vtext 3946.4 4711.3 16 0 0 0 \"ＭＳ 明朝\" 1 \"山田 様\"")}));
}

TEST(DrawLabelItems, ADirectionNoneOfTheFourIsWrittenAcross) {
    App app = BlankDocument(0, 2);
    PutItem(app, 0, 0, QStringLiteral("a"), 0, 0);
    PutItem(app, 0, 1, QStringLiteral("b"), 0, 0);
    app.LabelSettings[0].WritingDirection[0] = 4;
    app.LabelSettings[0].WritingDirection[1] = -1;
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    EXPECT_TRUE(OpsStarting(s.Ops(), QStringLiteral("vtext")).isEmpty());
    EXPECT_EQ(OpsStarting(s.Ops(), QStringLiteral("text")).size(), 2);
}
