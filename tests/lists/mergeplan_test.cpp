#include "lists/mergeplan.h"

#include "lists/addresslist.h"

#include <gtest/gtest.h>

#include <string>

using namespace yorimaru;

namespace {

// A list of n records "名前k,住所k" (k from 1), with a heading row.
AddressList Numbered(int n) {
    QByteArray csv = "name,address\r\n";
    for (int k = 1; k <= n; ++k) csv += QStringLiteral("名前%1,住所%1\r\n").arg(k).toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    EXPECT_TRUE(r.ok());
    return r.list;
}

MergeOptions Options(int start, int from = 1, int to = 0) {
    MergeOptions o;
    o.mapping = DefaultMapping(2);
    o.startPosition = start;
    o.from = from;
    o.to = to;
    return o;
}

TEST(MergePlan, StartPositionFiveOfTwelveWithThirtyRecords) {
    const AddressList list = Numbered(30);
    const MergePlan plan = PlanMerge(list, Options(5), 12);
    EXPECT_EQ(plan.RecordCount(), 30);
    EXPECT_EQ(plan.SheetCount(), 3);
    // Positions 1 to 4 of the first sheet are used already.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(plan.RecordAt(0, p), -1) << p;
    EXPECT_EQ(plan.RecordAt(0, 4), 0);   // record 1 at position 5
    EXPECT_EQ(plan.RecordAt(0, 11), 7);  // record 8 fills the first sheet
    EXPECT_EQ(plan.RecordAt(1, 0), 8);   // record 9 opens the second
    EXPECT_EQ(plan.RecordAt(2, 9), 29);  // record 30 at position 10 of the third
    EXPECT_EQ(plan.RecordAt(2, 10), -1);
    EXPECT_EQ(plan.RecordAt(3, 0), -1);
    EXPECT_EQ(plan.SheetOf(29), 2);
    EXPECT_EQ(plan.PositionOf(29), 9);
}

struct CountCase {
    const char* name;  // the test's name: what the case shows
    int records;
    int labelCount;
    int start;
    int sheets;
};

class SheetCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(SheetCounts, CeilingOfRecordsAndStart) {
    const CountCase& c = GetParam();
    EXPECT_EQ(PlanMerge(Numbered(c.records), Options(c.start), c.labelCount).SheetCount(),
              c.sheets);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SheetCounts,
    ::testing::Values(CountCase{"NoRecordsNoSheet", 0, 12, 1, 0},
                      CountCase{"OneRecordOneSheet", 1, 12, 1, 1},
                      CountCase{"AFullSheet", 12, 12, 1, 1},
                      CountCase{"OneRecordOverAFullSheet", 13, 12, 1, 2},
                      CountCase{"AFullSheetsWorthFromPosition2", 12, 12, 2, 2},
                      CountCase{"OneRecordAtTheLastPosition", 1, 12, 12, 1},
                      CountCase{"TwoRecordsFromTheLastPosition", 2, 12, 12, 2},
                      CountCase{"ThreeOnATwoLabelSheet", 3, 2, 1, 2},
                      CountCase{"ThreeOnATwoLabelSheetFromPosition2", 3, 2, 2, 2},
                      // a start beyond the sheet is its last position
                      CountCase{"AStartBeyondTheSheetIsItsLast", 2, 12, 40, 2},
                      // a start before the sheet is its first position
                      CountCase{"AStartOf0IsTheFirst", 1, 12, 0, 1}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(MergePlan, RangeAndEmptyRecordsArePassedOver) {
    ListReadResult r =
        ReadAddressList(QByteArray("a,b,c\r\n1,x,\r\n,,keep\r\n3,,\r\n,,\r\n5,y,\r\n"), {});
    ASSERT_TRUE(r.ok());
    MergeOptions o;
    o.mapping.columns[0] = {0};
    o.mapping.columns[1] = {1};
    // Record 2 holds a value only in column 3, which no item takes; record 4 is empty.
    MergePlan plan = PlanMerge(r.list, o, 12);
    EXPECT_EQ(plan.Records(), (std::vector<int>{0, 2, 4}));
    o.from = 3;
    o.to = 4;
    plan = PlanMerge(r.list, o, 12);
    EXPECT_EQ(plan.Records(), (std::vector<int>{2}));
    o.from = 4;
    o.to = 2;
    EXPECT_EQ(PlanMerge(r.list, o, 12).SheetCount(), 0);
    o.from = -5;
    o.to = 99;
    EXPECT_EQ(PlanMerge(r.list, o, 12).RecordCount(), 3);
}

TEST(MergePlan, SheetTextsTakeRecordsAndTheDesignsOwnLabels) {
    ListReadResult r = ReadAddressList(
        QStringLiteral(
            "氏名,住所\n山田 太郎,\"東京都千代田区千代田1-1, ①号棟 𠮷野ビル%1\"\n鈴木,大阪\n")
            .arg(QString(70, u'x'))
            .toUtf8(),
        {});
    ASSERT_TRUE(r.ok());
    LabelTextArray design;
    for (int p = 0; p < kLabelMax; ++p) {
        design[size_t(p)].ItemText[2] = PadItemText(QStringLiteral("様"));
        design[size_t(p)].ItemText[3] = PadItemText(QStringLiteral("差出人 %1").arg(p));
    }
    ItemMapping m;
    m.columns[0] = {0};
    m.columns[1] = {1};
    m.columns[3] = {1};  // a column may go to two items
    MergeOptions o;
    o.mapping = m;
    o.startPosition = 2;
    const MergePlan plan = PlanMerge(r.list, o, 2);
    ASSERT_EQ(plan.SheetCount(), 2);

    const std::vector<ItemTexts> first = MergedSheetTexts(r.list, plan, m, {}, design, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], ItemTexts{});  // before the start: blank, not even the fixed 様
    EXPECT_EQ(first[1][0], u"山田 太郎"_qs);
    // The whole value, commas and characters beyond a label file's reach included.
    const QString address = u"東京都千代田区千代田1-1, ①号棟 𠮷野ビル"_qs + QString(70, u'x');
    EXPECT_EQ(first[1][1], address);
    EXPECT_EQ(first[1][2], u"様"_qs);
    EXPECT_EQ(first[1][3], address);
    EXPECT_EQ(first[1][4], QString());

    const std::vector<ItemTexts> second = MergedSheetTexts(r.list, plan, m, {}, design, 1);
    EXPECT_EQ(second[0][0], u"鈴木"_qs);
    EXPECT_EQ(second[0][2], u"様"_qs);  // the design of position 1
    EXPECT_EQ(second[1], ItemTexts{});  // after the last record
}

TEST(MergePlan, EmptyValuePrintsNothingRatherThanTheDesign) {
    ListReadResult r = ReadAddressList(QByteArray("a,b\nx,\n"), {});
    LabelTextArray design;
    design[0].ItemText[1] = PadItemText(QStringLiteral("design"));
    const ItemMapping m = DefaultMapping(2);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
    EXPECT_EQ(MergedSheetTexts(r.list, plan, m, {}, design, 0)[0][1], QString());
}

TEST(ItemMapping, WrittenFormAndItsReading) {
    EXPECT_EQ(MappingText(DefaultMapping(3)), u"1,2,3,0,0,0,0,0,0,0"_qs);
    EXPECT_EQ(ParseMapping(u"1,2,3,0,0,0,0,0,0,0"_qs), DefaultMapping(3));
    ItemMapping m = DefaultMapping(0);
    m.columns[0] = {4};
    m.columns[1] = {0};
    EXPECT_EQ(ParseMapping(u" 5 , 1"_qs), m);
    EXPECT_FALSE(ParseMapping(u"1,x"_qs));
    EXPECT_FALSE(ParseMapping(u"1,-2"_qs));
    EXPECT_FALSE(ParseMapping(u"1,,2"_qs));
    EXPECT_FALSE(ParseMapping(u"1,2,3,4,5,6,7,8,9,10,11"_qs));
    EXPECT_EQ(ClampMapping(DefaultMapping(10), 2), DefaultMapping(2));
}

}  // namespace
