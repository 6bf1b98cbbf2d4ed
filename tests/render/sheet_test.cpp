/*
 * Draws sheets and label items on a recording surface and compares the operations it notes, as
 * strings in twips, with places worked out from the label grid, the item's millimetres and the
 * zoom. DrawSheet clears the surface, then adds frames or outlines, cutting lines and the items;
 * DrawLabelItems is also called alone with a scale, to look at the texts by themselves. The tests
 * cover which items are drawn, how their font style, blanks and honorifics are treated, and that
 * the document's own texts stay as they were typed.
 */
#include "render/sheet.h"
#include "documents.h"
#include "render/recordingsurface.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace yorimaru;
using yorimaru::test::BlankDocument;
using yorimaru::test::OpsStarting;
using yorimaru::test::PutItem;

namespace {

// Gives the operations of the whole sheet in drawing order, at the zoom the document holds.
QStringList Preview(const App& app) {
    RecordingSurface s;
    DrawSheet(SheetViewOf(app), s);
    return s.Ops();
}

}  // namespace

TEST(DrawSheet, ClearsThenFramesThenCuttingLinesThenItems) {
    App app = BlankDocument(0, 2);
    app.RuledLine = 0;
    app.CuttingLine = 0;
    app.CuttingLineType = 2;
    PutItem(app, 0, 0, QStringLiteral("宛名"), 2, 2);
    const QStringList ops = Preview(app);
    ASSERT_GE(ops.size(), 4);
    EXPECT_EQ(ops.first(), QStringLiteral("clear"));
    // The frame of the last label, searched from the end so that it marks where the frames are
    // finished.
    const qsizetype lastBox = ops.lastIndexOf(QStringLiteral("box 4901 12140 9552 14438"));
    const qsizetype firstGridLine = ops.indexOf(QStringLiteral("line 100 100 9602 100"));
    // The list's search wants the pattern to match a whole entry, hence the trailing ".*".
    const qsizetype text = ops.indexOf(QRegularExpression(QStringLiteral("text .*")));
    // A missing operation gives -1, so this chain of comparisons also fails when one of the three
    // isn't there.
    EXPECT_GT(lastBox, 0);
    EXPECT_GT(firstGridLine, lastBox);
    EXPECT_GT(text, firstGridLine);
    EXPECT_EQ(ops.size() - text, 2);  // the text, then black again
}

TEST(DrawSheet, AnUnknownStyleLeavesTheClearedPaper) {
    App app = BlankDocument(0, 2);
    app.RuledLine = 0;
    app.CuttingLine = 0;
    PutItem(app, 0, 0, QStringLiteral("宛名"), 2, 2);
    app.LabelStyle = QStringLiteral("汎用 Ａ４-全面タック用 宛名ラベル");
    // The surface is cleared before the style is looked at, so old contents don't stay visible.
    // Printing the same kind of document records nothing at all.
    EXPECT_EQ(Preview(app), QStringList{QStringLiteral("clear")});
}

TEST(DrawSheet, PreCutStylesShowOutlinesButNeverCuttingLines) {
    for (int style : {1, 2, 3}) {
        SCOPED_TRACE(style);
        App app = BlankDocument(style, 2);
        app.RuledLine = 0;
        app.RuledLineLen = 2;
        app.CuttingLine = 0;
        app.CuttingLineType = 0;
        const QStringList ops = Preview(app);
        // Style 3 holds 2 labels and the other two hold 12.
        const int labels = style == 3 ? 2 : 12;
        // Each outline has four rounded corners and four straight sides, so 12 labels give 48 arcs
        // and 48 lines. A single cutting line would upset the second count.
        EXPECT_EQ(OpsStarting(ops, QStringLiteral("arc")).size(), 4 * labels);
        EXPECT_EQ(OpsStarting(ops, QStringLiteral("line")).size(),
                  4 * labels);  // outline sides only
        // The frame setting is on, but on these styles it shows the outline of the label and no
        // box inside it.
        EXPECT_TRUE(OpsStarting(ops, QStringLiteral("box")).isEmpty());
        EXPECT_FALSE(ops.contains(QStringLiteral("width 4")));
    }
}

TEST(DrawSheet, NoLinesOnlyTexts) {
    App app = BlankDocument(0, 2);
    PutItem(app, 0, 0, QStringLiteral("宛名"), 2, 2);
    // The label begins at 100, 100, and 2 mm are 113.4 twips, which gives 213.4 both ways. Black
    // is set again after the text.
    EXPECT_EQ(Preview(app),
              (QStringList{QStringLiteral("clear"), QStringLiteral("color 0"),
                           QStringLiteral("text 213.4 213.4 12 0 0 0 \"ＭＳ ゴシック\" \"宛名\""),
                           QStringLiteral("color 0")}));
}

