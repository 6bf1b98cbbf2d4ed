// An item drawn as the customer barcode: its text read as postcode and address, its bars through
// the view's drawBarcode.
#include "postcode/barcodeitem.h"
#include "lists/addressing.h"
#include "lists/addresslist.h"
#include "lists/mergerender.h"
#include "postcode/postcodetable.h"
#include "render/itemdrawing.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"
#include "render/sheetgeometry.h"

#include <gtest/gtest.h>

namespace yorimaru {
namespace {

std::shared_ptr<const PostcodeTable> SmallTable() {
    std::vector<PostcodeRecordIn> records{
        {QStringLiteral("1000013"), QStringLiteral("東京都"), QStringLiteral("千代田区霞が関"),
         QString(), false},
        {QStringLiteral("1000000"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QString(),
         true},
    };
    return std::make_shared<PostcodeTable>(std::move(records));
}

// A sheet of one barcode item at 10 mm, 20 mm of label 0 of the generic sheet (its corner at 100,
// 100 twips): 1234, 667 twips.
struct BarcodeSheet {
    App app;
    SheetView view;
    explicit BarcodeSheet(const QString& text, float points = 10) {
        app.LabelStyle = GenericStyleName();
        SetLabelCountFromStyle(app, app.LabelStyle);
        app.RuledLine = 1;
        app.CuttingLine = 1;
        app.ViewZoom = 1;
        app.LabelTexts[0].ItemText[2] = PadItemText(text);
        LabelSetting& s = app.LabelSettings[0];
        s.Item[2] = 1;
        s.FontName[2] = QStringLiteral("ＭＳ 明朝");
        s.FontSize[2] = points;
        s.FontColor[2] = 0x0000FF;
        s.UpperLineStartPoi[2] = 10;
        s.LeftLineStartPoi[2] = 20;
        s.ItemDraw[2] = kDrawCustomerBarcode;
        view = SheetViewOf(app);
        view.drawBarcode = BarcodeDrawer(SmallTable());
    }
};

QStringList Fills(const QStringList& ops) {
    QStringList out;
    for (const QString& op : ops)
        if (op.startsWith(u"fill ")) out << op;
    return out;
}

TEST(BarcodeItem, TheBarsOfTheItemsPostcodeAndAddressAtItsPlace) {
    BarcodeSheet sheet(QStringLiteral("〒100-0013　東京都千代田区霞が関１丁目３－２ 郵便ビル503"));
    RecordingSurface paper;
    DrawSheet(sheet.view, paper);
    const QStringList fills = Fills(paper.Ops());
    ASSERT_EQ(fills.size(), 67);
    EXPECT_TRUE(paper.Ops().filter(QStringLiteral("text ")).isEmpty());

    // The same bars as the barcode drawn on its own at the item's place, in black.
    RecordingSurface alone;
    DrawCustomerBarcode(alone,
                        *MakeCustomerBarcode(*SmallTable(), u"1000013",
                                             u"東京都千代田区霞が関１丁目３－２ 郵便ビル503")
                             .barcode,
                        100 + 20 * 56.7, 100 + 10 * 56.7, 10);
    EXPECT_EQ(fills, Fills(alone.Ops()));
    EXPECT_EQ(fills[0], QStringLiteral("fill 1347.386 780.386 1381.402 984.48"));  // start: long

    // On the half-size preview every place and size is halved.
    sheet.view.zoom = 0.5;
    RecordingSurface half;
    DrawSheet(sheet.view, half);
    ASSERT_EQ(Fills(half.Ops()).size(), 67);
    EXPECT_EQ(Fills(half.Ops())[0], QStringLiteral("fill 673.693 390.193 690.701 492.24"));
}

TEST(BarcodeItem, ATextThatGivesNoBarcodeDrawsNothingAndSaysWhy) {
    const struct {
        const char16_t* text;
        const char16_t* why;
    } cases[] = {
        {u"東京都千代田区霞が関1-3-2", u"項目の初めに7桁の郵便番号がありません"},
        {u"100-0013", u"郵便番号の後に住所がありません"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        BarcodeSheet sheet(text);
        RecordingSurface paper;
        DrawSheet(sheet.view, paper);
        EXPECT_TRUE(Fills(paper.Ops()).isEmpty());
        EXPECT_TRUE(paper.Ops().filter(QStringLiteral("text ")).isEmpty());
        EXPECT_EQ(BarcodeOfItemText(*SmallTable(), text).why, QString::fromUtf16(c.why));
    }
    // A catch-all postcode: the table's reason.
    EXPECT_FALSE(
        BarcodeOfItemText(*SmallTable(), QStringLiteral("1000000 東京都千代田区")).why.isEmpty());
    // Without drawBarcode (no postcode table) the item draws nothing, not its text.
    BarcodeSheet sheet(QStringLiteral("100-0013 東京都千代田区霞が関1-3-2"));
    sheet.view.drawBarcode = nullptr;
    RecordingSurface paper;
    DrawSheet(sheet.view, paper);
    EXPECT_TRUE(Fills(paper.Ops()).isEmpty());
    EXPECT_TRUE(paper.Ops().filter(QStringLiteral("text ")).isEmpty());
}

// In a list run the item's text is the record's column (here postcode and address in one), each
// sheet's barcode its own record's.
TEST(BarcodeItem, EachRecordOfAListRunHasItsBars) {
    ListReadOptions noHeadings;
    noHeadings.firstRowHeadings = false;
    const ListReadResult read =
        ReadAddressList(QByteArrayView("100-0013 \xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd"
                                       "\xe5\x8d\x83\xe4\xbb\xa3\xe7\x94\xb0\xe5\x8c\xba"
                                       "\xe9\x9c\x9e\xe3\x81\x8c\xe9\x96\xa2"
                                       "1-3-2\r\n"
                                       "no postcode\r\n"),
                        noHeadings);
    ASSERT_TRUE(read.ok());
    const BarcodeSheet sheet{QString()};
    MergeOptions options;
    options.mapping.columns.fill({});
    options.mapping.columns[2] = {0};
    MergeRun run = MakeMergeRun(sheet.app, read.list, options);
    run.drawBarcode = BarcodeDrawer(SmallTable());
    RecordingSurface paper;
    DrawMergedSheet(run, 0, paper, 1);
    // Label 0 the first record's bars, label 1 (the second record) none.
    const QStringList fills = Fills(paper.Ops());
    ASSERT_EQ(fills.size(), 67);
    EXPECT_EQ(fills[0], QStringLiteral("fill 1347.386 780.386 1381.402 984.48"));
    run.drawBarcode = nullptr;
    RecordingSurface without;
    DrawMergedSheet(run, 0, without, 1);
    EXPECT_TRUE(Fills(without.Ops()).isEmpty());
}

// An empty barcode item reads the label's 郵便番号 item and then its 住所 items, by role.
TEST(BarcodeItem, AnEmptyItemIsTheLabelsPostcodeAndAddressByRole) {
    using R = ItemRole;
    const struct {
        std::array<R, kItemMax> roles;
        std::array<const char16_t*, kItemMax> texts;
        int item;
        const char16_t* read;
    } cases[] = {
        // The item's own text comes first.
        {{R::Postcode, R::Address1},
         {u"100-0013", u"東京都", u" 1000000 千代田区 "},
         2,
         u"1000000 千代田区"},
        {{R::Postcode, R::Address1, R::Address2},
         {u"〒100-0013 ", u"東京都千代田区霞が関1丁目3番2号", u"　郵便プラザ503室", u"　"},
         3,
         u"〒100-0013 東京都千代田区霞が関1丁目3番2号 郵便プラザ503室"},
        // By role, not by place; items of one role in their order; empty parts left out.
        {{R::Address3, R::Name, R::Address1, R::Address2, R::Address1, R::Postcode},
         {u"C", u"山田", u"A1", u"", u"A2", u"1000013"},
         6,
         u"1000013 A1 A2 C"},
        // The first 郵便番号 item that holds text.
        {{R::Postcode, R::Postcode, R::Address1},
         {u"", u"1000013", u"霞が関"},
         3,
         u"1000013 霞が関"},
        {{R::Postcode}, {u"1000013"}, 1, u"1000013"},
        // No postcode: nothing, whatever the address.
        {{R::Postcode, R::Address1}, {u"", u"東京都"}, 2, u""},
        {{R::None, R::Address1}, {u"1000013", u"東京都"}, 2, u""},
        // The item itself is never a part.
        {{R::Address1, R::Postcode}, {u"", u"1000013"}, 0, u"1000013"},
    };
    for (const auto& c : cases) {
        LabelText label;
        for (int i = 0; i < kItemMax; ++i)
            label.ItemText[size_t(i)] = PadItemText(
                c.texts[size_t(i)] ? QString::fromUtf16(c.texts[size_t(i)]) : QString());
        const QString read = BarcodeItemText(c.roles, label, c.item);
        EXPECT_EQ(read, QString::fromUtf16(c.read)) << read.toStdString();
    }
    EXPECT_EQ(BarcodeOfItemText(*SmallTable(), QString()).why,
              QStringLiteral("項目に文字がなく、役割が郵便番号の項目にも文字がありません"));
}

// The typed label: roles on items 0-2, the barcode item 3 empty. Its bars are those of the
// postcode and the joined address, as `yorimaru-render barcode` gives them.
TEST(BarcodeItem, AnEmptyItemDrawsTheBarsOfTheLabelsAddress) {
    BarcodeSheet sheet{QString()};
    sheet.app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1, ItemRole::None,
                              ItemRole::Address2};
    sheet.app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("〒100-0013"));
    sheet.app.LabelTexts[0].ItemText[1] =
        PadItemText(QStringLiteral("東京都千代田区霞が関1丁目3番2号"));
    sheet.app.LabelTexts[0].ItemText[3] = PadItemText(QStringLiteral("郵便プラザ503室"));
    sheet.view = SheetViewOf(sheet.app);
    sheet.view.drawBarcode = BarcodeDrawer(SmallTable());
    RecordingSurface paper;
    DrawSheet(sheet.view, paper);
    const QStringList fills = Fills(paper.Ops());
    ASSERT_EQ(fills.size(), 67);

    const CustomerBarcodeResult made = MakeCustomerBarcode(
        *SmallTable(), u"1000013", u"東京都千代田区霞が関1丁目3番2号 郵便プラザ503室");
    ASSERT_TRUE(made.barcode);
    EXPECT_EQ(made.barcode->Notation(),
              QStringLiteral("1 0 0 0 0 1 3 1 - 3 - 2 - 5 0 3 CC4 CC4 CC4 CC4 9"));
    RecordingSurface alone;
    DrawCustomerBarcode(alone, *made.barcode, 100 + 20 * 56.7, 100 + 10 * 56.7, 10);
    EXPECT_EQ(fills, Fills(alone.Ops()));

    // Without the postcode item's text nothing is drawn.
    sheet.app.LabelTexts[0].ItemText[0] = PadItemText(QString());
    SheetView without = SheetViewOf(sheet.app);
    without.drawBarcode = BarcodeDrawer(SmallTable());
    RecordingSurface none;
    DrawSheet(without, none);
    EXPECT_TRUE(Fills(none.Ops()).isEmpty());
}

// A list run by headings: the barcode item takes no column and draws each record's bars, not
// those of the design's typed text.
TEST(BarcodeItem, AnUnmappedItemOfAListRunIsEachRecordsAddress) {
    const ListReadResult read = ReadAddressList(
        QStringLiteral("郵便番号,住所1,住所2,氏名\r\n"
                       "100-0013,東京都千代田区霞が関1丁目3番2号,郵便プラザ503室,山田\r\n"
                       "1000013,千代田区霞が関2-1-2,,佐藤\r\n"
                       "9999999,東京都港区芝公園,,鈴木\r\n")
            .toUtf8(),
        {});
    ASSERT_TRUE(read.ok());
    // The barcode item is item 2 of every label, a typed address in it.
    BarcodeSheet sheet{QStringLiteral("100-0013 東京都千代田区霞が関3-3-3")};
    for (LabelSetting& s : sheet.app.LabelSettings) s = sheet.app.LabelSettings[0];
    for (LabelText& t : sheet.app.LabelTexts) t = sheet.app.LabelTexts[0];
    sheet.app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1, ItemRole::None,
                              ItemRole::Address2, ItemRole::None,     ItemRole::Name};
    MergeOptions options;
    options.mapping = MappingFromHeadings({QStringLiteral("郵便番号"), QStringLiteral("住所1"),
                                           QStringLiteral("住所2"), QStringLiteral("氏名")},
                                          sheet.app.Design.Roles);
    ASSERT_FALSE(options.mapping.Mapped(2));
    MergeRun run = MakeMergeRun(sheet.app, read.list, options);
    run.drawBarcode = BarcodeDrawer(SmallTable());
    RecordingSurface paper;
    DrawMergedSheet(run, 0, paper, 1);
    const QStringList fills = Fills(paper.Ops());
    // Records 1 and 2 on labels 0 and 1; record 3's postcode is unknown and draws none (nor the
    // typed address's bars).
    ASSERT_EQ(fills.size(), 2 * 67);
    const auto barsAt = [](const char16_t* postcode, const char16_t* address, double x, double y) {
        RecordingSurface alone;
        DrawCustomerBarcode(alone, *MakeCustomerBarcode(*SmallTable(), postcode, address).barcode,
                            x, y, 10);
        return Fills(alone.Ops());
    };
    const LabelRect second = LabelRectOf(*SheetViewOf(sheet.app).style, 1);
    EXPECT_EQ(fills.mid(0, 67),
              barsAt(u"1000013", u"東京都千代田区霞が関1丁目3番2号 郵便プラザ503室",
                     100 + 20 * 56.7, 100 + 10 * 56.7));
    EXPECT_EQ(fills.mid(67), barsAt(u"1000013", u"千代田区霞が関2-1-2", second.left + 20 * 56.7,
                                    second.top + 10 * 56.7));
}

// The design's typed building (an addressee item whose heading the list lacks, so blank) is no
// part of a record's bars: they are those of the record's postcode and address alone.
TEST(BarcodeItem, ABlankAddressItemIsNoPartOfTheRecordsBars) {
    const ListReadResult read = ReadAddressList(
        QStringLiteral("郵便番号,住所1\r\n1000013,千代田区霞が関2-1-2\r\n").toUtf8(), {});
    ASSERT_TRUE(read.ok());
    BarcodeSheet sheet{QString()};
    sheet.app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1, ItemRole::None,
                              ItemRole::Address3};
    sheet.app.LabelTexts[0].ItemText[3] = PadItemText(QStringLiteral("郵便ビル503号"));
    MergeOptions options;
    options.mapping = MappingFromHeadings({QStringLiteral("郵便番号"), QStringLiteral("住所1")},
                                          sheet.app.Design.Roles);
    ASSERT_TRUE(options.mapping.Blank(3));
    MergeRun run = MakeMergeRun(sheet.app, read.list, options);
    run.drawBarcode = BarcodeDrawer(SmallTable());
    RecordingSurface paper;
    DrawMergedSheet(run, 0, paper, 1);
    RecordingSurface alone;
    DrawCustomerBarcode(
        alone, *MakeCustomerBarcode(*SmallTable(), u"1000013", u"千代田区霞が関2-1-2").barcode,
        100 + 20 * 56.7, 100 + 10 * 56.7, 10);
    EXPECT_EQ(Fills(paper.Ops()), Fills(alone.Ops()));
}

