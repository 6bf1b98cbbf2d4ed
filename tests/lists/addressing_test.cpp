#include "lists/addressing.h"

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

using R = ItemRole;

// A design: 0 postcode, 1 address 1, 2 address 2, 3 company, 4 department, 5 name.
ItemRoles Design() {
    ItemRoles roles{};
    roles.fill(R::None);
    roles[0] = R::Postcode;
    roles[1] = R::Address1;
    roles[2] = R::Address2;
    roles[3] = R::Company;
    roles[4] = R::Department;
    roles[5] = R::Name;
    return roles;
}

struct HonorificCase {
    const char* what;
    const char16_t* company;
    const char16_t* department;
    const char16_t* name;
    Honorific design;
    const char16_t* recordHonorific;
    // The company, department and name items as printed.
    const char16_t* wantCompany;
    const char16_t* wantDepartment;
    const char16_t* wantName;
};

const HonorificCase kHonorificCases[] = {
    {"person", u"", u"", u"山田　太郎", Honorific::Sama, u"", u"", u"", u"山田　太郎　様"},
    {"company only", u"株式会社ABC", u"", u"", Honorific::Sama, u"", u"株式会社ABC　御中", u"",
     u""},
    {"company and department", u"株式会社ABC", u"総務部", u"", Honorific::Sama, u"", u"株式会社ABC",
     u"総務部　御中", u""},
    {"company and person", u"株式会社ABC", u"総務部", u"山田　太郎", Honorific::Sama, u"",
     u"株式会社ABC", u"総務部", u"山田　太郎　様"},
    {"name ends in 様", u"", u"", u"山田太郎様", Honorific::Sama, u"", u"", u"", u"山田太郎様"},
    {"name ends in 各位", u"", u"", u"関係者各位", Honorific::Dono, u"", u"", u"", u"関係者各位"},
    {"design 先生", u"", u"", u"佐藤　花子", Honorific::Sensei, u"", u"", u"", u"佐藤　花子　先生"},
    {"敬称 column wins", u"", u"", u"佐藤　花子", Honorific::Sama, u"殿", u"", u"",
     u"佐藤　花子　殿"},
    {"no honorific", u"株式会社ABC", u"", u"", Honorific::None, u"", u"株式会社ABC", u"", u""},
    {"none, but the record asks", u"", u"", u"佐藤", Honorific::None, u"様", u"", u"", u"佐藤　様"},
    {"empty label", u"", u"", u"", Honorific::Sama, u"", u"", u"", u""},
    // 行 is an honorific only apart from the name: a given name or a bank ends with it.
    {"given name ends in 行", u"", u"", u"山田　正行", Honorific::Sama, u"", u"", u"",
     u"山田　正行　様"},
    {"a bank", u"株式会社みずほ銀行", u"", u"", Honorific::Sama, u"", u"株式会社みずほ銀行　御中",
     u"", u""},
    {"a reply envelope's 行", u"株式会社ABC", u"総務部　行", u"", Honorific::Sama, u"",
     u"株式会社ABC", u"総務部　行", u""},
};

TEST(Honorifics, RecordsGetTheirHonorificOnce) {
    for (const HonorificCase& c : kHonorificCases) {
        std::array<QString, kItemMax> texts{};
        texts[0] = QStringLiteral("100-0001");
        texts[3] = QString::fromUtf16(c.company);
        texts[4] = QString::fromUtf16(c.department);
        texts[5] = QString::fromUtf16(c.name);
        ApplyHonorifics(texts, Design(), c.design, QString::fromUtf16(c.recordHonorific));
        EXPECT_EQ(texts[3], QString::fromUtf16(c.wantCompany)) << c.what;
        EXPECT_EQ(texts[4], QString::fromUtf16(c.wantDepartment)) << c.what;
        EXPECT_EQ(texts[5], QString::fromUtf16(c.wantName)) << c.what;
        EXPECT_EQ(texts[0], QStringLiteral("100-0001")) << c.what;
    }
}

TEST(Honorifics, ADesignWithoutRolesIsLeftAlone) {
    ItemRoles none{};
    none.fill(R::None);
    std::array<QString, kItemMax> texts{};
    texts[0] = QStringLiteral("山田　太郎");
    ApplyHonorifics(texts, none, Honorific::Sama);
    EXPECT_EQ(texts[0], QStringLiteral("山田　太郎"));
}

struct HeadingCase {
    const char16_t* heading;
    HeadingKind::Kind kind;
};