TEST(DrawLabelItems, EveryItemAtItsPlaceInEveryStyleAndZoom) {
    // The zoom is an index: 0 is 50 %, 2 is 100 % and 3 is 200 %. The text is only the start of
    // the expected operation, as the style, colour and font are the same in every case.
    struct Case {
        int style;
        int zoom;
        int k;
        QString text;
    };
    // Item at 10 mm from the top and 5.5 mm from the left: 567 and 311.85 twips.
    const Case cases[] = {
        {0, 2, 0, QStringLiteral("text 411.85 667 10.5")},
        {0, 2, 5, QStringLiteral("text 5162.85 5463 10.5")},     // column 1, row 2
        {0, 0, 5, QStringLiteral("text 2581.425 2731.5 5.25")},  // halved at 50 %
        {0, 3, 11, QStringLiteral("text 10325.7 25314 21")},     // doubled at 200 %
        {1, 2, 3, QStringLiteral("text 6428.85 4116 10.5")},     // GB861: 1151 + 4966, 1151 + 2398
        {2, 0, 10, QStringLiteral("text 731.425 6854 5.25")},    // GB961 at 50 %, row 5
        {3, 2, 1, QStringLiteral("text 742.85 4768 10.5")},      // GB956: 431, 1803 + 2398
    };
    // Labels are numbered along the row, so in two columns label 5 is column 1, row 2: 100 + 4751
    // + 311.85 = 5162.85 across and 100 + 2 x 2398 + 567 = 5463 down. The zoom then multiplies
    // both places and the font size.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "style " << c.style << " zoom " << c.zoom << " label " << c.k);
        App app = BlankDocument(c.style, c.zoom);
        // The distance from the top comes before the one from the left here, while the recorded
        // operation gives the horizontal place first.
        PutItem(app, c.k, 4, QStringLiteral("x"), 10, 5.5f, 10.5f, 3, 255,
                QStringLiteral("ＭＳ 明朝"));
        app.PosCorrectX = 7;  // never on the preview
        app.PosCorrectY = -3;
        RecordingSurface s;
        DrawLabelItems(SheetViewOf(app), s, app.ViewZoom);
        // The item's colour is set before its text and black afterwards, so what is drawn next
        // doesn't inherit it.
        EXPECT_EQ(s.Ops(), (QStringList{QStringLiteral("color 255"),
                                        c.text + QStringLiteral(" 1 1 255 \"ＭＳ 明朝\" \"x\""),
                                        QStringLiteral("color 0")}));
    }
}

TEST(DrawLabelItems, OnGB956OnlyLabelsZeroAndOne) {
    App app = BlankDocument(3, 2);
    // All 12 labels get a printable item, so the ten that are absent below are left out by the
    // style.
    for (int k = 0; k < kLabelMax; ++k) PutItem(app, k, 0, QStringLiteral("№%1").arg(k), 0, 0);
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    const QStringList texts = OpsStarting(s.Ops(), QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("text 431 1803 ")));
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\"№0\"")));
    // One row further down: 1803 + 2398 = 4201, in the same single column.
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("text 431 4201 ")));
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("\"№1\"")));
}

TEST(DrawLabelItems, OnlyTheFlagOnePrintsAndBadSizesAreSkipped) {
    App app = BlankDocument(0, 2);
    for (int i = 0; i < kItemMax; ++i)
        PutItem(app, 0, i, QStringLiteral("item%1").arg(i), float(i), 0);
    // Any value other than 1 counts as not printed, so 0, -1 and 2 are tried, followed by a font
    // size of zero and a negative one.
    app.LabelSettings[0].Item[1] = 0;
    app.LabelSettings[0].Item[2] = -1;
    app.LabelSettings[0].Item[3] = 2;
    app.LabelSettings[0].FontSize[4] = 0;
    app.LabelSettings[0].FontSize[5] = -3;
    app.LabelTexts[1].ItemText[0] =
        PadItemText(QStringLiteral("not printable"));  // label 1 has no flags
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    // Cut at the quotes, an operation has the font name as part 1 and the text as part 3, counted
    // from 0.
    QStringList printed;
    for (const QString& t : OpsStarting(s.Ops(), QStringLiteral("text")))
        printed << t.section(u'"', 3, 3);
    // Items 1 to 3 fall to their flag and 4 and 5 to their size; the others keep their order.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("item0"), QStringLiteral("item6"),
                                    QStringLiteral("item7"), QStringLiteral("item8"),
                                    QStringLiteral("item9")}));
}

