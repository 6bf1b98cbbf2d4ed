// The postcode check of an address list's records.
#include "postcode/postcodecheck.h"
#include "postcode/postcodetable.h"

#include <gtest/gtest.h>

namespace yorimaru {
namespace {

// Builds the small table that the cases below are checked against: two towns, a catch-all record
// for a whole city, and a business whose address runs on to its block number.
PostcodeTable CheckTable() {
    // The codes are not in ascending order (1000013 comes before 1000000), so the lookups rely on
    // the constructor accepting records in any order.
    std::vector<PostcodeRecordIn> records{
        {QStringLiteral("1000013"), QStringLiteral("東京都"), QStringLiteral("千代田区霞が関"),
         QString(), false},
        {QStringLiteral("1000000"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QString(),
         true},
        {QStringLiteral("2730102"), QStringLiteral("千葉県"), QStringLiteral("鎌ケ谷市右京塚"),
         QString(), false},
        {QStringLiteral("1008792"), QStringLiteral("東京都"),
         QStringLiteral("千代田区大手町２丁目３－１"), QStringLiteral("日本郵便　株式会社"), false},
    };
    return PostcodeTable(std::move(records));
}

TEST(PostcodeCheck, EachVerdictOfARecord) {
    const PostcodeTable table = CheckTable();
    using V = PostcodeVerdict;
    // Blank postcodes give Missing even when the address is blank too. 100-001 has six digits and
    // 1OO-0013 has letters O for zeros, so both are Malformed, while 9999999 is well formed but
    // has no record, hence Unknown.
    const struct {
        const char16_t *postcode, *address;
        V verdict;
    } cases[] = {
        {u"100-0013", u"東京都千代田区霞が関1-3-2", V::Fits},
        {u"〒１００－００１３", u"千代田区霞ヶ関１－３－２",
         V::Fits},  // no prefecture, ヶ, full width
        {u"2730102", u"鎌ヶ谷市右京塚1", V::Fits},
        {u"2730102", u"千葉県鎌ケ谷市大字右京塚1", V::Fits},  // 大字 and 字 before the town
        {u"2730102", u"鎌ケ谷市字右京塚1", V::Fits},
        {u"2730102", u"鎌ケ谷市大右京塚1", V::Mismatch},
        {u"2730102", u"大字鎌ケ谷市右京塚1", V::Mismatch},
        {u"1000000", u"東京都千代田区永田町1-7-1", V::Fits},  // the city's catch-all code
        {u"1008792", u"東京都千代田区大手町2-3-1", V::Fits},  // a business
        {u"", u"東京都千代田区霞が関1-3-2", V::Missing},
        {u"  ", u"", V::Missing},
        {u"100-001", u"東京都千代田区霞が関", V::Malformed},
        {u"1OO-0013", u"東京都千代田区霞が関", V::Malformed},
        {u"9999999", u"東京都千代田区霞が関", V::Unknown},
        {u"1000013", u"東京都港区芝公園4-2-8", V::Mismatch},
        {u"1000013", u"大阪府千代田区霞が関1", V::Mismatch},  // another prefecture
        {u"1000013", u"霞が関1-3-2", V::Mismatch},            // the town without its city
        {u"1000000", u"東京都港区芝公園4-2-8", V::Mismatch},
        {u"1008792", u"東京都千代田区丸の内1", V::Mismatch},
    };
    for (const auto& c : cases) {
        // Without a length, fromUtf16 reads up to the terminating null of the literal.
        const QString postcode = QString::fromUtf16(c.postcode);
        const QString address = QString::fromUtf16(c.address);
        // All cases share the same expectations, so the trace tells which pair failed.
        SCOPED_TRACE((postcode + u' ' + address).toStdString());
        const PostcodeCheck r = CheckPostcode(table, postcode, address);
        EXPECT_EQ(r.verdict, c.verdict);
        // Malformed, Unknown and Mismatch are listed; a missing postcode is not, though it does
        // not fit either.
        EXPECT_EQ(r.Listed(), c.verdict != V::Fits && c.verdict != V::Missing);
        // A reason is given exactly when the record is listed.
        EXPECT_EQ(r.why.isEmpty(), !r.Listed());
    }
    // The reason shows the code with its hyphen although the input has none.
    EXPECT_EQ(
        CheckPostcode(table, u"1000013", u"東京都港区芝公園").why,
        QStringLiteral("住所が郵便番号 100-0013 の町名 (東京都千代田区霞が関) で始まっていません"));
    // The address is empty here, yet the unknown code is still what gets reported.
    EXPECT_EQ(CheckPostcode(table, u"9999999", u"").why,
              QStringLiteral("郵便番号 999-9999 はデータにありません"));
    // Without data every postcode is unknown.
    EXPECT_EQ(CheckPostcode(PostcodeTable(), u"1000013", u"東京都千代田区霞が関").verdict,
              V::Unknown);
}

}  // namespace
}  // namespace yorimaru
