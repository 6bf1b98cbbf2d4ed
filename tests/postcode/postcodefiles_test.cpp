// The readers of postcode data, the table's lookups in both directions and its compact copies.
#include "postcode/postcodefiles.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <map>

namespace yorimaru {
namespace {

QString Fixture(const char* name) {
    return QDir(QStringLiteral(YORIMARU_FIXTURES "/postcode")).filePath(QLatin1String(name));
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Gives the file `time` as its time of last change.
void SetModified(const QString& path, const QDateTime& time) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// "100-0001 東京都千代田区千代田" for each candidate, the business name after it.
QStringList Lines(const std::vector<PostcodeCandidate>& found) {
    QStringList lines;
    for (const PostcodeCandidate& c : found) {
        QString line = c.postcode + u' ' + c.address;
        if (c.IsOffice()) line += u' ' + c.office;
        if (c.catchAll) line += QStringLiteral(" (catch-all)");
        lines.append(line);
    }
    return lines;
}

PostcodeTable SkkTable() {
    PostcodeReading towns = ReadSkkZipcode(Bytes(Fixture("SKK-JISYO.zipcode")), false);
    PostcodeReading offices = ReadSkkZipcode(Bytes(Fixture("SKK-JISYO.office.zipcode")), true);
    for (PostcodeRecordIn& r : offices.records) towns.records.push_back(r);
    return PostcodeTable(std::move(towns.records), towns.date);
}

TEST(SkkZipcode, ReadsTownsSeveralToACodeAndSkipsDamagedLines) {
    const PostcodeReading r = ReadSkkZipcode(Bytes(Fixture("SKK-JISYO.zipcode")), false);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.date, QDate(2022, 5, 4));
    // Bytes that are no EUC-JIS-2004, a five-digit postcode, a line without its slashes.
    EXPECT_EQ(r.skippedLines, 3);
    EXPECT_EQ(r.firstSkippedLine, 10);
    const PostcodeTable table(r.records, r.date);
    EXPECT_EQ(Lines(table.Find(u"9218046")),
              QStringList({QStringLiteral("9218046 石川県金沢市大桑町"),
                           QStringLiteral("9218046 石川県金沢市三小牛町"),
                           QStringLiteral("9218046 石川県金沢市三小牛町ヘ")}));
    // A character that only EUC-JIS-2004 has, not EUC-JP.
    EXPECT_EQ(Lines(table.Find(u"850-8555")),
              QStringList(QStringLiteral("8508555 長崎県長崎市西小島﨑")));
    // The floor of a skyscraper in Japan Post's own form.
    EXPECT_EQ(Lines(table.Find(u"4506201")),
              QStringList(QStringLiteral(
                  "4506201 愛知県名古屋市中村区名駅ミッドランドスクエア高層棟（１階）")));
    // A whole city, which other towns begin with and whose code ends in 00, is its catch-all.
    EXPECT_EQ(Lines(table.Find(u"1000000")),
              QStringList(QStringLiteral("1000000 東京都千代田区 (catch-all)")));
    EXPECT_TRUE(table.Find(u"1000099").empty());
}

// A dictionary of a few megabytes is read in stretches side by side: every line is read once,
// in order, damaged lines are counted with their numbers in the whole file, and a catch-all
// city is told by towns far from it.
TEST(SkkZipcode, ALargeDictionaryReadsAsItsLinesDo) {
    // The fixture's line "1000001 /東京都千代田区千代田/": its EUC-JIS-2004 address.
    const QByteArray fixture = Bytes(Fixture("SKK-JISYO.zipcode"));
    const qsizetype at = fixture.indexOf("\n1000001 ");
    ASSERT_GE(at, 0);
    const QByteArray town = fixture.mid(at + 9, fixture.indexOf('\n', at + 1) - at - 9);
    const QByteArray city = town.left(town.size() - 7) + '/';  // "/東京都千代田区/"
    ASSERT_TRUE(town.startsWith('/') && town.endsWith('/'));

    QByteArray bytes = ";; Time-stamp: <04 May 2022>\n;; okuri-nasi entries.\n";
    constexpr int kLines = 120000;  // about 3.5 MB
    const std::map<int, QByteArray> damaged = {
        {70001, "7070001 " + town.left(4) + "\xff\xfe/"},  // bytes of no character
        {70002, "7070002 /\r"},                            // no address
        {110000, "11100000 " + town},                      // eight digits
    };
    std::vector<QString> codes;
    for (int i = 0; i < kLines; ++i) {
        const QByteArray code = QByteArray::number(1000001 + i * 10);
        if (const auto d = damaged.find(i); d != damaged.end()) {
            bytes += d->second + '\n';
            continue;
        }
        bytes += code + ' ' + town + (i % 3 == 0 ? "\r\n" : "\n");
        codes.push_back(QString::fromLatin1(code));
    }
    bytes += "2999900 " + city + '\n';  // the city, whose towns are all above
    codes.push_back(QStringLiteral("2999900"));

    const PostcodeReading r = ReadSkkZipcode(bytes, false);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.date, QDate(2022, 5, 4));
    EXPECT_EQ(r.skippedLines, 3);
    EXPECT_EQ(r.firstSkippedLine, 70001 + 3);  // two comment lines before the first entry
    ASSERT_EQ(r.records.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        ASSERT_EQ(r.records[i].postcode, codes[i]) << i;
        ASSERT_EQ(r.records[i].prefecture, QStringLiteral("東京都")) << i;
        ASSERT_EQ(r.records[i].catchAll, i + 1 == codes.size()) << i;
    }
    EXPECT_EQ(r.records[0].rest, QStringLiteral("千代田区千代田"));
    EXPECT_EQ(r.records.back().rest, QStringLiteral("千代田区"));
}

TEST(SkkZipcode, ReadsBusinessesWithTheirNames) {
    const PostcodeReading r = ReadSkkZipcode(Bytes(Fixture("SKK-JISYO.office.zipcode")), true);
    EXPECT_EQ(r.skippedLines, 1);  // a name without " @ " and an address
    EXPECT_EQ(r.firstSkippedLine, 4);
    const PostcodeTable table(r.records);
    EXPECT_EQ(
        Lines(table.Find(u"100-8792")),
        QStringList(QStringLiteral("1008792 東京都千代田区大手町２−３−１ 日本郵便　株式会社")));
}

TEST(SkkZipcode, AnythingElseIsNoData) {
    const PostcodeReading r = ReadSkkZipcode(QByteArray("just some\ntext\n"), false);
    EXPECT_TRUE(r.records.empty());
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(JapanPostCsv, OlderShiftJisFormJoinsSplitTownsAndSkipsADamagedLine) {
    const PostcodeReading r = ReadJapanPostCsv(Bytes(Fixture("KEN_ALL.CSV")));
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.skippedLines, 1);
    EXPECT_EQ(r.firstSkippedLine, 4);
    const PostcodeTable table(r.records);
    EXPECT_EQ(Lines(table.Find(u"1000000")),
              QStringList(QStringLiteral("1000000 東京都千代田区 (catch-all)")));
    // Notes in brackets go; a town over two lines is one town.
    EXPECT_EQ(Lines(table.Find(u"1000013")),
              QStringList(QStringLiteral("1000013 東京都千代田区霞が関")));
    EXPECT_EQ(Lines(table.Find(u"0050840")),
              QStringList(QStringLiteral("0050840 北海道札幌市南区藤野")));
    EXPECT_EQ(Lines(table.Find(u"4506290")),
              QStringList(QStringLiteral(
                  "4506290 愛知県名古屋市中村区名駅ミッドランドスクエア（地階・階層不明）")));
    EXPECT_EQ(Lines(table.Find(u"9071801")),
              QStringList(QStringLiteral("9071801 沖縄県八重山郡与那国町")));
}

TEST(JapanPostCsv, Utf8FormAndBusinessFile) {
    const PostcodeReading towns = ReadJapanPostCsv(Bytes(Fixture("utf_ken_all.csv")));
    EXPECT_EQ(towns.skippedLines, 1);  // 10000X4
    EXPECT_EQ(towns.firstSkippedLine, 4);
    EXPECT_EQ(towns.records.size(), size_t(7));
    const PostcodeReading offices = ReadJapanPostCsv(Bytes(Fixture("JIGYOSYO.CSV")));
    EXPECT_EQ(offices.skippedLines, 1);
    EXPECT_EQ(offices.firstSkippedLine, 2);
    const PostcodeTable table(offices.records);
    EXPECT_EQ(
        Lines(table.Find(u"1008792")),
        QStringList(QStringLiteral("1008792 東京都千代田区大手町２丁目３－１ 日本郵便　株式会社")));
    EXPECT_FALSE(ReadJapanPostCsv(QByteArray("a,b,c\r\n")).error.isEmpty());
}

TEST(PostcodeTable, AddressToPostcodeByTheLongestTown) {
    const PostcodeTable table = SkkTable();
    struct Case {
        const char16_t* address;
        QStringList lines;
        qsizetype length;
    } cases[] = {
        {u"東京都千代田区霞が関1-3-2", {QStringLiteral("1000013 東京都千代田区霞が関")}, 10},
        {u"千代田区霞ヶ関一丁目", {QStringLiteral("1000013 東京都千代田区霞が関")}, 7},
        {u"東京都 千代田区 千代田1-1", {QStringLiteral("1000001 東京都千代田区千代田")}, 12},
        // A town the data does not list: the city's catch-all.
        {u"東京都千代田区永田町1", {QStringLiteral("1000000 東京都千代田区 (catch-all)")}, 7},
        {u"兵庫県尼崎市武庫の荘1", {QStringLiteral("6610035 兵庫県尼崎市武庫之荘")}, 10},
        {u"千葉県鎌ヶ谷市右京塚　東3丁目", {QStringLiteral("2730102 千葉県鎌ケ谷市右京塚")}, 10},
        {u"金沢市三小牛町ヘ5", {QStringLiteral("9218046 石川県金沢市三小牛町ヘ")}, 8},
        // Two prefectures have a 府中市; the prefecture chooses.
        {u"府中市府中町", {QStringLiteral("7260005 広島県府中市府中町")}, 6},
        {u"広島県府中市府中町", {QStringLiteral("7260005 広島県府中市府中町")}, 9},
        {u"東京都府中市府中町", {}, 0},
        {u"大阪府大阪市", {}, 0},
        // 大字 before the town, which the data leaves out.
        {u"石川県金沢市大字三小牛町ヘ1", {QStringLiteral("9218046 石川県金沢市三小牛町ヘ")}, 13},
        {u"金沢市字大桑町2", {QStringLiteral("9218046 石川県金沢市大桑町")}, 7},
        {u"", {}, 0},
    };
    for (const Case& c : cases) {
        const AddressMatch m = table.FindByAddress(QString::fromUtf16(c.address));
        EXPECT_EQ(Lines(m.candidates), c.lines) << QString::fromUtf16(c.address).toStdString();
        EXPECT_EQ(m.length, c.length) << QString::fromUtf16(c.address).toStdString();
    }
}

TEST(PostcodeTable, EmptyTableAnswersNothing) {
    const PostcodeTable table;
    EXPECT_TRUE(table.Empty());
    EXPECT_TRUE(table.Find(u"1000001").empty());
    EXPECT_TRUE(table.FindByAddress(u"東京都千代田区千代田").candidates.empty());
    EXPECT_EQ(table.TownEnd(u"1000001", u"東京都千代田区千代田"), -1);
}

TEST(PostcodeTable, StoredFormReadsBackAndRefusesAnyDamage) {
    const PostcodeTable table = SkkTable();
    const QByteArray bytes = table.ToBytes();
    PostcodeTable back;
    ASSERT_TRUE(back.FromBytes(bytes));
    EXPECT_EQ(back.ToBytes(), bytes);
    EXPECT_EQ(Lines(back.Find(u"9218046")), Lines(table.Find(u"9218046")));
    EXPECT_EQ(back.DataDate(), QDate(2022, 5, 4));
    // A byte changed anywhere, a byte missing, a byte more: refused, and the table stays empty.
    for (qsizetype at : {qsizetype(0), qsizetype(9), bytes.size() / 2, bytes.size() - 1}) {
        QByteArray bad = bytes;
        bad[at] = char(bad[at] ^ 0x20);
        PostcodeTable t;
        EXPECT_FALSE(t.FromBytes(bad)) << at;
        EXPECT_TRUE(t.Empty());
    }
    PostcodeTable t;
    EXPECT_FALSE(t.FromBytes(bytes.left(bytes.size() - 1)));
    EXPECT_FALSE(t.FromBytes(bytes + 'x'));
    EXPECT_FALSE(t.FromBytes(QByteArray()));
}

// The stored form with a field changed and its checksum made to fit again, as a copy written by
// another build (or by hand) might be: each field is checked, not only the checksum.
QByteArray Resealed(QByteArray bytes, qsizetype at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    uint64_t h = 14695981039346656037ull;  // FNV-1a over everything before the checksum
    for (qsizetype i = 0; i < bytes.size() - 8; ++i) {
        h ^= uint8_t(bytes[i]);
        h *= 1099511628211ull;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &h, sizeof h);
    return bytes;
}

TEST(PostcodeTable, StoredFormWithAFittingChecksumIsStillChecked) {
    const QByteArray bytes = SkkTable().ToBytes();
    // Header: magic 8, version 4, date 8, four counts 8 each, longest key 4; then the records
    // of 16 bytes (code, text offset, four lengths).
    constexpr qsizetype kRecords = 8 + 4 + 8 + 4 * 8 + 4;
    PostcodeTable t;
    ASSERT_TRUE(t.FromBytes(Resealed(bytes, kRecords, 1000000)));    // the first code as it is
    EXPECT_FALSE(t.FromBytes(Resealed(bytes, kRecords, 99999999)));  // no postcode
    EXPECT_FALSE(t.FromBytes(Resealed(bytes, kRecords + 16, 0)));    // out of order
    EXPECT_FALSE(t.FromBytes(Resealed(bytes, kRecords + 4, 0xfffffff0u)));  // text elsewhere
    EXPECT_FALSE(t.FromBytes(Resealed(bytes, 8, 2)));                       // another version
}

struct PostcodeFolder : ::testing::Test {
    QTemporaryDir dir;
    PostcodeLocations where;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("skk"));
        where.skkTowns = dir.filePath(QStringLiteral("skk/SKK-JISYO.zipcode"));
        where.skkOffices = dir.filePath(QStringLiteral("skk/SKK-JISYO.office.zipcode"));
        where.dataFolder = dir.filePath(QStringLiteral("data"));
        Write(where.skkTowns, Bytes(Fixture("SKK-JISYO.zipcode")));
        Write(where.skkOffices, Bytes(Fixture("SKK-JISYO.office.zipcode")));
    }
    QString Cache(const QString& name) const { return QDir(where.dataFolder).filePath(name); }
};