TEST(DrawLabelItems, TextsAreTrimmedAndEmptyItemsLeaveNoText) {
    App app = BlankDocument(0, 2);
    // The outer blanks go, the one between the two names stays.
    PutItem(app, 0, 0, QStringLiteral("   山田 太郎  "), 0, 0);
    PutItem(app, 0, 1, QStringLiteral("      "), 0, 0);
    PutItem(app, 0, 2, QStringLiteral("　全角　"), 0, 0);  // ideographic spaces are text
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    const QStringList texts = OpsStarting(s.Ops(), QStringLiteral("text"));
    // The item of blanks still records an operation, with an empty text, so there are three and
    // not two.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral(" \"山田 太郎\"")));
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral(" \"\"")));
    EXPECT_TRUE(texts[2].endsWith(QStringLiteral(" \"　全角　\"")));
}

TEST(ApplyFontStyle, CodesSetBoldAndItalicOthersLeaveThem) {
    struct Case {
        int16_t code;
        bool boldBefore, italicBefore, bold, italic;
    };
    // Code 0 is regular, 1 italic, 2 bold and 3 both. Those cases start from the opposite state,
    // so a call that did nothing would be noticed. The codes 4 and -1 start with one of the two
    // set and must keep it.
    const Case cases[] = {
        {0, true, true, false, false}, {1, true, false, false, true},
        {2, false, true, true, false}, {3, false, false, true, true},
        {4, true, false, true, false}, {-1, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RecordingSurface s;
        s.SetFontBold(c.boldBefore);
        s.SetFontItalic(c.italicBefore);
        ApplyFontStyle(s, c.code);
        EXPECT_EQ(s.FontBold(), c.bold);
        EXPECT_EQ(s.FontItalic(), c.italic);
    }
}

TEST(DrawLabelItems, AnUnknownStyleCodeFollowingABoldItemIsRegular) {
    App app = BlankDocument(0, 2);
    PutItem(app, 0, 0, QStringLiteral("a"), 0, 0, 12, 3);
    // Code 9 is one that ApplyFontStyle ignores, so the bold italic of the item before would carry
    // over if the style weren't cleared between items.
    PutItem(app, 0, 1, QStringLiteral("b"), 0, 0, 12, 9);
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    const QStringList texts = OpsStarting(s.Ops(), QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 2);
    // The numbers are the font size, the two style flags and the colour; the blanks around them
    // keep the match to whole fields.
    EXPECT_TRUE(texts[0].contains(QStringLiteral(" 12 1 1 0 ")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral(" 12 0 0 0 ")));
    // The surface is left regular and black, whatever the last item used.
    EXPECT_FALSE(s.FontBold());
    EXPECT_FALSE(s.FontItalic());
    EXPECT_EQ(s.ForeColor(), 0);
}

TEST(RecordingSurface, QuotesAndNumbers) {
    RecordingSurface s;
    s.SetFontName(QStringLiteral("a\"b"));
    s.SetFontSize(7.8750001);
    // A tiny negative number must round to "0" and not to "-0", or equal places would compare as
    // different strings.
    s.SetCurrentX(-0.0001);
    s.SetCurrentY(1e-9);
    s.Print(QStringLiteral("c\\d\"e"));
    // Quotes and backslashes in the font name and the text get a backslash before them, so the
    // quoted parts can be told apart.
    EXPECT_EQ(s.Ops().last(), QStringLiteral("text 0 0 7.875 0 0 0 \"a\\\"b\" \"c\\\\d\\\"e\""));
    // Rounding removes the noise of floating point, and whole numbers are written without a
    // decimal point.
    EXPECT_EQ(FormatTwips(113.39999999), QStringLiteral("113.4"));
    EXPECT_EQ(FormatTwips(-56.7), QStringLiteral("-56.7"));
    EXPECT_EQ(FormatTwips(2000), QStringLiteral("2000"));
}

TEST(DrawSheet, TextsOfAViewAreDrawnWholeWhateverTheirLength) {
    App app = BlankDocument(0, 2);
    // Gives the item its flag, place and font; the text is the only thing the view replaces below.
    PutItem(app, 1, 3, QStringLiteral("document"), 4, 6);
    // Texts that are not the document's: longer than an item holds, with commas and quotes.
    LabelTextArray merged;
    const QString longText = QStringLiteral("東京都千代田区千代田１－１,\"宮内庁\"") +
                             QString(80, u'Ｘ') + QStringLiteral("㈱№");
    merged[1].ItemText[3] = QStringLiteral("   ") + longText + QStringLiteral("  ");
    SheetView view = SheetViewOf(app);
    // The view holds a pointer, so the other texts must live until the drawing is done.
    view.texts = &merged;
    RecordingSurface s;
    DrawSheet(view, s);
    const QStringList texts = OpsStarting(s.Ops(), QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 1);
    // Label 1 is in the second column: 100 + 4751 + 6 x 56.7 = 5191.2 across and 100 + 4 x 56.7 =
    // 326.8 down. The text has quotes of its own, so the expected one is escaped the same way.
    EXPECT_EQ(texts[0], QStringLiteral("text 5191.2 326.8 12 0 0 0 \"ＭＳ ゴシック\" ") +
                            QuoteText(longText));
    EXPECT_EQ(TrimBlanks(app.LabelTexts[1].ItemText[3]), QStringLiteral("document"));
}

// A typed label of a design with roles shows its name with the design's honorific; the document
// keeps the name as typed, and a design without roles draws it as it is.
TEST(DrawSheet, TheNameItemOfATypedLabelTakesTheDesignsHonorific) {
    App app = BlankDocument(0, 2);
    PutItem(app, 0, 1, QStringLiteral("山田 太郎"), 2, 2);
    // This name already ends with an honorific and must not get a second one.
    PutItem(app, 1, 1, QStringLiteral("田中 一郎様"), 2, 2);
    PutItem(app, 2, 0, QStringLiteral("東京都"), 2, 2);
    const auto texts = [](const App& a) {
        QStringList shown;
        // Taking part 3 between the quotes works as long as no text holds a quote itself, which is
        // so for these.
        for (const QString& op : Preview(a))
            if (op.startsWith(QStringLiteral("text "))) shown << op.section(u'"', 3, 3);
        return shown;
    };
    EXPECT_EQ(texts(app), (QStringList{QStringLiteral("山田 太郎"), QStringLiteral("田中 一郎様"),
                                       QStringLiteral("東京都")}));
    // Roles belong to the item's index and so apply to every label: item 0 is an address and item
    // 1 a name.
    app.Design.Roles[0] = ItemRole::Address1;
    app.Design.Roles[1] = ItemRole::Name;
    // The honorific is joined with an ideographic space. The third label has only an address and
    // stays as it is.
    EXPECT_EQ(texts(app), (QStringList{QStringLiteral("山田 太郎　様"),
                                       QStringLiteral("田中 一郎様"), QStringLiteral("東京都")}));
    app.Design.NameHonorific = Honorific::Sensei;
    EXPECT_EQ(texts(app).first(), QStringLiteral("山田 太郎　先生"));
    // With no honorific chosen the name is drawn bare, although the item still has its role.
    app.Design.NameHonorific = Honorific::None;
    EXPECT_EQ(texts(app).first(), QStringLiteral("山田 太郎"));
    EXPECT_EQ(app.LabelTexts[0].ItemText[1].trimmed(), QStringLiteral("山田 太郎"));
}

// The joint names typed into the 連名 item are drawn under the 氏名 each with the honorific, as
// those of a list are; a name that ends with one keeps it alone, and the document keeps the text.
TEST(DrawSheet, TheJointNamesOfATypedLabelTakeTheHonorificEach) {
    App app = BlankDocument(0, 2);
    PutItem(app, 0, 0, QStringLiteral("山田　太郎"), 2, 2);
    // One item with two names, parted by the ideographic comma; the second brings its own
    // honorific.
    PutItem(app, 0, 1, QStringLiteral("花子、山田　一郎様"), 20, 2);
    app.Design.Roles[0] = ItemRole::Name;
    app.Design.Roles[1] = ItemRole::JointName;
    const auto texts = [](const App& a) {
        QStringList shown;
        for (const QString& op : Preview(a))
            if (op.startsWith(QStringLiteral("text "))) shown << op.section(u'"', 3, 3);
        return shown;
    };
    // Two items give three texts, as each joint name is drawn by itself.
    EXPECT_EQ(texts(app), (QStringList{QStringLiteral("山田　太郎　様"), QStringLiteral("花子　様"),
                                       QStringLiteral("山田　一郎様")}));
    app.Design.NameHonorific = Honorific::Dono;
    // Only the added honorifics follow the design; the one typed with the last name stays.
    EXPECT_EQ(texts(app), (QStringList{QStringLiteral("山田　太郎　殿"), QStringLiteral("花子　殿"),
                                       QStringLiteral("山田　一郎様")}));
    EXPECT_EQ(TrimBlanks(app.LabelTexts[0].ItemText[1]), QStringLiteral("花子、山田　一郎様"));
    // A name that ends in 行 as a given name does takes the honorific.
    PutItem(app, 0, 0, QStringLiteral("山田　正行"), 2, 2);
    PutItem(app, 0, 1, QStringLiteral("秀行"), 20, 2);
    // Looking at the last character alone would take these names for ones that already carry an
    // ending.
    EXPECT_EQ(texts(app),
              (QStringList{QStringLiteral("山田　正行　殿"), QStringLiteral("秀行　殿")}));
    // Without a printed 氏名 the 連名 item is an item of its own, drawn as typed.
    app.LabelSettings[0].Item[0] = 0;
    EXPECT_EQ(texts(app), (QStringList{QStringLiteral("秀行")}));
}