const HeadingCase kHeadingCases[] = {
    {u"郵便番号", HeadingKind::Kind::Postcode}, {u"〒", HeadingKind::Kind::Postcode},
    {u"ZIP", HeadingKind::Kind::Postcode},      {u"Postal Code", HeadingKind::Kind::Postcode},
    {u"住所", HeadingKind::Kind::Address1},     {u"住所１", HeadingKind::Kind::Address1},
    {u"住所2", HeadingKind::Kind::Address2},    {u"番地", HeadingKind::Kind::Address2},
    {u"建物", HeadingKind::Kind::Address3},     {u"会社名", HeadingKind::Kind::Company},
    {u"法人名", HeadingKind::Kind::Company},    {u"Company", HeadingKind::Kind::Company},
    {u"部署名", HeadingKind::Kind::Department}, {u"役職", HeadingKind::Kind::JobTitle},
    {u" 氏名 ", HeadingKind::Kind::Name},       {u"宛名", HeadingKind::Kind::Name},
    {u"姓", HeadingKind::Kind::FamilyName},     {u"Family Name", HeadingKind::Kind::FamilyName},
    {u"名", HeadingKind::Kind::GivenName},      {u"Given Name", HeadingKind::Kind::GivenName},
    {u"連名２", HeadingKind::Kind::JointName},  {u"敬称", HeadingKind::Kind::Honorific},
    {u"送付", HeadingKind::Kind::PrintFlag},    {u"除外", HeadingKind::Kind::ExcludeFlag},
    {u"メモ", HeadingKind::Kind::None},         {u"", HeadingKind::Kind::None},
};

TEST(Headings, SynonymsAreRecognised) {
    for (const HeadingCase& c : kHeadingCases)
        EXPECT_EQ(RecogniseHeading(QString::fromUtf16(c.heading)).kind, c.kind)
            << QString::fromUtf16(c.heading).toStdString();
}

TEST(Headings, TheItemsTakeTheirColumnsByHeading) {
    const QStringList headings = {QStringLiteral("姓"),     QStringLiteral("名"),
                                  QStringLiteral("〒"),     QStringLiteral("住所1"),
                                  QStringLiteral("住所2"),  QStringLiteral("建物"),
                                  QStringLiteral("連名1"),  QStringLiteral("連名2"),
                                  QStringLiteral("会社名"), QStringLiteral("メモ")};
    const ItemColumns m = MappingFromHeadings(headings, Design()).columns;
    EXPECT_EQ(m[0], (std::vector<int>{2}));     // postcode
    EXPECT_EQ(m[1], (std::vector<int>{3}));     // 住所1
    EXPECT_EQ(m[2], (std::vector<int>{4, 5}));  // 住所2 + 建物: the design has no 住所3
    EXPECT_EQ(m[3], (std::vector<int>{8}));     // company
    EXPECT_TRUE(m[4].empty());                  // no department column
    EXPECT_EQ(m[5], (std::vector<int>{0, 1}));  // 姓 + 名
    for (int i = 6; i < kItemMax; ++i) EXPECT_TRUE(m[size_t(i)].empty()) << i;

    // A design with one address item takes every address column, in their order.
    ItemRoles one = Design();
    one[2] = R::None;
    EXPECT_EQ(MappingFromHeadings(headings, one).columns[1], (std::vector<int>{3, 4, 5}));
    // The 連名 item takes the joint names, each a name of its own.
    ItemRoles joint = Design();
    joint[6] = R::JointName;
    EXPECT_EQ(MappingFromHeadings(headings, joint).columns[6], (std::vector<int>{6, 7}));
}

// An item of the addressee that no heading names prints nothing of the design's label in a list
// run (its typed text belongs to another address); a sender line and a free text keep theirs.
TEST(Headings, AnAddresseeItemWithoutItsHeadingIsBlank) {
    const QStringList headings = {QStringLiteral("氏名"), QStringLiteral("住所"),
                                  QStringLiteral("メモ")};
    ItemRoles roles = Design();
    roles[6] = R::JointName;
    roles[7] = R::Sender;
    roles[8] = R::Name;  // a second 氏名 item: the first one takes the column
    const ItemMapping m = MappingFromHeadings(headings, roles);
    EXPECT_EQ(m.columns[5], (std::vector<int>{0}));
    EXPECT_EQ(m.columns[1], (std::vector<int>{1}));
    EXPECT_FALSE(m.Blank(5));
    EXPECT_FALSE(m.Blank(1));
    for (int i : {0, 2, 3, 4, 6, 8}) EXPECT_TRUE(m.Blank(i)) << i;
    for (int i : {7, 9}) EXPECT_FALSE(m.Blank(i)) << i;
    // Headings that name nothing of the design: no mapping at all, so that another one is used.
    EXPECT_EQ(MappingFromHeadings({QStringLiteral("メモ"), QStringLiteral("会員番号")}, roles),
              ItemMapping{});
}

TEST(Headings, JoinersFollowTheRole) {
    EXPECT_EQ(JoinerOf(R::Name), QStringLiteral("\u3000"));
    EXPECT_EQ(JoinerOf(R::Address1), QString());
}

}  // namespace
