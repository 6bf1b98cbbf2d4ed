#include "lists/spreadsheet.h"

#include "lists/addresslist.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(YORIMARU_FIXTURES "/lists/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

struct SheetCase {
    const char* file;
    SpreadsheetKind kind;
};

const SheetCase kSheets[] = {{"list.xlsx", SpreadsheetKind::Xlsx},
                             {"list.ods", SpreadsheetKind::Ods}};

// Both files hold the same list, as a spreadsheet program shows it.
TEST(Spreadsheet, TheFirstSheetReadsAsTheProgramShowsIt) {
    for (const SheetCase& c : kSheets) {
        const SpreadsheetRead read = ReadSpreadsheet(Fixture(c.file), c.kind);
        ASSERT_TRUE(read.ok()) << c.file << read.error.toStdString();
        EXPECT_EQ(read.sheetNames, (QStringList{QStringLiteral("住所録"), QStringLiteral("メモ")}))
            << c.file;
        ASSERT_EQ(read.rows.size(), 4u) << c.file;
        EXPECT_EQ(read.rows[0], (QStringList{QStringLiteral("氏名"), QStringLiteral("郵便番号"),
                                             QStringLiteral("住所1"), QStringLiteral("会員番号")}))
            << c.file;
        // Rich text in runs, without its reading; a whole number without a decimal point.
        EXPECT_EQ(read.rows[1],
                  (QStringList{QStringLiteral("山田　太郎"), QStringLiteral("100-0001"),
                               QStringLiteral("東京都千代田区千代田1-1"), QStringLiteral("42")}))
            << c.file;
        EXPECT_TRUE(read.rows[2].isEmpty()) << c.file;  // the blank row
        // A postcode kept as a number in the format 000-0000 keeps its leading zero; the
        // repeated empty cells after the last one make no columns.
        EXPECT_EQ(
            read.rows[3],
            (QStringList{QStringLiteral("佐藤 花子"), QStringLiteral("060-0906"),
                         QStringLiteral("北海道札幌市北区\"北六条西\""), QStringLiteral("7.5")}))
            << c.file;

        const SpreadsheetRead second = ReadSpreadsheet(Fixture(c.file), c.kind, 1);
        ASSERT_TRUE(second.ok()) << c.file;
        EXPECT_EQ(second.sheet, 1);
        ASSERT_EQ(second.rows.size(), 1u) << c.file;
        EXPECT_EQ(second.rows[0], (QStringList{QString(), QStringLiteral("二枚目")})) << c.file;
    }
}

TEST(Spreadsheet, ADamagedFileIsRefusedWithAReason) {
    for (const SheetCase& c : kSheets) {
        const QByteArray whole = Fixture(c.file);
        for (const QByteArray& bytes :
             {whole.left(whole.size() / 2), QByteArray("PK\x03\x04junk"), QByteArray()}) {
            const SpreadsheetRead read = ReadSpreadsheet(bytes, c.kind);
            EXPECT_FALSE(read.ok()) << c.file;
            EXPECT_TRUE(read.rows.empty()) << c.file;
            EXPECT_EQ(read.error,
                      QStringLiteral("表計算ファイルが壊れているため、読み込むことができません"));
        }
    }
    // An .ods file handed over as .xlsx has none of a workbook's parts.
    EXPECT_FALSE(ReadSpreadsheet(Fixture("list.ods"), SpreadsheetKind::Xlsx).ok());
}

// A cell that names a shared string the file lacks, or whose reference names no column, is
// damage: the file is refused, not read with that cell's text left out.
TEST(Spreadsheet, ACellNoProgramWritesIsDamageNotABlank) {
    for (const char* file : {"missing_string.xlsx", "bad_reference.xlsx"}) {
        const SpreadsheetRead read = ReadSpreadsheet(Fixture(file), SpreadsheetKind::Xlsx);
        EXPECT_EQ(read.error,
                  QStringLiteral("表計算ファイルが壊れているため、読み込むことができません"))
            << file;
        EXPECT_TRUE(read.rows.empty()) << file;
    }
}

TEST(Spreadsheet, RowsBecomeAListTheReaderTakes) {
    const SpreadsheetRead read = ReadSpreadsheet(Fixture("list.xlsx"), SpreadsheetKind::Xlsx);
    const ListReadResult list = ReadAddressList(RowsAsCsv(read.rows), {});
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.list.RecordCount(), 2);
    EXPECT_EQ(list.list.Value(0, 0), QStringLiteral("山田　太郎"));
    EXPECT_EQ(list.list.Value(1, 2), QStringLiteral("北海道札幌市北区\"北六条西\""));
    EXPECT_EQ(list.list.ColumnName(1), QStringLiteral("郵便番号"));
}

TEST(Spreadsheet, KindsAreToldFromTheName) {
    EXPECT_EQ(SpreadsheetKindOf(QStringLiteral("a.XLSX")), SpreadsheetKind::Xlsx);
    EXPECT_EQ(SpreadsheetKindOf(QStringLiteral("a.ods")), SpreadsheetKind::Ods);
    EXPECT_EQ(SpreadsheetKindOf(QStringLiteral("a.csv")), SpreadsheetKind::None);
}

}  // namespace
