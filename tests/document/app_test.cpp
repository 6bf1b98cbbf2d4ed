/*
 * Exercises free functions of the document model: some work on an App passed to them, others on
 * one table of label sheet styles. That table lies outside App and is shared by the tests, so a
 * test that adds a row has to take it out again. The built-in rows come first and in a fixed
 * order, which lets the tests reach them by index. Each App is local to its test or loop pass, so
 * its state carries over only between the steps there.
 */
#include "document/app.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace yorimaru;

TEST(SheetStyles, ExactNamesGiveTheirLabelCount) {
    struct Case {
        QString name;
        int16_t before;
        int16_t after;
    };
    // Where a name matches, the count before differs from the one after, so a missing write shows.
    // Where none matches, before and after are equal: a missed lookup must leave the count alone,
    // not zero it.
    const Case cases[] = {
        {QStringLiteral("汎用  Ａ４-全面タック用 宛名ラベル"), 0, 12},
        {QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"), 2, 12},
        {QStringLiteral("ヒサゴ社製品    ＧＢ９６１     (Ａ４タック１２面)"), 2, 12},
        {QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)"), 12, 2},
        // One space fewer after 汎用: not a style; the count stays as it was.
        {QStringLiteral("汎用 Ａ４-全面タック用 宛名ラベル"), 0, 0},
        {QStringLiteral("ヒサゴ社製品    ＧＢ９５６    (あて名ラベル)"), 12, 12},
        {QString(), 2, 2},
    };
    for (const Case& c : cases) {
        App app;
        app.LabelCount = c.before;
        SetLabelCountFromStyle(app, c.name);
        EXPECT_EQ(app.LabelCount, c.after) << c.name.toStdString();
    }
    // Row 3 is the GB956 sheet. Its sizes are in units of 56.7 to the millimetre: 5670 / 56.7 =
    // 100 and 8392 / 56.7 = 148.007, which is why the millimetre checks allow 0.01.
    EXPECT_EQ(SheetStyles()[3].paperWidth, 5670);
    EXPECT_EQ(SheetStyles()[3].paperHeight, 8392);
}

TEST(SheetStyles, TheBuiltInRowsSayTheirPaperAndWhetherTheyArePreCut) {
    struct Case {
        const char* what;
        double widthMm, heightMm;
        bool preCut;
    };
    const Case cases[] = {
        {"generic A4", 210, 297, false}, {"GB861", 210, 297, true},    {"GB961", 210, 297, true},
        {"GB956", 100, 148, true},       {"postcard", 100, 148, true},
    };
    // Stops the test here if rows are missing, because the loop indexes the table by the position
    // of the case.
    ASSERT_GE(SheetStyles().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const SheetStyle& s = SheetStyles()[i];
        EXPECT_EQ(s.preCut, c.preCut);
        EXPECT_NEAR(PaperSizeMm(s).width(), c.widthMm, 0.01);
        EXPECT_NEAR(PaperSizeMm(s).height(), c.heightMm, 0.01);
    }
    EXPECT_EQ(GenericStyleName(), SheetStyles()[0].name);
}

TEST(SheetStyles, ARowIsAddedOnlyWhenItCanBeLaidOutAndOnlyAddedRowsAreRemoved) {
    // Two columns of three rows hold exactly the six labels, so lowering either number makes the
    // style impossible.
    const SheetStyle good{
        QStringLiteral("試験用 ６面"), 11907, 16840, true, 100, 100, 4751, 2398, 2, 3, 6};
    struct Case {
        const char* what;
        SheetStyle style;
    };
    // Changes a copy, so each refused case differs from the accepted style only in what its lambda
    // sets.
    auto with = [&good](auto change) {
        SheetStyle s = good;
        change(s);
        return s;
    };
    const Case refused[] = {
        {"no name", with([](SheetStyle& s) { s.name.clear(); })},
        {"a built-in name", with([](SheetStyle& s) { s.name = GenericStyleName(); })},
        {"no paper", with([](SheetStyle& s) { s.paperHeight = 0; })},
        {"no column", with([](SheetStyle& s) { s.columns = 0; })},
        {"no label", with([](SheetStyle& s) { s.labelCount = 0; })},
        {"a label without width", with([](SheetStyle& s) { s.labelWidth = 0; })},
        {"a label without height", with([](SheetStyle& s) { s.labelHeight = -1; })},
        {"more labels than a document has", with([](SheetStyle& s) {
             // Two columns of 16 rows give 32 places, enough for 31 labels. Only the limit on
             // labels in a document is left to refuse this style.
             s.rows = 16;
             s.labelCount = 31;
         })},
        {"more labels than its columns and rows hold", with([](SheetStyle& s) { s.rows = 2; })},
    };
    const size_t before = SheetStyles().size();
    // Held across the add to prove that the table does not move its rows. Code that keeps a
    // pointer from FindSheetStyle relies on this; a plain vector could break it when it grows.
    const SheetStyle* first = &SheetStyles()[0];
    for (const Case& c : refused) {
        EXPECT_FALSE(AddSheetStyle(c.style)) << c.what;
        EXPECT_EQ(SheetStyles().size(), before) << c.what;
    }

    ASSERT_TRUE(AddSheetStyle(good));
    EXPECT_FALSE(AddSheetStyle(good));  // its name is taken now
    EXPECT_EQ(SheetStyles().size(), before + 1);
    EXPECT_EQ(FindSheetStyle(good.name), &SheetStyles().back());
    EXPECT_EQ(&SheetStyles()[0], first);  // the rows stay where they are
    EXPECT_EQ(LabelCountOfStyle(good.name), 6);

    // A built-in row is refused although its name is found. The second removal of the added name
    // fails because the first one took it out, which also leaves the table as the test found it.
    EXPECT_FALSE(RemoveSheetStyle(GenericStyleName()));
    EXPECT_TRUE(RemoveSheetStyle(good.name));
    EXPECT_FALSE(RemoveSheetStyle(good.name));
    EXPECT_EQ(SheetStyles().size(), before);
    EXPECT_EQ(FindSheetStyle(good.name), nullptr);
    // An unknown name gives -1, which cannot be mistaken for a label count.
    EXPECT_EQ(LabelCountOfStyle(good.name), -1);
}

TEST(ItemText, StoredTrimmedAndPaddedTo60) {
    EXPECT_EQ(PadItemText(QStringLiteral("  山田 太郎  ")),
              QStringLiteral("山田 太郎").leftJustified(60, u' '));
    const QString sixty(60, u'あ');
    EXPECT_EQ(PadItemText(sixty), sixty);
    // The 61st character is dropped, so a stored text is never longer than 60.
    EXPECT_EQ(PadItemText(sixty + u'い'), sixty);
    // Blanks alone trim to nothing and are padded again: an empty item is 60 spaces, not an empty
    // string.
    EXPECT_EQ(PadItemText(QStringLiteral("     ")), QString(60, u' '));
    // Ideographic spaces are text, not padding.
    EXPECT_EQ(TrimBlanks(QStringLiteral("　東京　")), QStringLiteral("　東京　"));
}

TEST(ResetDocument, EmptiesTextsAndZeroesSettingsOnly) {
    App app;
    // Indexes 29 and 9 lie far into the arrays, so a reset that stops early would leave this text
    // behind.
    app.LabelTexts[29].ItemText[9] = PadItemText(QStringLiteral("x"));
    app.EditLabelSettings[4].FontSize[2] = 12;
    app.LabelSettings[0].FontName[0] = QStringLiteral("ＭＳ 明朝");
    app.LabelStyle = GenericStyleName();
    app.PosCorrectX = 3;
    app.DataChanged = -1;
    ResetDocument(app);
    EXPECT_EQ(app.LabelTexts[29].ItemText[9], QString(60, u' '));
    EXPECT_EQ(app.EditLabelSettings[4].FontSize[2], 0.f);
    EXPECT_TRUE(app.LabelSettings[0].FontName[0].isEmpty());
    EXPECT_EQ(app.LabelStyle, GenericStyleName());
    EXPECT_EQ(app.PosCorrectX, 3);
    EXPECT_EQ(app.DataChanged, -1);
}

TEST(ViewZoom, FromZoomIndexAndOutsideKeepsIt) {
    App app;
    // These factors are exact in binary, so they can be compared without a tolerance.
    const double zooms[] = {0.5, 0.75, 1, 2};
    for (int i = 0; i < 4; ++i) {
        app.MainViewZoomType = int16_t(i);
        SetViewZoom(app);
        EXPECT_EQ(app.ViewZoom, zooms[i]);
    }
    // The expected 2 is what the last pass of the loop left in this same App.
    app.MainViewZoomType = 99;
    SetViewZoom(app);
    EXPECT_EQ(app.ViewZoom, 2);
}

TEST(MarkDataChanged, AppendsTheMarkOnce) {
    App app;
    QString seen;
    // Set before the first caption is made, so that the callback sees that one too.
    app.CaptionChanged = [&](const QString& c) { seen = c; };
    SetUntitledCaption(app);
    EXPECT_EQ(seen, QStringLiteral("無題 - Yorimaru for Win"));
    MarkDataChanged(app);
    // The second call finds the document already marked and must not append 更新 again.
    MarkDataChanged(app);
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(app.Caption(), QStringLiteral("無題 - Yorimaru for Win(更新)"));
    EXPECT_EQ(seen, app.Caption());
}

TEST(DocumentTitle, TheLabelFilesNameOrUntitled) {
    App app;
    EXPECT_EQ(DocumentTitle(app), QStringLiteral("無題"));
    // The folder and the extension are both left out of the title.
    app.FilePath = QStringLiteral("/home/yamada/宛名 2024.dat");
    EXPECT_EQ(DocumentTitle(app), QStringLiteral("宛名 2024"));
}
