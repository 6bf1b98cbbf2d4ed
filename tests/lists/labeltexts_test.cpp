/*
 * Checks how one record of an address list becomes the texts printed on a label, and which records
 * get printed at all. Most tests read a small CSV text through ListOf, derive an item mapping, a
 * record choice or label rules from its headings, and compare what RecordTexts or PlanMerge gives
 * with the expected result. The rest check mapping syntax, marking values and postcode forms
 * directly, and read spreadsheet files through the same reader as CSV lists. Items and columns
 * count from 0 in code but from 1 in the written mapping, where 0 keeps the label's own text and
 * "-" prints nothing.
 */
#include "lists/addresslist.h"
#include "lists/mergeplan.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

using namespace yorimaru;

namespace {

// The roles of the design of these tests: items 1 to 7.
ItemRoles TestRoles() {
    ItemRoles roles{};
    roles[0] = ItemRole::Postcode;
    roles[1] = ItemRole::Address1;
    roles[2] = ItemRole::Address2;
    roles[3] = ItemRole::Company;
    roles[4] = ItemRole::Department;
    roles[5] = ItemRole::Name;
    roles[6] = ItemRole::JointName;
    return roles;
}

// The default options take the first row as headings, so record 0 is the second line of csv.
// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value: after a
// failed read the caller still goes on, with whatever list came back.
AddressList ListOf(const QString& csv) {
    ListReadResult r = ReadAddressList(csv.toUtf8(), {});
    EXPECT_TRUE(r.ok());
    return r.list;
}

// Ten columns, so each row under them needs nine commas for its last field to fall under 敬称. The
// closing line end lets a record be appended directly.
const QString kHeadings =
    QStringLiteral("郵便番号,住所1,番地,会社名,部署,姓,名,連名1,連名2,敬称\r\n");

struct RecordCase {
    const char* name;     // the test's name: what the case shows
    const char16_t* row;  // one record of the list under kHeadings
    // The texts of items 1, 4, 5, 6 and 7 as printed.
    const char16_t* postcode;
    // At most one of company, department and name carries an honorific: the name if there is one,
    // else the department, else the company. The addresses, items 2 and 3, are not compared in
    // this table.
    const char16_t* company;
    const char16_t* department;
    const char16_t* fullName;
    const char16_t* joint;
};

const RecordCase kRecords[] = {
    {"APersonTakesTheDesignsHonorificAndJointNamesTheirsEach",
     u"1000001,東京都千代田区,千代田1-1,,,山田,太郎,花子,一郎,", u"100-0001", u"", u"",
     u"山田　太郎　様", u"花子　様、一郎　様"},
    {"ACompanyOnlyTakesOnchu", u"5300001,大阪市北区,,山田商事,,,,,,", u"530-0001",
     u"山田商事　御中", u"", u"", u""},
    {"ACompanyAndDepartmentTakeOnchuAfterTheDepartment",
     u"530-0001,大阪市北区,,山田商事,営業部,,,,,", u"530-0001", u"山田商事", u"営業部　御中", u"",
     u""},
    {"APersonAtACompanyTakesSamaAndNoOnchu", u"1000001,東京都,,山田商事,営業部,山田,太郎,,,",
     u"100-0001", u"山田商事", u"営業部", u"山田　太郎　様", u""},
    {"ANameEndingInAnHonorificTakesNoSecond", u"1000001,東京都,,,,田中,一郎様,,,", u"100-0001", u"",
     u"", u"田中　一郎様", u""},
    {"AnHonorificColumnGivesTheRecordsOwn", u"１００－０００１,東京都,,,,鈴木,次郎,三郎,,先生",
     u"100-0001", u"", u"", u"鈴木　次郎　先生", u"三郎　先生"},
    {"ASixDigitPostcodeTakesBackItsZero", u"600906,札幌市北区,北六条西,,,佐藤,花子,,,", u"060-0906",
     u"", u"", u"佐藤　花子　様", u""},
    {"AFamilyNameAloneIsTheName", u"1000001,東京都,,,,山田,,,,", u"100-0001", u"", u"", u"山田　様",
     u""},
};

class RecordTextsTable : public ::testing::TestWithParam<RecordCase> {};

// Takes the steps of a list run in order: headings, mapping, rules, texts. The mapping must come
// before the rules, because the postcode check needs to know which column feeds item 0.
TEST_P(RecordTextsTable, TextsOnTheLabel) {
    const RecordCase& c = GetParam();
    // A seven-digit postcode beside the case's, so that six digits lost their zero.
    const AddressList list = ListOf(kHeadings + QString::fromUtf16(c.row) +
                                    QStringLiteral("\r\n1500001,渋谷区,,,,,,,,\r\n"));
    const QStringList headings = HeadingsOf(list);
    ItemMapping mapping;
    mapping = MappingFromHeadings(headings, TestRoles());
    LabelRules rules;
    rules.roles = TestRoles();
    // An empty 敬称 field falls back to the rules' honorific, which is 様 here as the default is left
    // unchanged. A filled one wins for the name and the joint names alike, as 先生 does for 鈴木 and
    // 三郎.
    rules.honorificColumn = HonorificColumnOf(headings);
    // Whether zeros were lost is judged over the whole column, not by the one record: 600906
    // becomes 060-0906 only because 1500001 stands beside it.
    rules.restorePostcodeZero = PostcodesLostZero(list, mapping.FirstColumn(0));
    // Without a design there is no label text to take a 〒 from, so the postcodes are expected
    // without the mark.
    const ItemTexts t = RecordTexts(list, 0, mapping, rules, nullptr);
    EXPECT_EQ(t[0], QString::fromUtf16(c.postcode));
    EXPECT_EQ(t[3], QString::fromUtf16(c.company));
    EXPECT_EQ(t[4], QString::fromUtf16(c.department));
    EXPECT_EQ(t[5], QString::fromUtf16(c.fullName));
    EXPECT_EQ(t[6], QString::fromUtf16(c.joint));
}

INSTANTIATE_TEST_SUITE_P(Table, RecordTextsTable, ::testing::ValuesIn(kRecords),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, which is why the cases are named
                             // in one run of words.
                             return std::string(info.param.name);
                         });

