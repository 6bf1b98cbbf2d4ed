// Japan Post's customer barcode: the worked examples of its manual, the bars, the drawing.
#include "postcode/customerbarcode.h"
#include "postcode/postcodetable.h"
#include "render/recordingsurface.h"

#include <gtest/gtest.h>

#ifdef YORIMARU_HAVE_ZINT
#include <zint.h>
#endif

namespace yorimaru {
namespace {

// The towns of the examples, as Japan Post's data gives them.
PostcodeTable ExampleTable() {
    struct Town {
        const char16_t* code;
        const char16_t* pref;
        const char16_t* rest;
        bool catchAll;
    } towns[] = {
        {u"1000013", u"東京都", u"千代田区霞が関", false},
        {u"2630023", u"千葉県", u"千葉市稲毛区緑町", false},
        {u"0140113", u"秋田県", u"大仙市堀見内", false},
        {u"1100016", u"東京都", u"台東区台東", false},
        {u"0600906", u"北海道", u"札幌市東区北六条東", false},
        {u"0650006", u"北海道", u"札幌市東区北六条東", false},
        {u"4070033", u"山梨県", u"韮崎市龍岡町下條南割", false},
        {u"2730102", u"千葉県", u"鎌ケ谷市右京塚", false},
        {u"1980036", u"東京都", u"青梅市河辺町", false},
        {u"0270203", u"岩手県", u"宮古市津軽石", false},
        {u"5900016", u"大阪府", u"堺市堺区中田出井町", false},
        {u"0800831", u"北海道", u"帯広市稲田町", false},
        {u"3170055", u"茨城県", u"日立市宮田町", false},
        {u"6500046", u"兵庫県", u"神戸市中央区港島中町", false},
        {u"6230011", u"京都府", u"綾部市青野町", false},
        {u"0640804", u"北海道", u"札幌市中央区南四条西", false},
        {u"9100067", u"福井県", u"福井市新田塚", false},
        {u"1000000", u"東京都", u"千代田区", true},
    };
    std::vector<PostcodeRecordIn> records;
    for (const Town& t : towns)
        records.push_back({QString::fromUtf16(t.code), QString::fromUtf16(t.pref),
                           QString::fromUtf16(t.rest), QString(), t.catchAll});
    records.push_back({QStringLiteral("1008792"), QStringLiteral("東京都"),
                       QStringLiteral("千代田区大手町２丁目３－１"),
                       QStringLiteral("日本郵便　株式会社"), false});
    return PostcodeTable(std::move(records));
}

// Japan Post, 郵便番号・バーコードマニュアル (https://www.post.japanpost.jp/zipcode/zipmanual/):
// p17 the outline, p19 the rules of extraction, p20 joining and cutting at 20, p21 the check
// digit, p22 business postcodes, p25 the sheet of examples to check a program against.
struct ManualExample {
    const char* page;
    const char16_t* postcode;
    const char16_t* address;
    const char16_t* number;  // the manual's バーコード・データ
    const char* symbols;     // the 20 symbols and the check digit
};
const ManualExample kManualExamples[] = {
    {"p17 p21", u"100-0013", u"東京都千代田区霞が関1丁目3番2号　郵便プラザ503室", u"1-3-2-503",
     "1 0 0 0 0 1 3 1 - 3 - 2 - 5 0 3 CC4 CC4 CC4 CC4 9"},
    {"p18 p25", u"263-0023", u"千葉市稲毛区緑町3丁目30-8　郵便ビル403号", u"3-30-8-403",
     "2 6 3 0 0 2 3 3 - 3 0 - 8 - 4 0 3 CC4 CC4 CC4 5"},
    {"p25", u"014-0113", u"秋田県大仙市堀見内　南田茂木　添60-1", u"60-1",
     "0 1 4 0 1 1 3 6 0 - 1 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC8"},  // check digit ours
    {"p25", u"110-0016", u"東京都台東区台東5-6-3　ABCビル10F", u"5-6-3-10",
     "1 1 0 0 0 1 6 5 - 6 - 3 - 1 0 CC4 CC4 CC4 CC4 CC4 9"},
    {"p18 p25", u"060-0906", u"北海道札幌市東区北六条東4丁目　郵便センター6号館", u"4-6",
     "0 6 0 0 9 0 6 4 - 6 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 9"},
    {"p18 p25", u"065-0006", u"北海道札幌市東区北六条東8丁目　郵便センター10号館", u"8-10",
     "0 6 5 0 0 0 6 8 - 1 0 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 9"},
    {"p25", u"407-0033", u"山梨県韮崎市龍岡町下條南割　韮崎400", u"400",
     "4 0 7 0 0 3 3 4 0 0 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 -"},
    {"p19 p25", u"273-0102", u"千葉県鎌ヶ谷市右京塚　東3丁目-20-5　郵便・A&bコーポB604号",
     u"3-20-5B604", "2 7 3 0 1 0 2 3 - 2 0 - 5 CC1 1 6 0 4 CC4 CC4 0"},
    {"p19 p25", u"198-0036", u"東京都青梅市河辺町十一丁目六番地一号　郵便タワー601", u"11-6-1-601",
     "1 9 8 0 0 3 6 1 1 - 6 - 1 - 6 0 1 CC4 CC4 CC4 CC8"},
    {"p19 p25", u"027-0203", u"岩手県宮古市大字津軽石第二十一地割大淵川480", u"21-480",
     "0 2 7 0 2 0 3 2 1 - 4 8 0 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC5"},
    {"p19 p25", u"590-0016", u"大阪府堺市堺区中田出井町四丁六番十九号", u"4-6-19",
     "5 9 0 0 0 1 6 4 - 6 - 1 9 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC2"},
    {"p19 p25", u"080-0831", u"北海道帯広市稲田町南七線　西28", u"7-28",
     "0 8 0 0 8 3 1 7 - 2 8 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC7"},
    {"p19 p20 p25", u"317-0055", u"茨城県日立市宮田町6丁目7-14　ABCビル2F", u"6-7-14-2",
     "3 1 7 0 0 5 5 6 - 7 - 1 4 - 2 CC4 CC4 CC4 CC4 CC4 CC1"},
    {"p19", u"317-0055", u"茨城県日立市宮田町6丁目7-14　ABCビル2F201号室", u"6-7-14-2-201",
     "3 1 7 0 0 5 5 6 - 7 - 1 4 - 2 - 2 0 1 CC4 CC6"},  // check digit ours: not on the page
    {"p19 p25", u"650-0046", u"神戸市中央区港島中町9丁目7-6　郵便シティA棟1F1号", u"9-7-6A1-1",
     "6 5 0 0 0 4 6 9 - 7 - 6 CC1 0 1 - 1 CC4 CC4 CC4 5"},
    {"p19 p25", u"623-0011", u"京都府綾部市青野町綾部6-7　LプラザB106", u"6-7LB106",
     "6 2 3 0 0 1 1 6 - 7 CC2 1 CC1 1 1 0 6 CC4 CC4 CC4 4"},
    // Longer than 20: cut, and a letter's control code in the 20th place kept alone.
    {"p20", u"064-0804", u"札幌市中央区南四条西29丁目1524-23　第2郵便ハウス501",
     u"29-1524-23-2-501", "0 6 4 0 8 0 4 2 9 - 1 5 2 4 - 2 3 - 2 - 3"},
    {"p20", u"910-0067", u"福井県福井市新田塚3丁目80-25　J1ビル2-B", u"3-80-25J1-2B",
     "9 1 0 0 0 6 7 3 - 8 0 - 2 5 CC1 9 1 - 2 CC1 9"},
};

TEST(CustomerBarcode, WorkedExamplesOfJapanPostsManual) {
    const PostcodeTable table = ExampleTable();
    for (const ManualExample& e : kManualExamples) {
        const QString address = QString::fromUtf16(e.address);
        SCOPED_TRACE(std::string(e.page) + " " + address.toStdString());
        const CustomerBarcodeResult r =
            MakeCustomerBarcode(table, QString::fromUtf16(e.postcode), address);
        ASSERT_TRUE(r.barcode) << r.why.toStdString();
        EXPECT_EQ(r.barcode->addressNumber, QString::fromUtf16(e.number));
        EXPECT_EQ(r.barcode->Notation(), QLatin1String(e.symbols));
    }
}

TEST(CustomerBarcode, BusinessPostcodeTakesNoAddressNumber) {
    // p22: a business's own postcode alone, the address filled with CC4.
    const CustomerBarcodeResult r =
        MakeCustomerBarcode(ExampleTable(), u"100-8792", u"東京都千代田区大手町2丁目3-1");
    ASSERT_TRUE(r.barcode);
    EXPECT_EQ(
        r.barcode->Notation(),
        QStringLiteral("1 0 0 8 7 9 2 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 0"));
}

TEST(CustomerBarcode, WhyThereIsNoBarcode) {
    const PostcodeTable table = ExampleTable();
    struct Case {
        const char16_t* postcode;
        const char16_t* address;
        const char16_t* why;
    } cases[] = {
        {u"100-001", u"東京都千代田区霞が関1-3-2", u"郵便番号「100-001」が7桁の数字ではありません"},
        {u"999-9999", u"東京都千代田区霞が関1-3-2", u"郵便番号 999-9999 はデータにありません"},
        {u"1000000", u"東京都千代田区永田町1-7-1",
         u"郵便番号 100-0000 は市区町村の代表の郵便番号のため、カスタマバーコードを付けません"},
        {u"1000013", u"東京都港区芝公園4-2-8",
         u"住所が郵便番号 100-0013 の町域（東京都千代田区霞が関）で始まっていません"},
    };
    for (const Case& c : cases) {
        const CustomerBarcodeResult r = MakeCustomerBarcode(table, QString::fromUtf16(c.postcode),
                                                            QString::fromUtf16(c.address));
        EXPECT_FALSE(r.barcode);
        EXPECT_EQ(r.why, QString::fromUtf16(c.why));
    }
    EXPECT_EQ(MakeCustomerBarcode(PostcodeTable(), u"1000013", u"霞が関1-3-2").why,
              QStringLiteral("郵便番号データがありません"));
}

TEST(CustomerBarcode, TheTownMayComeWithOrWithoutPrefectureAndCity) {
    const PostcodeTable table = ExampleTable();
    for (const char16_t* address : {u"東京都千代田区霞が関1-3-2", u"千代田区霞が関1-3-2",
                                    u"霞ヶ関1-3-2", u"東京都 千代田区 霞ケ関 １－３－２"}) {
        const CustomerBarcodeResult r =
            MakeCustomerBarcode(table, u"1000013", QString::fromUtf16(address));
        ASSERT_TRUE(r.barcode) << QString::fromUtf16(address).toStdString();
        EXPECT_EQ(r.barcode->addressNumber, QStringLiteral("1-3-2"));
    }
}

TEST(AddressNumber, RulesOneByOne) {
    struct Case {
        const char16_t* afterTown;
        const char16_t* number;
    } cases[] = {
        {u"1丁目3番2号", u"1-3-2"},
        {u"１丁目３番２号", u"1-3-2"},      // full-width digits
        {u"1ー3ー2", u"1-3-2"},             // a long vowel mark for the hyphen
        {u"123番地の4", u"123-4"},          // の between numbers
        {u"百二十三番地ノ四号", u"123-4"},  // kanji numerals before 番地 and 号
        {u"三丁目", u"3"},
        {u"第三小学校", u""},          // a kanji numeral before no mark
        {u"5-6 abcビル 7", u"5-6-7"},  // a run of letters is a hyphen
        {u"5-6 b棟", u"5-6B"},         // a single letter, upper case
        {u"5-6 A-101", u"5-6A101"},    // no hyphen beside a letter
        {u"3F", u"3"},                 // a floor at the end
        {u"3F12", u"3-12"},            // a floor before more
        {u"F3", u"F3"},                // an F not after digits is a letter
        {u"1.2/3&4・5", u"12345"},     // signs removed
        {u"--1--2--", u"1-2"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractAddressNumber(QString::fromUtf16(c.afterTown)),
                  QString::fromUtf16(c.number))
            << QString::fromUtf16(c.afterTown).toStdString();
}

TEST(Symbols, LettersCutAndCheckDigit) {
    // A-J CC1, K-T CC2, U-Z CC3, each with a digit.
    EXPECT_EQ(EncodeCustomerBarcode(u"1000013", u"AKUJTZ").Notation(),
              QStringLiteral("1 0 0 0 0 1 3 CC1 0 CC2 0 CC3 0 CC1 9 CC2 9 CC3 5 CC4 0"));
    // Exactly 13 places of address number fit; the 14th goes.
    EXPECT_EQ(EncodeCustomerBarcode(u"1000013", u"12345678901234").Notation(),
              QStringLiteral("1 0 0 0 0 1 3 1 2 3 4 5 6 7 8 9 0 1 2 3 1"));
    // The sum of the 21 values is a multiple of 19.
    for (const CustomerBarcode& c : {EncodeCustomerBarcode(u"0000000", u""),
                                     EncodeCustomerBarcode(u"9999999", u"9999999999999"),
                                     EncodeCustomerBarcode(u"1234567", u"ZZZZZZ")}) {
        int sum = c.checkDigit;
        for (uint8_t s : c.symbols) sum += s;
        EXPECT_EQ(sum % 19, 0);
    }
}

// The manual's table of bars (バーコード p11) in L long, U upper, D lower, T timing.
TEST(Bars, EverySymbolAsTheManualDrawsIt) {
    const char* table[19] = {"LTT", "LLT", "LDU", "DLU", "LUD", "LTL", "DUL", "ULD", "UDL", "TLL",
                             "TLT", "DUT", "DTU", "UDT", "TDU", "UTD", "TUD", "TTL", "LLL"};
    for (uint8_t v = 0; v < 19; ++v) {
        BarcodeBars bars{};
        const std::array<Bar, 3> three = SymbolBars(v);
        std::copy(three.begin(), three.end(), bars.begin());
        EXPECT_EQ(BarsText(bars).left(3), QLatin1String(table[v])) << int(v);
    }
}

TEST(Bars, OneWholeCode) {
    // 100-0013 1-3-2-503: start, 1 0 0 0 0 1 3 1 - 3 - 2 - 5 0 3 CC4 CC4 CC4 CC4, 9, stop.
    const QString expected = QStringLiteral(
        "LD"
        "LLT"
        "LTT"
        "LTT"
        "LTT"
        "LTT"
        "LLT"
        "DLU"
        "LLT"
        "TLT"
        "DLU"
        "TLT"
        "LDU"
        "TLT"
        "LTL"
        "LTT"
        "DLU"
        "TDU"
        "TDU"
        "TDU"
        "TDU"
        "TLL"
        "DL");
    EXPECT_EQ(expected.size(), 67);
    EXPECT_EQ(BarsText(BarsOf(EncodeCustomerBarcode(u"1000013", u"1-3-2-503"))), expected);
}

#ifdef YORIMARU_HAVE_ZINT
// zint draws the customer barcode from the extracted data; ours must be bar for bar the same.
QString ZintBars(const QString& data) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_JAPANPOST;
    const QByteArray bytes = data.toLatin1();
    QString out;
    if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                        int(bytes.size())) < 5) {
        for (int x = 0; x < s->width; x += 2) {
            const bool top = (s->encoded_data[0][x / 8] >> (x % 8)) & 1;
            const bool bottom = (s->encoded_data[2][x / 8] >> (x % 8)) & 1;
            out += top && bottom ? u'L' : top ? u'U' : bottom ? u'D' : u'T';
        }
    }
    ZBarcode_Delete(s);
    return out;
}