// The window's way: the copy is written after the table is handed out, whole, the same bytes
// as before returning; the next open waits for it and answers from it.
TEST_F(PostcodeFolder, ACopyWrittenAfterTheAnswerIsWholeAndUsedNextTime) {
    const PostcodeData first = OpenPostcodeTable(where, CopyWriting::InBackground);
    ASSERT_EQ(Lines(first.table->Find(u"9218046")).size(), 3);
    // The same size and time but another postcode, while the copy may still be being written:
    // the next open takes the copy, so it answers as before.
    QByteArray changed = Bytes(where.skkTowns);
    changed[changed.indexOf("1000001") + 6] = '9';
    const QDateTime time = QFileInfo(where.skkTowns).lastModified();
    Write(where.skkTowns, changed);
    SetModified(where.skkTowns, time);
    EXPECT_EQ(OpenPostcodeTable(where).table->Find(u"1000001").size(), size_t(1));
    const QByteArray copy = Bytes(Cache(SkkCacheName()));
    // Nothing but the copy is left in the folder (no half-written file).
    EXPECT_EQ(QDir(where.dataFolder).entryList(QDir::Files), QStringList{SkkCacheName()});
    // A copy written before returning, from the same files, is the same.
    Write(where.skkTowns, Bytes(Fixture("SKK-JISYO.zipcode")));
    SetModified(where.skkTowns, time);
    QFile::remove(Cache(SkkCacheName()));
    OpenPostcodeTable(where);
    EXPECT_EQ(Bytes(Cache(SkkCacheName())), copy);
}

