// 項目の入力's postcode lookups: the 住所1 item from the 郵便番号 item and back, over a small
// table.
#include "postcode/postcodetable.h"
#include "texteditfixture.h"
#include "ui/input/postcodechoicedialog.h"

#include <QListWidget>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

PostcodeData SmallData() {
    struct Town {
        const char16_t *code, *pref, *rest;
    } towns[] = {
        {u"1000013", u"東京都", u"千代田区霞が関"},
        {u"1050011", u"東京都", u"港区芝公園"},
        {u"6028368", u"京都府", u"京都市上京区北町"},
        {u"6028368", u"京都府", u"京都市上京区西町"},
        {u"0600906", u"北海道", u"札幌市東区北六条東"},
        {u"0650006", u"北海道", u"札幌市東区北六条東"},
    };
    std::vector<PostcodeRecordIn> records;
    for (const Town& t : towns)
        records.push_back({QString::fromUtf16(t.code), QString::fromUtf16(t.pref),
                           QString::fromUtf16(t.rest), QString(), false});
    PostcodeData data;
    data.table = std::make_shared<PostcodeTable>(std::move(records));
    return data;
}

// A design whose item 3 holds the postcode and item 5 住所1.
struct PostcodeLookupTest : TextEditFixture {
    int opened = 0;  // how often the table was opened
    std::function<PostcodeData()> source = [] { return SmallData(); };
    // The program's table, as the main window hands it to the dialog.
    SharedPostcodeTable postcodes{[this] {
        ++opened;
        return source();
    }};
    TextEditDialog& OpenWithRoles() {
        app.Design.Roles[3] = ItemRole::Postcode;
        app.Design.Roles[5] = ItemRole::Address1;
        TextEditDialog& d = Open();
        d.Postcodes = &postcodes;
        return d;
    }
    // The next choice picks entry `row` with OK and notes what it offered.
    QStringList offered;
    void ChooseRow(int row) {
        modals.On<PostcodeChoiceDialog>([this, row](PostcodeChoiceDialog& d) {
            offered.clear();
            for (int k = 0; k < d.lstChoices->count(); ++k)
                offered << d.lstChoices->item(k)->text();
            d.lstChoices->setCurrentRow(row);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
    }
};

}  // namespace

TEST_F(PostcodeLookupTest, TheAddressTakesTheTownOfThePostcodeAndKeepsItsNumber) {
    OpenWithRoles();
    Type(3, QStringLiteral("〒100-0013"));
    Type(5, QStringLiteral("東京都港区芝公園4-2-8"));
    Click(Button("cmdAddressFromPostcode"));
    EXPECT_EQ(Box(5)->text(), QStringLiteral("東京都千代田区霞が関4-2-8"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(modals.shown.empty());  // one town: no choice

    // Several towns share a postcode: the user chooses; the box was empty.
    Type(3, QStringLiteral("6028368"));
    Box(5)->clear();
    ChooseRow(1);
    Click(Button("cmdAddressFromPostcode"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("京都府京都市上京区北町"),
                                    QStringLiteral("京都府京都市上京区西町")}));
    EXPECT_EQ(Box(5)->text(), QStringLiteral("京都府京都市上京区西町"));
    // A choice cancelled leaves the box alone.
    modals.On<PostcodeChoiceDialog>([](PostcodeChoiceDialog& d) { d.reject(); });
    Box(5)->setText(QStringLiteral("そのまま"));
    Click(Button("cmdAddressFromPostcode"));
    EXPECT_EQ(Box(5)->text(), QStringLiteral("そのまま"));
    EXPECT_EQ(opened, 1);  // the table is opened once
}

TEST_F(PostcodeLookupTest, ThePostcodeComesFromTheTownThatTheAddressBeginsWith) {
    OpenWithRoles();
    Type(5, QStringLiteral("千代田区霞が関1-3-2"));
    Click(Button("cmdPostcodeFromAddress"));
    EXPECT_EQ(Box(3)->text(), QStringLiteral("100-0013"));
    Type(5, QStringLiteral("北海道札幌市東区北六条東1丁目"));
    ChooseRow(1);
    Click(Button("cmdPostcodeFromAddress"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("060-0906 北海道札幌市東区北六条東"),
                                    QStringLiteral("065-0006 北海道札幌市東区北六条東")}));
    EXPECT_EQ(Box(3)->text(), QStringLiteral("065-0006"));
    // Committed with the rest.
    Click(Button("cmdUpdate"));
    EXPECT_EQ(TrimBlanks(Committed(0, 3)), QStringLiteral("065-0006"));
}

TEST_F(PostcodeLookupTest, WhatIsWrongIsSaid) {
    OpenWithRoles();
    const struct {
        const char* button;
        const char16_t *postcode, *address, *message;
    } cases[] = {
        {"cmdAddressFromPostcode", u"100-001", u"", u"郵便番号を7桁の数字で入力してください."},
        {"cmdAddressFromPostcode", u"9999999", u"", u"郵便番号 999-9999 の住所は見つかりません"},
        {"cmdPostcodeFromAddress", u"", u"", u"住所１の項目に住所を入力してください"},
        {"cmdPostcodeFromAddress", u"", u"大阪府大阪市北区",
         u"住所１の項目の町名から郵便番号が見つかりません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Box(3)->setText(QString::fromUtf16(c.postcode));
        Box(5)->setText(QString::fromUtf16(c.address));
        messages.shown.clear();
        Click(Button(c.button));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(Box(3)->text(), QString::fromUtf16(c.postcode));
        EXPECT_EQ(Box(5)->text(), QString::fromUtf16(c.address));
    }
}

TEST_F(PostcodeLookupTest, WithoutDataItIsSaidOnceAndNothingChanges) {
    source = [] {
        PostcodeData none;
        none.message = QStringLiteral("郵便番号データがありません。skkdic-extra を入れてください");
        return none;
    };
    OpenWithRoles();
    Type(3, QStringLiteral("1000013"));
    Type(5, QStringLiteral("霞が関"));
    Click(Button("cmdAddressFromPostcode"));
    Click(Button("cmdPostcodeFromAddress"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("郵便番号データがありません。skkdic-extra を入れてください"));
    EXPECT_EQ(modals.beeps, 1);
    EXPECT_EQ(Box(5)->text(), QStringLiteral("霞が関"));
    EXPECT_EQ(Box(3)->text(), QStringLiteral("1000013"));
}

// The notice belongs to the program's run: a second dialog over the same table only beeps.
TEST_F(PostcodeLookupTest, WithoutDataASecondDialogDoesNotSayItAgain) {
    source = [] { return PostcodeData(); };  // no data, and the opening says nothing
    OpenWithRoles();
    Type(3, QStringLiteral("1000013"));
    Click(Button("cmdAddressFromPostcode"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("郵便番号データがありません"));
    EXPECT_EQ(modals.beeps, 0);
    dialog.reset();
    OpenWithRoles();
    Type(5, QStringLiteral("霞が関"));
    Click(Button("cmdPostcodeFromAddress"));
    Type(3, QStringLiteral("1000013"));
    Click(Button("cmdAddressFromPostcode"));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(modals.beeps, 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Box(5)->text(), QStringLiteral("霞が関"));
}

// A dialog that is given no table finds nothing and says nothing of a table it cannot have.
TEST_F(PostcodeLookupTest, ADialogWithoutTheProgramsTableOnlyBeeps) {
    app.Design.Roles[3] = ItemRole::Postcode;
    app.Design.Roles[5] = ItemRole::Address1;
    Open();
    Type(3, QStringLiteral("1000013"));
    Click(Button("cmdAddressFromPostcode"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(modals.beeps, 1);
    EXPECT_EQ(opened, 0);
}

TEST_F(PostcodeLookupTest, NoButtonsWithoutThePostcodeAndAddressRoles) {
    app.Design.Roles[3] = ItemRole::Postcode;  // no 住所1
    Open();
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("cmdAddressFromPostcode")));
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("cmdPostcodeFromAddress")));
    EXPECT_EQ(Box(3)->width(), Box(2)->width());
}