TEST(RecordTexts, AddressPartsJoinDirectlyAndTheDesignsOwnTextsStay) {
    const AddressList list =
        ListOf(kHeadings + QStringLiteral("1000001,東京都千代田区,千代田1-1,,,山田,太郎,,,\r\n"));
    ItemRoles roles = TestRoles();
    roles[2] = ItemRole::None;  // no item for 番地: it joins 住所1
    ItemMapping mapping;
    mapping = MappingFromHeadings(HeadingsOf(list), roles);
    // 番地, column 3, joins 住所1 as 2+3. Item 3 has no role and so gets 0 rather than "-", which is
    // what keeps the sender's address on the label below.
    EXPECT_EQ(MappingText(mapping), QStringLiteral("1,2+3,0,4,5,6+7,8+9,0,0,0"));
    LabelText design;
    design.ItemText[0] = PadItemText(QStringLiteral("〒"));
    design.ItemText[2] = PadItemText(QStringLiteral("差出人の住所"));
    LabelRules rules;
    rules.roles = roles;
    rules.honorific = Honorific::Dono;
    const ItemTexts t = RecordTexts(list, 0, mapping, rules, &design);
    EXPECT_EQ(t[0], QStringLiteral("〒100-0001"));  // the design's text starts with 〒
    EXPECT_EQ(t[1], QStringLiteral("東京都千代田区千代田1-1"));
    EXPECT_EQ(t[2], QStringLiteral("差出人の住所"));
    EXPECT_EQ(t[5], QStringLiteral("山田　太郎　殿"));
    // No roles: the columns join directly and no honorific is added.
    rules.roles = {};
    // The mapping is unchanged, so 6+7 still joins both name columns, but without the Name role
    // there is no full-width blank between them. The postcode likewise stays as the list has it,
    // without hyphen or 〒, although the design's text still starts with the mark.
    const ItemTexts plain = RecordTexts(list, 0, mapping, rules, &design);
    EXPECT_EQ(plain[5], QStringLiteral("山田太郎"));
    EXPECT_EQ(plain[0], QStringLiteral("1000001"));
}

