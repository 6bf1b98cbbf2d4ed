#include "lists/addresslist.h"

#include "document/app.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <tuple>

using namespace yorimaru;

namespace {

QString Fixture(const char* name) {
    return QStringLiteral(YORIMARU_FIXTURES "/lists/") + QString::fromUtf8(name);
}

QByteArray Bytes(const char* name) {
    QFile f(Fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

struct Row {
    int line;
    QStringList fields;
};

// One list file and what reading it must give: its rows exactly as written (quotes removed,
// line breaks inside quotes kept), where each starts, and how the encoding was told.
struct ReadCase {
    const char* name;
    ListEncoding encoding;
    bool bom;
    char16_t delimiter;
    int columns;
    std::vector<Row> rows;
};

class ListFiles : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ListFiles, ReadAsWritten) {
    const ReadCase& c = GetParam();
    const ListReadResult r = ReadAddressListFile(Fixture(c.name), {});
    ASSERT_TRUE(r.ok()) << ListErrorText(r.error).toStdString();
    EXPECT_EQ(r.list.encoding, c.encoding);
    EXPECT_EQ(r.list.byteOrderMark, c.bom);
    EXPECT_EQ(r.list.delimiter, c.delimiter);
    EXPECT_EQ(r.list.columnCount, c.columns);
    ASSERT_EQ(r.list.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(r.list.rows[i].line, c.rows[i].line) << "row " << i;
        EXPECT_EQ(r.list.Fields(int(i)), c.rows[i].fields) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ListFiles,
    ::testing::Values(
        // CR LF, a byte order mark, a quoted comma, doubled quotes, a character outside the BMP and
        // an NEC extension character, a last line without its line end.
        ReadCase{
            "utf8_bom.csv",
            ListEncoding::Utf8,
            true,
            u',',
            4,
            {{1, {u"氏名"_qs, u"郵便番号"_qs, u"住所"_qs, u"敬称"_qs}},
             {2, {u"山田, 太郎"_qs, u"100-0001"_qs, u"東京都千代田区\"千代田\"1-1"_qs, u"様"_qs}},
             {3, {u"𠮷野 一郎"_qs, u"530-0001"_qs, u"大阪府大阪市北区①"_qs, u"様"_qs}}}},
        // LF, a line break inside quotes, a short row, a blank line, a long row.
        ReadCase{"utf8_plain.csv",
                 ListEncoding::Utf8,
                 false,
                 u',',
                 4,
                 {{1, {u"name"_qs, u"zip"_qs, u"address"_qs}},
                  {2, {u"Sato\nHanako"_qs, u"060-0001"_qs}},
                  {5, {u"鈴木"_qs, u"980-0001"_qs, u"宮城県"_qs, u"extra"_qs}}}},
        // Windows-31J with a full-width tilde, half-width kana and an NEC extension character.
        ReadCase{"cp932.csv",
                 ListEncoding::Cp932,
                 false,
                 u',',
                 2,
                 {{1, {u"氏名"_qs, u"カナ"_qs}},
                  {2, {u"～株式会社, 本社"_qs, u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs}},
                  {3, {u"①丁目"_qs, u"ｱｲｳ"_qs}}}},
        // A first line with tabs and no comma is tab-separated; commas are then text.
        ReadCase{"tabs.txt",
                 ListEncoding::Utf8,
                 false,
                 u'\t',
                 2,
                 {{1, {u"氏名"_qs, u"住所"_qs}}, {2, {u"山田"_qs, u"東京都港区1-2, 3F"_qs}}}},
        // A name ending in .tsv is tab-separated whatever its first line holds.
        ReadCase{"named.tsv", ListEncoding::Utf8, false, u'\t', 2, {{1, {u"a,b"_qs, u"c"_qs}}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

// A list that cannot be read, and the place its message names.
struct BadCase {
    const char* what;
    QByteArray bytes;
    ListEncoding asked;
    ListError::Kind kind;
    int line;
    int column;
    unsigned char byte;
};

class BadLists : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLists, RefusedWithThePlace) {
    const BadCase& c = GetParam();
    ListReadOptions o;
    o.encoding = c.asked;
    const ListReadResult r = ReadAddressList(c.bytes, o);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.kind, c.kind);
    EXPECT_EQ(r.error.line, c.line);
    EXPECT_EQ(r.error.column, c.column);
    if (c.kind == ListError::Kind::Undecodable) {
        EXPECT_EQ(r.error.byte, c.byte);
    }
    EXPECT_TRUE(r.list.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, BadLists,
    ::testing::Values(
        // あ in CP932 (82 A0) and then FF, which is neither: CP932 fits longer.
        BadCase{"Cp932ThenFF", Bytes("bad_byte.csv"), ListEncoding::Auto,
                ListError::Kind::Undecodable, 2, 6, 0xFF},
        // ① in UTF-8 and then FF: UTF-8 fits longer (CP932 stops at A0, the third byte of ①).
        BadCase{"Utf8ThenFF", QByteArray("abc\n\xE2\x91\xA0\xFF", 8), ListEncoding::Auto,
                ListError::Kind::Undecodable, 2, 2, 0xFF},
        // After a byte order mark the file is UTF-8; the mark is no column.
        BadCase{"BomThenBad",
                QByteArray("\xEF\xBB\xBF"
                           "ab\x82\xA0",
                           7),
                ListEncoding::Auto, ListError::Kind::Undecodable, 1, 3, 0x82},
        // A lead byte at the very end has no trail byte.
        BadCase{"Cp932CutLead", QByteArray("x,\x82\xA0\r\n\x82", 7), ListEncoding::Auto,
                ListError::Kind::Undecodable, 2, 1, 0x82},
        // A CP932 file read as UTF-8 when the user says so.
        BadCase{"Cp932AsUtf8", Bytes("cp932.csv"), ListEncoding::Utf8, ListError::Kind::Undecodable,
                1, 1, 0x8E},
        BadCase{"OpenQuote", Bytes("open_quote.csv"), ListEncoding::Auto,
                ListError::Kind::OpenQuote, 2, 3, 0},
        BadCase{"OpenQuoteAfterClosedOnes", QByteArray("\"a\",\"b\"\"\",\"c\n\n"),
                ListEncoding::Auto, ListError::Kind::OpenQuote, 1, 11, 0},
        // A doubled quote inside the open field is no place where a field opens.
        BadCase{"OpenQuoteHoldingADoubledOne", u"氏名,住所\n山田,\"東京\"\"本社"_qs.toUtf8(),
                ListEncoding::Auto, ListError::Kind::OpenQuote, 2, 4, 0},
        BadCase{"OpenQuoteHoldingADoubledOneCp932",
                QByteArray("\x8e\x81\x96\xbc\n\x8e\x52\x93\x63,\"\x93\x8c\x8b\x9e\"\"\x96\x7b"),
                ListEncoding::Auto, ListError::Kind::OpenQuote, 2, 4, 0},
        BadCase{"TenMillionAndOneQuotes", QByteArray(10000001, '"'), ListEncoding::Auto,
                ListError::Kind::OpenQuote, 1, 1, 0},
        // A row of more fields than any address list has.
        BadCase{"TooManyColumns", QByteArray("a,b\n") + QByteArray(1000, ','), ListEncoding::Auto,
                ListError::Kind::TooManyColumns, 2, 1, 0},
        // Rows beyond any label run, after one of two lines: the row past the limit is named.
        BadCase{"TooManyRows", "\"a\nb\"\n" + QByteArray(10000000, 'x').replace("x", "a\n"),
                ListEncoding::Auto, ListError::Kind::TooManyRows, 5000002, 1, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// Quoting as spreadsheets read it: a quote opens a quoted field only as the field's first
// character, and text after the closing quote belongs to the field. Rows with such quoting are
// listed with their lines; their quotes never join the lines that follow.
struct QuotingCase {
    const char* what;
    QByteArray bytes;
    std::vector<Row> rows;
    std::vector<int> irregularLines;
};

class Quoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(Quoting, ReadAsSpreadsheetsReadIt) {
    const QuotingCase& c = GetParam();
    ListReadOptions o;
    o.firstRowHeadings = false;
    const ListReadResult r = ReadAddressList(c.bytes, o);
    ASSERT_TRUE(r.ok()) << ListErrorText(r.error).toStdString();
    ASSERT_EQ(r.list.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(r.list.rows[i].line, c.rows[i].line) << "row " << i;
        EXPECT_EQ(r.list.Fields(int(i)), c.rows[i].fields) << "row " << i;
    }
    std::vector<int> lines;
    for (int row : r.list.irregularRows) lines.push_back(r.list.rows[size_t(row)].line);
    EXPECT_EQ(lines, c.irregularLines);
    const QStringList text = r.list.IrregularQuotingText();
    ASSERT_EQ(text.size(), qsizetype(c.irregularLines.size()));
    for (size_t i = 0; i < c.irregularLines.size(); ++i)
        EXPECT_EQ(text[qsizetype(i)],
                  QStringLiteral("%1 行目: ").arg(c.irregularLines[i]) + IrregularQuotingNote());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Quoting,
    ::testing::Values(
        QuotingCase{"QuoteInsideAnUnquotedField",
                    "Yamada\"-san,Tokyo\nSato,Osaka\nSuzuki,Kyoto\n",
                    {{1, {u"Yamada\"-san"_qs, u"Tokyo"_qs}},
                     {2, {u"Sato"_qs, u"Osaka"_qs}},
                     {3, {u"Suzuki"_qs, u"Kyoto"_qs}}},
                    {1}},
        QuotingCase{"TextAfterTheClosingQuote",
                    "\"Yamada\"-san,Tokyo\r\nSato,Osaka\r\n\"Suzuki\"x\"y\",Kyoto\r\n",
                    {{1, {u"Yamada-san"_qs, u"Tokyo"_qs}},
                     {2, {u"Sato"_qs, u"Osaka"_qs}},
                     {3, {u"Suzukix\"y\""_qs, u"Kyoto"_qs}}},
                    {1, 3}},
        // A quote after a blank opens nothing: the comma inside is a delimiter.
        QuotingCase{"QuoteAfterABlank",
                    "a, \"b,c\"\nd,e\n",
                    {{1, {u"a"_qs, u" \"b"_qs, u"c\""_qs}}, {2, {u"d"_qs, u"e"_qs}}},
                    {1}},
        // Regular quoting: blanks after the closing quote change nothing printed.
        QuotingCase{"RegularQuotes",
                    "\"a\"\"b\",\"c\nd\" ,\"\"\nx,\"\"\"\"\n",
                    {{1, {u"a\"b"_qs, u"c\nd "_qs, QString()}}, {3, {u"x"_qs, u"\""_qs}}},
                    {}},
        // Tab-separated: the same reading, a tab for the comma.
        QuotingCase{"TabSeparated",
                    "a\"b\tc\n\"d\"e\tf\n",
                    {{1, {u"a\"b"_qs, u"c"_qs}}, {2, {u"de"_qs, u"f"_qs}}},
                    {1, 2}}),
    [](const auto& info) { return std::string(info.param.what); });

// In a CP932 list, as in Windows, the control bytes 0x1A, 0x1C and 0x7F are those codes.
TEST(AddressList, Cp932ControlBytesAreTheirOwnCodes) {
    ListReadOptions o;
    o.firstRowHeadings = false;
    const ListReadResult r = ReadAddressList(QByteArray("\x8e\x52\x93\x63,a\x1a\x1c\x7f"
                                                        "b\r\n"),
                                             o);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.list.encoding, ListEncoding::Cp932);
    EXPECT_EQ(r.list.Value(0, 1), QStringLiteral("a\x1a\x1c\x7f"
                                                 "b"));
}

// A CP932 file with CR LF as a spreadsheet's user may have typed it: a quote inside a name, and
// text after a closing quote; the two rows are listed, and no line joins another.
TEST(AddressList, IrregularQuotesOfACp932File) {
    const ListReadResult r = ReadAddressListFile(Fixture("irregular_quotes.csv"), {});
    ASSERT_TRUE(r.ok()) << ListErrorText(r.error).toStdString();
    EXPECT_EQ(r.list.encoding, ListEncoding::Cp932);
    ASSERT_EQ(r.list.RecordCount(), 3);
    EXPECT_EQ(r.list.Fields(1), (QStringList{u"山田\"様"_qs, u"東京都"_qs}));
    EXPECT_EQ(r.list.Fields(2), (QStringList{u"佐藤商店"_qs, u"大阪府"_qs}));
    EXPECT_EQ(r.list.Fields(3), (QStringList{u"鈴木"_qs, u"京都府"_qs}));
    EXPECT_EQ(r.list.irregularRows, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.list.IrregularQuotingText(),
              (QStringList{u"2 行目: "_qs + IrregularQuotingNote(),
                           u"3 行目: "_qs + IrregularQuotingNote()}));
}

TEST(AddressList, IrregularQuotingIsSummedUpForTheStatusLine) {
    QByteArray bytes("a,b\n");
    for (int i = 0; i < 7; ++i) bytes += "x\"y,z\n";
    ListReadResult r = ReadAddressList(bytes, {});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(
        r.list.IrregularQuotingSummary(),
        u"\n引用符 (\") の使い方が正しくない行が 7 行あります (2、3、4、5、6 行目ほか). "
        u"欄の途中の引用符は文字として、閉じた引用符の後ろの文字は同じ欄の続きとして読みました."_qs);
    EXPECT_EQ(ReadAddressList("a,\"b\"\n", {}).list.IrregularQuotingSummary(), QString());
}

// U+FEFF is text wherever it stands but at the very start of the file, quoted or not.
TEST(AddressList, OnlyTheFilesByteOrderMarkIsDropped) {
    const QString feff(QChar(0xFEFF));
    const QByteArray bytes =
        (feff + u"氏名,"_qs + feff + u"住所\n"_qs + feff + u"山田,\""_qs + feff + u"東京\"\n"_qs)
            .toUtf8();
    const ListReadResult r = ReadAddressList(bytes, {});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.list.byteOrderMark);
    EXPECT_EQ(r.list.Fields(0), (QStringList{u"氏名"_qs, feff + u"住所"_qs}));
    EXPECT_EQ(r.list.Fields(1), (QStringList{feff + u"山田"_qs, feff + u"東京"_qs}));
    EXPECT_EQ(r.list.Value(0, 0), feff + u"山田"_qs);
    EXPECT_EQ(r.list.Value(0, 1), feff + u"東京"_qs);
    EXPECT_EQ(r.list.ColumnName(1), feff + u"住所"_qs);
}

// No label shows more than 2,000 characters of a field: longer ones give their beginning and
// say so, whatever their length.
TEST(AddressList, ALongFieldGivesItsFirstCharactersAndSaysItIsCut) {
    const QString a(2000, u'あ');
    const QByteArray bytes =
        (u"x,"_qs + a + u"\n\""_qs + a + u"い\",y\n"_qs + QString(300000, u'东') + u",z\n"_qs +
         QString(1999, u'a') + u"𠮷\n"_qs)
            .toUtf8();
    ListReadOptions o;
    o.firstRowHeadings = false;
    const ListReadResult r = ReadAddressList(bytes, o);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.list.RecordCount(), 4);
    bool cut = true;
    EXPECT_EQ(r.list.Value(0, 1, &cut), a);  // just fits
    EXPECT_FALSE(cut);
    EXPECT_EQ(r.list.Value(1, 0, &cut), a);
    EXPECT_TRUE(cut);
    EXPECT_EQ(r.list.Value(1, 1), u"y"_qs);
    EXPECT_EQ(r.list.Value(2, 0, &cut), QString(2000, u'东'));
    EXPECT_TRUE(cut);
    EXPECT_EQ(r.list.Value(2, 1, &cut), u"z"_qs);  // the field after a long one
    EXPECT_FALSE(cut);
    // A long quoted field of doubled quotes, cut wherever a piece of it ends.
    const QByteArray doubled = "\"" + QByteArray(30000, 'x').replace("x", "ab\"\"") + "\",x\n";
    const ListReadResult d = ReadAddressList(doubled, o);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.list.Value(0, 0, &cut),
              QString(2000 / 3 + 1, u'x').replace(u"x"_qs, u"ab\""_qs).left(2000));
    EXPECT_TRUE(cut);
    EXPECT_EQ(d.list.Value(0, 1), u"x"_qs);
    EXPECT_EQ(d.list.Fields(0).at(0).size(), kMaxFieldBytes);
    // A pair of surrogates is never cut in two.
    EXPECT_EQ(r.list.Value(3, 0, &cut), QString(1999, u'a'));
    EXPECT_TRUE(cut);
}

// The items of a record ask for its columns in any order, and the list dialog reads headings and
// other records between them: every answer is that of its own row and column.
TEST(AddressList, FieldsAskedForInAnyOrderAreThoseOfTheirRow) {
    const QByteArray bytes = "a,b,c,d\r\n1,\"2,x\",3,4\r\n5,6\r\n\"7\r\n8\",,9,10,11\r\n";
    const ListReadResult r = ReadAddressList(bytes, {});
    ASSERT_TRUE(r.ok());
    const AddressList& list = r.list;
    ASSERT_EQ(list.RecordCount(), 3);
    const std::vector<std::tuple<int, int, QString>> asked{
        {0, 3, u"4"_qs},   {0, 0, u"1"_qs}, {0, 1, u"2,x"_qs}, {1, 2, QString()},
        {1, 1, u"6"_qs},   {0, 2, u"3"_qs}, {2, 4, u"11"_qs},  {2, 0, u"7 8"_qs},
        {2, 1, QString()}, {1, 0, u"5"_qs}, {2, 9, QString()}, {2, 3, u"10"_qs}};
    for (const auto& [record, column, value] : asked) {
        EXPECT_EQ(list.Value(record, column), value) << record << "," << column;
        EXPECT_EQ(list.ValueEmpty(record, column), value.isEmpty()) << record << "," << column;
        EXPECT_EQ(list.ColumnName(column),
                  column < 4 ? QString(QChar(u'a' + column)) : u"列%1"_qs.arg(column + 1));
    }
}

// A record's values are its fields as libcsv reads them, whether the row holds quotes or not:
// every field of every fixture, trimmed, with its line breaks and tabs as blanks.
TEST(AddressList, ValuesAreTheFieldsAsWritten) {
    for (const char* name : {"cp932.csv", "irregular_quotes.csv", "named.tsv", "tabs.txt",
                             "utf8_bom.csv", "utf8_plain.csv"}) {
        ListReadOptions o;
        o.fileName = QString::fromUtf8(name);
        o.firstRowHeadings = false;
        const ListReadResult r = ReadAddressListFile(Fixture(name), o);
        ASSERT_TRUE(r.ok()) << name;
        ASSERT_GT(r.list.RecordCount(), 0) << name;
        for (int record = 0; record < r.list.RecordCount(); ++record) {
            const QStringList fields = r.list.Fields(r.list.RowOf(record));
            for (int column = r.list.columnCount; column >= 0; --column) {
                QString field = fields.value(column);
                field.replace(u"\r\n"_qs, u" "_qs).replace(u'\r', u' ').replace(u'\n', u' ');
                field.replace(u'\t', u' ');
                EXPECT_EQ(r.list.Value(record, column), TrimBlanks(field))
                    << name << " " << record << "," << column;
            }
        }
    }
}

// libcsv asks for one block of 128 bytes more each time a field outgrows its buffer; the
// buffer is reallocated only when it must grow, to twice its size.
TEST(AddressList, TheCsvBufferGrowsGeometrically) {
    void* block = nullptr;
    int moves = 0;
    for (size_t size = 128; size <= size_t(4) * 1024 * 1024; size += 128) {
        void* grown = GrowCsvBuffer(block, size);
        ASSERT_NE(grown, nullptr);
        if (block) {
            EXPECT_EQ(static_cast<unsigned char*>(grown)[size - 129], uchar(size / 128 - 1));
        }
        static_cast<unsigned char*>(grown)[size - 1] = uchar(size / 128);
        if (grown != block) ++moves;
        block = grown;
    }
    FreeCsvBuffer(block);
    EXPECT_LE(moves, 16);
}

TEST(AddressList, UndecodableMessageNamesFileLineColumnAndByte) {
    const ListReadResult r = ReadAddressListFile(Fixture("bad_byte.csv"), {});
    const QString text = ListErrorText(r.error);
    EXPECT_TRUE(text.startsWith(QDir::toNativeSeparators(Fixture("bad_byte.csv")) + u"\n\n"_qs))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"2 行 6 桁目のバイト 0xFF"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"UTF-8 の文字にもシフトJIS (CP932) の文字にもなりません."_qs))
        << text.toStdString();
}

TEST(AddressList, CannotOpenGivesTheSystemsReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.csv"));
    const ListReadResult r = ReadAddressListFile(path, {});
    EXPECT_EQ(r.error.kind, ListError::Kind::CannotOpen);
    EXPECT_FALSE(r.error.systemText.isEmpty());
    EXPECT_TRUE(ListErrorText(r.error).startsWith(QDir::toNativeSeparators(path)));
}

TEST(AddressList, APipeIsNoListAndDoesNotKeepTheReaderWaiting) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const ListReadResult r = ReadAddressListFile(path, {});
    EXPECT_EQ(r.error.kind, ListError::Kind::CannotOpen);
    EXPECT_FALSE(r.error.systemText.isEmpty());
}

TEST(AddressList, UserChosenEncodingIsUsed) {
    // Plain ASCII is UTF-8 and CP932 alike; a chosen CP932 is kept and shown as such.
    ListReadOptions o;
    o.encoding = ListEncoding::Cp932;
    const ListReadResult r = ReadAddressList("a,b\n", o);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.list.encoding, ListEncoding::Cp932);
    // UTF-8 bytes of ア read as CP932 give other characters, not an error: E3 82 is a pair.
    const ListReadResult m = ReadAddressList(QByteArray("\xE3\x82\xA2"), o);
    ASSERT_TRUE(m.ok());
    EXPECT_NE(m.list.Fields(0).at(0), u"ア"_qs);
}

TEST(AddressList, HeadingsNameColumnsAndAreNoRecord) {
    ListReadResult r = ReadAddressListFile(Fixture("utf8_plain.csv"), {});
    ASSERT_TRUE(r.ok());
    AddressList& list = r.list;
    EXPECT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.ColumnName(0), u"name"_qs);
    EXPECT_EQ(list.ColumnName(3), u"列4"_qs);  // the heading row is short
    // A line break inside a field prints as a blank; a short row has empty values.
    EXPECT_EQ(list.Value(0, 0), u"Sato Hanako"_qs);
    EXPECT_EQ(list.Value(0, 2), QString());
    EXPECT_EQ(list.Value(1, 3), u"extra"_qs);

