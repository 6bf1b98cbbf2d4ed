#include "postcode/postcodecheck.h"

#include "postcode/postcodetable.h"
#include "postcode/postcodetext.h"

namespace yorimaru {

namespace {

// A business's address runs on past its town into the block and building: its city and town are
// the part before the first digit.
QString TownPart(const QString& matchForm, bool office) {
    if (!office) return matchForm;
    qsizetype end = 0;
    while (end < matchForm.size() && !matchForm[end].isDigit()) ++end;
    return matchForm.left(end);
}

bool IsCityEnd(QChar c) {
    return c == u'市' || c == u'区' || c == u'町' || c == u'村' || c == u'郡';
}

// Whether `given` begins with the city and town `rest` (both in MatchForm), the town perhaps
// written with 大字 or 字 before it, which Japan Post's data leaves out ("宮古市大字津軽石").
bool BeginsWithTown(QStringView given, const QString& rest) {
    if (given.startsWith(rest)) return true;
    for (qsizetype start = 1; start < rest.size(); ++start) {
        if (!IsCityEnd(rest[start - 1])) continue;
        const QStringView city = QStringView(rest).left(start), town = QStringView(rest).mid(start);
        if (!given.startsWith(city)) return false;
        const QStringView after = given.mid(start);
        for (const char16_t* infix : {u"大字", u"字"}) {
            const QStringView i(infix);
            if (after.startsWith(i) && after.mid(i.size()).startsWith(town)) return true;
        }
    }
    return false;
}

}  // namespace

PostcodeCheck CheckPostcode(const PostcodeTable& table, QStringView postcode, QStringView address) {
    if (postcode.trimmed().isEmpty()) return {PostcodeVerdict::Missing, {}};
    const QString digits = PostcodeDigits(postcode);
    if (digits.isEmpty())
        return {PostcodeVerdict::Malformed, QStringLiteral("郵便番号が7桁の数字ではありません")};
    const std::vector<PostcodeCandidate> found = table.Find(digits);
    if (found.empty())
        return {PostcodeVerdict::Unknown,
                QStringLiteral("郵便番号 %1 はデータにありません").arg(DisplayPostcode(digits))};
    const QString given = MatchForm(address);
    const qsizetype givenPref = PrefectureLength(given);
    for (const PostcodeCandidate& c : found) {
        const QString town = MatchForm(c.address);
        const qsizetype pref = PrefectureLength(town);
        const QString rest = TownPart(town.mid(pref), c.IsOffice());
        if (rest.isEmpty()) continue;
        // With a prefecture, it must be the town's; without, the city and town come first.
        const bool fits = givenPref > 0
                              ? QStringView(given).left(givenPref) == town.left(pref) &&
                                    BeginsWithTown(QStringView(given).mid(givenPref), rest)
                              : BeginsWithTown(given, rest);
        if (fits) return {PostcodeVerdict::Fits, {}};
    }
    return {PostcodeVerdict::Mismatch,
            QStringLiteral("住所が郵便番号 %1 の町名 (%2) で始まっていません")
                .arg(DisplayPostcode(digits), found.front().address)};
}

}  // namespace yorimaru