// A list run over a design whose label holds a typed address (a sample's): an item of the
// addressee without a column prints nothing, one left at the label's text (0) keeps it.
TEST(RecordTexts, ABlankItemPrintsNothingOfTheLabel) {
    const AddressList list =
        ListOf(u"氏名,郵便番号,住所1\r\n鈴木　一郎,1000001,東京都千代田区\r\n"_qs);
    ItemRoles roles{};
    roles[0] = ItemRole::Postcode;
    roles[1] = ItemRole::Address1;
    roles[2] = ItemRole::Address3;
    roles[3] = ItemRole::Name;
    roles[4] = ItemRole::JointName;
    roles[5] = ItemRole::Sender;
    LabelText design;
    design.ItemText[0] = PadItemText(u"〒"_qs);
    design.ItemText[2] = PadItemText(u"郵便ビル503号"_qs);
    design.ItemText[3] = PadItemText(u"日本　太郎"_qs);
    design.ItemText[4] = PadItemText(u"花子　様"_qs);
    design.ItemText[5] = PadItemText(u"差出人の住所"_qs);
    LabelRules rules;
    rules.roles = roles;
    const ItemMapping mapping = MappingFromHeadings(HeadingsOf(list), roles);
    // Address3 and JointName belong to the addressee and find no heading, so they get "-". The
    // sender item gets 0, since its text is not the addressee's.
    EXPECT_EQ(MappingText(mapping), u"2,3,-,1,-,0,0,0,0,0"_qs);
    const ItemTexts t = RecordTexts(list, 0, mapping, rules, &design);
    EXPECT_EQ(t[0], u"〒100-0001"_qs);
    EXPECT_EQ(t[1], u"東京都千代田区"_qs);
    EXPECT_EQ(t[2], QString());
    EXPECT_EQ(t[3], u"鈴木　一郎　様"_qs);
    EXPECT_EQ(t[4], QString());
    EXPECT_EQ(t[5], u"差出人の住所"_qs);
    // The same items at 0 keep the label's text.
    const ItemTexts kept = RecordTexts(list, 0, *ParseMapping(u"2,3,0,1,0"_qs), rules, &design);
    // Only the change from "-" to 0 makes the difference here: list, record, rules and design are
    // those of the texts above.
    EXPECT_EQ(kept[2], u"郵便ビル503号"_qs);
    EXPECT_EQ(kept[4], u"花子　様"_qs);
}

struct MappingCase {
    const char16_t* text;
    bool ok;
    const char16_t* written;  // MappingText of what was read
};

// Each accepted text is read and written back. The written form drops blanks, keeps the order of
// joined columns and fills up to ten items with 0.
TEST(ItemMapping, TheJoinSyntax) {
    const MappingCase cases[] = {
        {u"1,2+3,0", true, u"1,2+3,0,0,0,0,0,0,0,0"},
        {u"1,2,0", true, u"1,2,0,0,0,0,0,0,0,0"},  // the form of one column per item
        {u" 6 + 7 ,8+9+10", true, u"6+7,8+9+10,0,0,0,0,0,0,0,0"},
        {u"3+1", true, u"3+1,0,0,0,0,0,0,0,0,0"},  // in the order given
        {u"1+2+3+4+5+6+7+8", true, u"1+2+3+4+5+6+7+8,0,0,0,0,0,0,0,0,0"},
        {u"1+2+3+4+5+6+7+8+9", false, u""},  // more than an item joins
        {u"1+", false, u""},
        {u"+1", false, u""},
        {u"1+0", false, u""},  // 0 is none and joins nothing
        {u"1++2", false, u""},
        {u"1,2+x", false, u""},
        {u"1;2", false, u""},
        {u"1,-,0", true, u"1,-,0,0,0,0,0,0,0,0"},  // "-": the item prints nothing
        {u" - ,2", true, u"-,2,0,0,0,0,0,0,0,0"},
        {u"-+1", false, u""},
        {u"1+-", false, u""},
        {u"--", false, u""},
        {u"-1", false, u""},
    };
    for (const MappingCase& c : cases) {
        const std::optional<ItemMapping> m = ParseMapping(QString::fromUtf16(c.text));
        // A mismatch ends the test here. A text that is rightly refused passes this line with an
        // empty optional, so the check below must come before m is dereferenced.
        ASSERT_EQ(bool(m), c.ok) << QString::fromUtf16(c.text).toStdString();
        if (m) {
            EXPECT_EQ(MappingText(*m), QString::fromUtf16(c.written));
        }
    }
    // With four columns, 2+5 loses only its column 5 and stays 2, while 9 leaves its item with
    // nothing and becomes 0.
    ItemMapping joined = *ParseMapping(u"2+5,9"_qs);
    EXPECT_EQ(MappingText(ClampMapping(joined, 4)), u"2,0,0,0,0,0,0,0,0,0"_qs);
    // "-" names no column, so clamping keeps it. Turning it into 0 would bring the label's own
    // text back into print.
    EXPECT_EQ(MappingText(ClampMapping(*ParseMapping(u"-,9"_qs), 4)), u"-,0,0,0,0,0,0,0,0,0"_qs);
}