    list.firstRowHeadings = false;
    EXPECT_EQ(list.RecordCount(), 3);
    EXPECT_EQ(list.ColumnName(0), u"列1"_qs);
    EXPECT_EQ(list.Value(0, 0), u"name"_qs);
}

TEST(AddressList, EmptyFileHasNoRecords) {
    const ListReadResult r = ReadAddressList(QByteArray(), {});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.list.RecordCount(), 0);
    EXPECT_EQ(r.list.columnCount, 0);
    EXPECT_EQ(r.list.ColumnName(0), u"列1"_qs);
}

TEST(AddressList, Cp932PairsOfTheCodecOnly) {
    // 85 40 lies in the lead and trail ranges but is no character; 87 40 is ①; F0 40 is a
    // user-defined character, which the codec maps.
    EXPECT_EQ(FirstBadCp932Byte(QByteArray("a\x85\x40", 3)), 1);
    EXPECT_EQ(FirstBadCp932Byte(QByteArray("a\x87\x40\xF0\x40", 5)), -1);
    EXPECT_EQ(FirstBadCp932Byte(QByteArray("\xA0", 1)), 0);
    EXPECT_EQ(FirstBadCp932Byte(QByteArray("\x80", 1)), 0);
    // Overlong forms and surrogates are no UTF-8.
    EXPECT_EQ(FirstBadUtf8Byte(QByteArray("a\xC0\xAF", 3)), 1);
    EXPECT_EQ(FirstBadUtf8Byte(QByteArray("\xED\xA0\x80", 3)), 0);
    EXPECT_EQ(FirstBadUtf8Byte(QByteArray("\xF0\xA0\xAE\xB7", 4)), -1);  // 𠮷
}

}  // namespace
