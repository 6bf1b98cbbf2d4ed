// The compared form of addresses, kanji numerals and typed postcodes.
#include "postcode/postcodetext.h"

#include <gtest/gtest.h>

namespace yorimaru {
namespace {

// Each pair isolates one folding: small ヶ, hiragana が and half-width ｹ all meet ケ, 之 meets の,
// full-width digits, letters and hyphens meet ASCII, case is dropped and blanks vanish. Both sides
// go through MatchForm, so the table does not fix which spelling the form itself uses.
TEST(MatchForm, SpellingsOfOneAddressCompareEqual) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
    } cases[] = {
        {u"鎌ヶ谷市", u"鎌ケ谷市"},   {u"鎌が谷市", u"鎌ケ谷市"},
        {u"鎌ｹ谷市", u"鎌ケ谷市"},    {u"武庫之荘", u"武庫の荘"},
        {u"北１条西２", u"北1条西2"}, {u"東京都　千代田区 霞が関", u"東京都千代田区霞ケ関"},
        {u"ＡＢＣビル", u"abcビル"},  {u"1－3－2", u"1-3-2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchForm(QString::fromUtf16(c.a)), MatchForm(QString::fromUtf16(c.b)))
            << QString::fromUtf16(c.a).toStdString();
    // ...and different towns stay different.
    EXPECT_NE(MatchForm(u"鎌倉市"), MatchForm(u"鎌ケ谷市"));
    EXPECT_NE(MatchForm(u"北1条"), MatchForm(u"北2条"));
}

// ends[i] is the offset in the original text just past the character that gave form[i]. The blank
// at offset 3 leaves no entry, so 千 at offset 4 ends at 5.
TEST(MatchForm, EndsMapEachCharacterBackToTheText) {
    std::vector<qsizetype> ends;
    const QString form = MatchForm(u"東京都 千代田区", &ends);
    EXPECT_EQ(form, QStringLiteral("東京都千代田区"));
    ASSERT_EQ(ends.size(), size_t(7));
    EXPECT_EQ(ends[2], 3);  // 都
    EXPECT_EQ(ends[3], 5);  // 千, after the blank
}

TEST(Prefecture, LengthOfTheOneAnAddressBeginsWith) {
    EXPECT_EQ(Prefectures().size(), size_t(47));
    EXPECT_EQ(PrefectureLength(u"神奈川県横浜市"), 4);
    EXPECT_EQ(PrefectureLength(u"北海道札幌市"), 3);
    EXPECT_EQ(PrefectureLength(u"横浜市"), 0);
    EXPECT_EQ(PrefectureLength(u"京都市"), 0);  // 京都府 only
}

// Units multiply and add, as 千二百三十四 = 1000 + 2 x 100 + 3 x 10 + 4, while 二〇一 is read digit by
// digit. Failure is -1 because 0 is a value, that of 〇.
TEST(KanjiNumeral, Values) {
    struct Case {
        const char16_t* text;
        int value;
    } cases[] = {{u"一", 1},       {u"十", 10},    {u"十一", 11},      {u"二十一", 21},
                 {u"百", 100},     {u"百二", 102}, {u"三百五十", 350}, {u"千二百三十四", 1234},
                 {u"二〇一", 201}, {u"〇", 0},     {u"", -1},          {u"二三十", -1},
                 {u"丁", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(KanjiNumeralValue(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(PostcodeDigits, TypedForms) {
    EXPECT_EQ(PostcodeDigits(u"1000001"), QStringLiteral("1000001"));
    EXPECT_EQ(PostcodeDigits(u"100-0001"), QStringLiteral("1000001"));
    EXPECT_EQ(PostcodeDigits(u"〒１００－０００１"), QStringLiteral("1000001"));
    EXPECT_EQ(PostcodeDigits(u" 100-0001 "), QStringLiteral("1000001"));
    // Refusals give an empty string: six digits, eight digits, a hyphen after the second digit and
    // a letter among the digits.
    EXPECT_TRUE(PostcodeDigits(u"100001").isEmpty());
    EXPECT_TRUE(PostcodeDigits(u"10000012").isEmpty());
    EXPECT_TRUE(PostcodeDigits(u"10-00001").isEmpty());
    EXPECT_TRUE(PostcodeDigits(u"100-000a").isEmpty());
    EXPECT_EQ(DisplayPostcode(u"1000001"), QStringLiteral("100-0001"));
}

}  // namespace
}  // namespace yorimaru