TEST(RecordChoice, TheValuesThatMarkARecord) {
    struct Case {
        const char16_t* value;
        bool prints;    // in a column headed 印刷
        bool excludes;  // in a column headed 除外
    };
    // 済 is the one value whose answer depends on the heading: it chooses a record under 印刷 but
    // does not leave one out under 除外. The three circles are different characters that look alike,
    // so each has its own case.
    const Case cases[] = {
        {u"○", true, true},        {u"◯", true, true},      {u"1", true, true},
        {u"１", true, true},       {u" する ", true, true}, {u"YES", true, true},
        {u"済", true, false},      {u"×", false, false},    {u"0", false, false},
        {u"しない", false, false}, {u"", false, false},     {u"no", false, false},
        {u"〇", true, true},       {u"TRUE", true, true},   {u"true", true, true},
        {u"FALSE", false, false},  {u"はい", true, true},   {u"いいえ", false, false},
        {u"✓", true, true},        {u"✔", true, true},      {u" ✔ ", true, true},
    };
    for (const Case& c : cases) {
        const QString v = QString::fromUtf16(c.value);
        EXPECT_EQ(MarksRecord(v, false), c.prints) << v.toStdString();
        EXPECT_EQ(MarksRecord(v, true), c.excludes) << v.toStdString();
    }
}

TEST(RecordChoice, TheColumnChoosesAndExcludedNumbersAreLeftOut) {
    const AddressList printed = ListOf(u"氏名,送付\r\nA,○\r\nB,×\r\nC,済\r\nD,\r\nE,1\r\n"_qs);
    MergeOptions o;
    o.mapping = DefaultMapping(1);
    o.choice = RecordChoiceOf(HeadingsOf(printed));
    EXPECT_EQ(o.choice, (RecordChoice{1, false}));
    // Records count from 0: ○, 済 and 1 choose A, C and E, while × and the empty field choose
    // nothing.
    EXPECT_EQ(PlanMerge(printed, o, 12).Records(), (std::vector<int>{0, 2, 4}));
    // Excluded numbers count from 1, so 3 and 5 are records 2 and 4, and only A remains.
    o.excluded = {3, 5};
    EXPECT_EQ(PlanMerge(printed, o, 12).Records(), (std::vector<int>{0}));

    const AddressList left = ListOf(u"氏名,除外\r\nA,○\r\nB,\r\nC,済\r\n"_qs);
    // Starts afresh so that the excluded numbers above do not carry over: number 3 would also
    // leave out C, which is expected to print.
    o = MergeOptions{};
    o.mapping = DefaultMapping(1);
    o.choice = RecordChoiceOf(HeadingsOf(left));
    EXPECT_EQ(o.choice, (RecordChoice{1, true}));
    // ○ leaves A out. B is empty, and 済 is no mark for exclusion, so both stay.
    EXPECT_EQ(PlanMerge(left, o, 12).Records(), (std::vector<int>{1, 2}));

    // A spreadsheet's tick boxes, read as TRUE and FALSE: the ticked rows are left out.
    const AddressList ticks = ListOf(u"氏名,除外\r\nA,TRUE\r\nB,FALSE\r\nC,〇\r\n"_qs);
    o.choice = RecordChoiceOf(HeadingsOf(ticks));
    EXPECT_EQ(PlanMerge(ticks, o, 12).Records(), (std::vector<int>{1}));
}