TEST(Bars, SameAsZint) {
    const PostcodeTable table = ExampleTable();
    for (const ManualExample& e : kManualExamples) {
        const CustomerBarcodeResult r = MakeCustomerBarcode(table, QString::fromUtf16(e.postcode),
                                                            QString::fromUtf16(e.address));
        ASSERT_TRUE(r.barcode);
        const QString zint = ZintBars(r.barcode->postcode + r.barcode->addressNumber);
        // zint refuses an address number longer than the code holds (p20's examples).
        if (zint.isEmpty() && QLatin1String(e.page) == QLatin1String("p20")) continue;
        EXPECT_EQ(BarsText(BarsOf(*r.barcode)), zint)
            << e.page << " " << QString::fromUtf16(e.address).toStdString();
    }
}
#endif

TEST(Drawing, BarsInTwipsFromTheFontSize) {
    const CustomerBarcode code = EncodeCustomerBarcode(u"1000013", u"1-3-2-503");
    RecordingSurface s;
    s.SetForeColor(0x0000ff);
    DrawCustomerBarcode(s, code, 1000, 2000, 10);
    // 10 pt: pitch 1.2 mm (68.031 twips), bars 0.6 mm wide, long bars 3.6 mm, 2 mm (113.386) clear.
    ASSERT_EQ(s.Ops().size(), 1 + 1 + 67);
    EXPECT_EQ(s.Ops()[1], QStringLiteral("color 0"));  // black, whatever the colour was
    const QStringList bars = s.Ops().mid(2);
    EXPECT_EQ(bars[0], QStringLiteral("fill 1113.386 2113.386 1147.402 2317.48"));  // start: long
    EXPECT_EQ(bars[1], QStringLiteral("fill 1181.417 2181.417 1215.433 2317.48"));  // lower
    // The 12th symbol, 2 (long, lower, upper): its upper bar.
    EXPECT_EQ(bars[2 + 3 * 11 + 2], QStringLiteral("fill 3630.551 2113.386 3664.567 2249.449"));
    // The check digit 9 (timing, long, long): its timing bar.
    EXPECT_EQ(bars[2 + 3 * 20], QStringLiteral("fill 5331.339 2181.417 5365.354 2249.449"));
    EXPECT_EQ(bars[65], QStringLiteral("fill 5535.433 2181.417 5569.449 2317.48"));  // stop: lower
    EXPECT_EQ(bars[66], QStringLiteral("fill 5603.465 2113.386 5637.48 2317.48"));   // long

    const BarcodeGeometry g = BarcodeGeometryFor(10);
    constexpr double kTwipsPerMm = 1440 / 25.4;
    EXPECT_NEAR(g.totalWidth, (2 + 66 * 1.2 + 0.6 + 2) * kTwipsPerMm, 1e-9);  // 83.8 mm
    EXPECT_NEAR(g.totalHeight, (2 + 3.6 + 2) * kTwipsPerMm, 1e-9);
}

TEST(Drawing, FontSizeClampedToEightToElevenAndAHalf) {
    EXPECT_DOUBLE_EQ(BarcodeGeometryFor(20).pitch, BarcodeGeometryFor(11.5).pitch);
    EXPECT_DOUBLE_EQ(BarcodeGeometryFor(5).pitch, BarcodeGeometryFor(8).pitch);
    EXPECT_NEAR(BarcodeGeometryFor(8).pitch, 0.96 * 1440 / 25.4, 1e-9);
    EXPECT_NEAR(BarcodeGeometryFor(11.5).height, 3 * 1.38 * 1440 / 25.4, 1e-9);
    EXPECT_DOUBLE_EQ(BarcodeGeometryFor(9).clear, 2 * 1440 / 25.4);
}

}  // namespace
}  // namespace yorimaru
