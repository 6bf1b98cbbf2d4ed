// The postcode check of a mailing's records, over the skkdic-extra fixture's towns.
#include "lists/postcodeproblems.h"
#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "postcode/postcodefiles.h"
#include "postcode/postcodetable.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace yorimaru {
namespace {

PostcodeTable FixtureTable() {
    const auto read = [](const char* name, bool offices) {
        QFile f(QDir(QStringLiteral(YORIMARU_FIXTURES "/postcode")).filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return ReadSkkZipcode(f.readAll(), offices);
    };
    PostcodeReading towns = read("SKK-JISYO.zipcode", false);
    for (PostcodeRecordIn& r : read("SKK-JISYO.office.zipcode", true).records)
        towns.records.push_back(std::move(r));
    return PostcodeTable(std::move(towns.records), towns.date);
}

// 郵便番号, 住所1, 住所2, 氏名 with CR LF; record 4 spans two lines (a quoted line break).
const char16_t kList[] =
    u"郵便番号,住所1,住所2,氏名\r\n"
    u"100-0013,東京都千代田区,霞が関1-3-2,山田\r\n"           // 1 fits: 住所1 + 住所2
    u"100-001,東京都千代田区霞が関1,,佐藤\r\n"                // 2 malformed
    u"999-9999,東京都千代田区霞が関1,,鈴木\r\n"               // 3 unknown
    u"183-0022,広島県府中市府中町1,\"南棟\r\n2階\",高橋\r\n"  // 4 mismatch
    u",東京都千代田区霞が関1,,田中\r\n"                       // 5 no postcode: not checked
    u"７２６－０００５,府中市府中町2,,伊藤\r\n"               // 6 fits, full width, no prefecture
    u"1008792,東京都千代田区大手町2-3-1,,渡辺\r\n"            // 7 fits: a business
    u"1000013,東京都港区芝公園4,,中村\r\n";                   // 8 mismatch

struct Checked {
    AddressList list;
    ItemMapping mapping;
    ItemRoles roles{ItemRole::Postcode, ItemRole::Address1, ItemRole::Address2, ItemRole::Name};
    Checked() {
        const ListReadResult r = ReadAddressList(QString::fromUtf16(kList).toUtf8(), {});
        EXPECT_TRUE(r.ok());
        list = r.list;
        mapping = DefaultMapping(list.columnCount);
    }
    MergePlan Plan(std::vector<int> excluded = {}) const {
        MergeOptions o;
        o.mapping = mapping;
        o.excluded = std::move(excluded);
        return PlanMerge(list, o, 12);
    }
};

TEST(PostcodeProblems, TheRecordsOfTheRunWhoseCodeIsMalformedUnknownOrNotTheirAddresss) {
    const Checked c;
    const PostcodeTable table = FixtureTable();
    const PostcodeProblems found =
        FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, &table);
    EXPECT_EQ(found.state, PostcodeProblems::State::Checked);
    EXPECT_EQ(found.found, 4);
    const struct {
        int r, record;
        const char16_t* postcode;
        PostcodeVerdict verdict;
        const char16_t* why;
    } expected[] = {
        {1, 1, u"100-001", PostcodeVerdict::Malformed, u"郵便番号が7桁の数字ではありません"},
        {2, 2, u"999-9999", PostcodeVerdict::Unknown, u"郵便番号 999-9999 はデータにありません"},
        {3, 3, u"183-0022", PostcodeVerdict::Mismatch,
         u"住所が郵便番号 183-0022 の町名 (東京都府中市宮西町) で始まっていません"},
        {7, 7, u"1000013", PostcodeVerdict::Mismatch,
         u"住所が郵便番号 100-0013 の町名 (東京都千代田区霞が関) で始まっていません"},
    };
    ASSERT_EQ(found.listed.size(), std::size(expected));
    for (size_t n = 0; n < std::size(expected); ++n) {
        SCOPED_TRACE(n);
        const PostcodeProblem& p = found.listed[n];
        EXPECT_EQ(p.r, expected[n].r);
        EXPECT_EQ(p.record, expected[n].record);
        EXPECT_EQ(p.postcode, QString::fromUtf16(expected[n].postcode));
        EXPECT_EQ(p.check.verdict, expected[n].verdict);
        EXPECT_EQ(p.check.why, QString::fromUtf16(expected[n].why));
    }
    // The last record is on line 10 of the file, after the two-line field.
    EXPECT_EQ(c.list.Records()[size_t(found.listed[3].record)].line, 10);
}

// Only the records of the run, in its order, and at most the limit; the count is of them all.
TEST(PostcodeProblems, TheRunsRecordsUpToTheLimit) {
    const Checked c;
    const PostcodeTable table = FixtureTable();
    const MergePlan plan = c.Plan({2, 8});
    PostcodeProblems found = FindPostcodeProblems(c.list, plan, c.mapping, c.roles, &table);
    ASSERT_EQ(found.listed.size(), 2u);
    EXPECT_EQ(found.listed[0].record, 2);
    EXPECT_EQ(found.listed[0].r, 1);  // the run's second record: record 2 is left out
    EXPECT_EQ(found.listed[1].record, 3);
    found = FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, &table, 1);
    EXPECT_EQ(found.found, 4);
    ASSERT_EQ(found.listed.size(), 1u);
    EXPECT_EQ(found.listed[0].record, 1);
}

// The 住所 items' columns in their roles' order, whatever the items' order; the postcode from
// the first 郵便番号 item that takes a column.
TEST(PostcodeProblems, TheAddressIsThe住所ItemsInTheirOrder) {
    Checked c;
    const PostcodeTable table = FixtureTable();
    // Item 0 住所2 (column 3), item 1 a 郵便番号 without a column, item 2 郵便番号 (column 1),
    // item 3 住所1 (column 2).
    c.roles = {ItemRole::Address2, ItemRole::Postcode, ItemRole::Postcode, ItemRole::Address1};
    c.mapping.columns = {{{2}, {}, {0}, {1}}};
    const PostcodeProblems found =
        FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, &table);
    EXPECT_EQ(found.found, 4);
    ASSERT_FALSE(found.listed.empty());
    EXPECT_EQ(found.listed[0].record, 1);
}

TEST(PostcodeProblems, NothingIsCheckedWithoutDataOrAPostcodeColumn) {
    Checked c;
    const PostcodeTable table = FixtureTable();
    const PostcodeTable empty;
    EXPECT_EQ(FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, nullptr).state,
              PostcodeProblems::State::NoData);
    EXPECT_EQ(FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, &empty).state,
              PostcodeProblems::State::NoData);
    c.mapping.columns[0].clear();
    PostcodeProblems found = FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, &table);
    EXPECT_EQ(found.state, PostcodeProblems::State::NoPostcode);
    EXPECT_TRUE(found.listed.empty());
    // Nothing to check is told without a table: the table is needed only for a check.
    EXPECT_FALSE(ChecksPostcodes(c.mapping, c.roles));
    EXPECT_EQ(FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, nullptr).state,
              PostcodeProblems::State::NoPostcode);
    c.mapping = DefaultMapping(c.list.columnCount);
    EXPECT_TRUE(ChecksPostcodes(c.mapping, c.roles));
    c.roles = {};
    found = FindPostcodeProblems(c.list, c.Plan(), c.mapping, c.roles, &table);
    EXPECT_EQ(found.state, PostcodeProblems::State::NoPostcode);
    EXPECT_FALSE(ChecksPostcodes(c.mapping, c.roles));
}

}  // namespace
}  // namespace yorimaru