// The first flag of PostcodeShown puts 〒 in front, the second restores a lost zero. A mark in the
// value is dropped unless the first flag asks for it, and a value that does not form a postcode
// comes back unchanged, without a mark.
TEST(Postcodes, TheFormsAndTheLeadingZero) {
    EXPECT_EQ(PostcodeShown(u"1000001"_qs, false, false), u"100-0001"_qs);
    EXPECT_EQ(PostcodeShown(u"〒100-0001"_qs, false, false), u"100-0001"_qs);
    EXPECT_EQ(PostcodeShown(u"100-0001"_qs, true, false), u"〒100-0001"_qs);
    EXPECT_EQ(PostcodeShown(u"６００９０６"_qs, true, true), u"〒060-0906"_qs);
    EXPECT_EQ(PostcodeShown(u"600906"_qs, false, false), u"600906"_qs);
    EXPECT_EQ(PostcodeShown(u"100"_qs, true, true), u"100"_qs);
    EXPECT_EQ(PostcodeShown(u"不明"_qs, true, true), u"不明"_qs);

    EXPECT_TRUE(PostcodesLostZero(ListOf(u"〒\r\n600906\r\n1000001\r\n\r\n"_qs), 0));
    // Six digits alone, or beside a three-digit code, are no lost zeros.
    EXPECT_FALSE(PostcodesLostZero(ListOf(u"〒\r\n600906\r\n"_qs), 0));
    EXPECT_FALSE(PostcodesLostZero(ListOf(u"〒\r\n600906\r\n1000001\r\n100\r\n"_qs), 0));
    // A value that is no postcode at all does not turn the restoring off for the whole list.
    const AddressList slips =
        ListOf(u"〒\r\n600906\r\nabcdefg\r\n〒１００－０００１\r\n不明\r\n12-34x\r\n"_qs);
    ASSERT_TRUE(PostcodesLostZero(slips, 0));
    EXPECT_EQ(PostcodeShown(slips.Value(0, 0), true, true), u"〒060-0906"_qs);
    EXPECT_EQ(PostcodeShown(slips.Value(1, 0), true, true), u"abcdefg"_qs);
    // abcdefg has seven characters but no digits, so it is no sign that the list's full postcodes
    // have seven digits, and 600906 stays in doubt.
    EXPECT_FALSE(PostcodesLostZero(ListOf(u"〒\r\n600906\r\nabcdefg\r\n"_qs), 0));
}

QString FixturePath(const char* name) {
    return QStringLiteral(YORIMARU_FIXTURES "/lists/") + QString::fromLatin1(name);
}

TEST(SpreadsheetList, ReadsThroughTheListReaderAndADamagedOneSaysWhy) {
    for (const char* name : {"list.xlsx", "list.ods"}) {
        const ListReadResult r = ReadAddressListFile(FixturePath(name), {});
        ASSERT_TRUE(r.ok()) << name << ListErrorText(r.error).toStdString();
        EXPECT_EQ(r.sheetNames, (QStringList{u"住所録"_qs, u"メモ"_qs}));
        EXPECT_EQ(r.list.RecordCount(), 2) << name;  // the blank row holds no record
        EXPECT_EQ(r.list.ColumnName(1), u"郵便番号"_qs);
        EXPECT_EQ(r.list.Value(0, 0), u"山田　太郎"_qs);
        // Quotes inside a cell must come back as text, although in a CSV list they would be taken
        // as quoting.
        EXPECT_EQ(r.list.Value(1, 2), u"北海道札幌市北区\"北六条西\""_qs);
        ListReadOptions second;
        // Sheets count from 0, so this is メモ. With headings off, its first row is record 0.
        second.sheet = 1;
        second.firstRowHeadings = false;
        const ListReadResult memo = ReadAddressListFile(FixturePath(name), second);
        ASSERT_TRUE(memo.ok());
        EXPECT_EQ(memo.list.Value(0, 1), u"二枚目"_qs);
    }
    QTemporaryDir dir;
    QFile whole(FixturePath("list.xlsx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString damaged = dir.filePath(u"壊れた.xlsx"_qs);
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // An .xlsx file is a ZIP archive with its directory at the end, so the first half alone cannot
    // be unpacked.
    out.write(bytes.left(bytes.size() / 2));
    // Closing writes out the buffered bytes before the reader opens the same path.
    out.close();
    const ListReadResult r = ReadAddressListFile(damaged, {});
    // The file opens normally, so the error must concern its content and not be CannotOpen.
    EXPECT_EQ(r.error.kind, ListError::Kind::BadSpreadsheet);
    EXPECT_EQ(ListErrorText(r.error),
              QDir::toNativeSeparators(damaged) +
                  u"\n\n表計算ファイルが壊れているため、読み込むことができません."_qs);
}

}  // namespace