TEST_F(PostcodeFolder, WithoutAnyDataTheTableIsEmptyAndSaysSo) {
    QFile::remove(where.skkTowns);
    QFile::remove(where.skkOffices);
    const PostcodeData data = OpenPostcodeTable(where);
    EXPECT_TRUE(data.table->Empty());
    EXPECT_EQ(
        data.message,
        QStringLiteral(
            "郵便番号データがありません。\n"
            "skkdic-extra パッケージを入れるか、日本郵便の郵便番号データを読み込んでください。"));
}

TEST_F(PostcodeFolder, SkkFilesAreReadOnceThenFromTheirCopy) {
    const PostcodeData first = OpenPostcodeTable(where);
    ASSERT_FALSE(first.table->Empty());
    EXPECT_TRUE(first.message.isEmpty());
    EXPECT_EQ(first.table->DataDate(), QDate(2022, 5, 4));
    ASSERT_TRUE(QFileInfo::exists(Cache(SkkCacheName())));

    // The same size and time but another postcode: the copy answers, so it was used.
    QByteArray changed = Bytes(where.skkTowns);
    const qsizetype at = changed.indexOf("1000001");
    changed[at + 6] = '9';
    const QDateTime time = QFileInfo(where.skkTowns).lastModified();
    Write(where.skkTowns, changed);
    SetModified(where.skkTowns, time);
    EXPECT_EQ(OpenPostcodeTable(where).table->Find(u"1000001").size(), size_t(1));

    // A newer source file makes the copy anew.
    SetModified(where.skkTowns, time.addSecs(60));
    const PostcodeData again = OpenPostcodeTable(where);
    EXPECT_TRUE(again.table->Find(u"1000001").empty());
    EXPECT_EQ(again.table->Find(u"1000009").size(), size_t(1));
}