// Copies of the design's own labels (no item takes a column) keep the typed barcode text.
TEST(BarcodeItem, CopiesOfTheDesignsLabelsKeepTheTypedText) {
    BarcodeSheet sheet{QStringLiteral("100-0013 東京都千代田区霞が関1丁目3番2号 郵便プラザ503室")};
    sheet.app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1};
    sheet.app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("1000013"));
    sheet.app.LabelTexts[0].ItemText[1] = PadItemText(QStringLiteral("東京都千代田区霞が関2-2-2"));
    const AddressList none;
    MergeRun run;
    run.design = &sheet.app;
    run.list = &none;
    run.rules.roles = sheet.app.Design.Roles;
    run.plan = MergePlan({0}, 12, 1);
    run.drawBarcode = BarcodeDrawer(SmallTable());
    RecordingSurface paper;
    DrawMergedSheet(run, 0, paper, 1);
    RecordingSurface typed;
    DrawSheet(sheet.view, typed);
    ASSERT_EQ(Fills(typed.Ops()).size(), 67);
    EXPECT_EQ(Fills(paper.Ops()), Fills(typed.Ops()));
}

TEST(BarcodeItem, PostcodeAndAddressOfTheText) {
    const PostcodeAndAddress p =
        SplitPostcodeAndAddress(QStringLiteral("  〒１００－０００１ 　千代田 1 "));
    EXPECT_EQ(p.postcode, QStringLiteral("1000001"));
    EXPECT_EQ(p.address, QStringLiteral("千代田 1"));
    EXPECT_TRUE(SplitPostcodeAndAddress(QStringLiteral("100-001 千代田")).postcode.isEmpty());
}

}  // namespace
}  // namespace yorimaru