TEST_F(PostcodeFolder, ADamagedCopyIsMadeAgain) {
    ASSERT_FALSE(OpenPostcodeTable(where).table->Empty());
    const QByteArray good = Bytes(Cache(SkkCacheName()));
    for (const QByteArray& bad :
         {good.left(good.size() / 2), QByteArray(), QByteArray("\xff\xff\xff\xff"), [&] {
              QByteArray b = good;
              b[b.size() - 100] = char(b[b.size() - 100] ^ 1);
              return b;
          }()}) {
        Write(Cache(SkkCacheName()), bad);
        const PostcodeData data = OpenPostcodeTable(where);
        EXPECT_EQ(Lines(data.table->Find(u"9218046")).size(), 3);
        EXPECT_TRUE(data.message.isEmpty());
        EXPECT_EQ(Bytes(Cache(SkkCacheName())), good);
    }
}

TEST_F(PostcodeFolder, JapanPostFilesLoadedReplaceTheSkkData) {
    const QString towns = dir.filePath(QStringLiteral("KEN_ALL.CSV"));
    const QString offices = dir.filePath(QStringLiteral("JIGYOSYO.CSV"));
    Write(towns, Bytes(Fixture("KEN_ALL.CSV")));
    Write(offices, Bytes(Fixture("JIGYOSYO.CSV")));
    SetModified(offices, QDateTime(QDate(2024, 11, 29), QTime(9, 0)));
    const PostcodeImport r = ImportJapanPostFiles({towns, offices}, where);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("10 件の郵便番号を読み込みました")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(
        QStringLiteral("KEN_ALL.CSV の 1 行を読み飛ばしました (最初は 4 行目)")));

    PostcodeData data = OpenPostcodeTable(where);
    EXPECT_EQ(data.source, QStringLiteral("日本郵便の郵便番号データ"));
    EXPECT_EQ(Lines(data.table->Find(u"0050840")),
              QStringList(QStringLiteral("0050840 北海道札幌市南区藤野")));
    EXPECT_TRUE(data.table->Find(u"9218046").empty());  // only in the SKK data
    EXPECT_GE(data.table->DataDate(), QDate(2024, 11, 29));

    // A damaged copy is made again from the files while they are there...
    Write(Cache(ImportedCacheName()), QByteArray("damaged"));
    data = OpenPostcodeTable(where);
    EXPECT_EQ(data.source, QStringLiteral("日本郵便の郵便番号データ"));
    EXPECT_EQ(data.table->Find(u"1008792").size(), size_t(1));
    // ...and without them the SKK data serves, with a word about the loss.
    Write(Cache(ImportedCacheName()), QByteArray("damaged"));
    QFile::remove(towns);
    data = OpenPostcodeTable(where);
    EXPECT_EQ(data.source, QStringLiteral("skkdic-extra の郵便番号辞書"));
    EXPECT_EQ(data.table->Find(u"9218046").size(), size_t(3));
    EXPECT_TRUE(
        data.message.startsWith(QStringLiteral("読み込んだ郵便番号データの控えが壊れている")));
}

TEST_F(PostcodeFolder, AFileThatIsNoPostcodeDataLoadsNothing) {
    const QString other = dir.filePath(QStringLiteral("other.csv"));
    Write(other, QByteArray("name,address\r\n山田,東京\r\n"));
    const PostcodeImport r = ImportJapanPostFiles({other}, where);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              QStringLiteral("other.csv を読めません: 日本郵便の郵便番号データの形ではありません"));
    EXPECT_FALSE(QFileInfo::exists(Cache(ImportedCacheName())));
}

TEST_F(PostcodeFolder, BusinessesAloneWouldLoseTheTownsAndAreRefused) {
    const PostcodeImport r = ImportJapanPostFiles({Fixture("JIGYOSYO.CSV")}, where);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("町域の郵便番号データ (utf_ken_all.csv または KEN_ALL.CSV) "
                                        "も一緒に読み込んでください。"));
    EXPECT_FALSE(QFileInfo::exists(Cache(ImportedCacheName())));
    EXPECT_EQ(OpenPostcodeTable(where).table->Find(u"9218046").size(), size_t(3));
}

}  // namespace
}  // namespace yorimaru
