/*
 * Folds address text into one comparable form, finds the prefecture at its start, and reads kanji
 * numerals and typed postcodes. Both folding functions go through the same per-character mapping,
 * so text folded by one can be compared directly with text folded by the other. The prefecture
 * lookups fold nothing themselves and compare the text as given, so leading blanks must already be
 * gone.
 */
#include "postcode/postcodetext.h"

#include <array>

namespace yorimaru {

namespace {

// One character of the compared form, or 0 when the character is left out.
char16_t MatchChar(char16_t u) {
    if (u == u' ' || u == u'\t' || u == u'\u3000') return 0;
    // Must come before the upper-casing below: a full-width ａ first becomes a, then A.
    if (u >= 0xff01 && u <= 0xff5e) u = char16_t(u - 0xff01 + 0x21);  // full-width ASCII
    if (u >= u'a' && u <= u'z') return char16_t(u - u'a' + u'A');
    switch (u) {
        case u'ヶ':
        case u'ｹ':
        case u'が':
            return u'ケ';
        case u'之':
            return u'の';
        // The long vowel mark ー is not folded here, because it is an ordinary letter of kana
        // names; PostcodeDigits does accept it as a hyphen.
        case u'－':
        case u'−':
        case u'‐':
        case u'‑':
        case u'–':
            return u'-';
        default:
            return u;
    }
}

}  // namespace

void AppendMatchForm(QStringView text, std::u16string& out) {
    for (const QChar c : text)
        if (const char16_t m = MatchChar(c.unicode())) out.push_back(m);
}

QString MatchForm(QStringView text, std::vector<qsizetype>* ends) {
    QString out;
    out.reserve(text.size());
    if (ends) {
        ends->clear();
        ends->reserve(size_t(text.size()));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t m = MatchChar(text[i].unicode());
        if (m == 0) continue;
        out += QChar(m);
        // Left-out characters get no entry: "東京 港" gives 東京港 with ends 1, 2, 4, so three matched
        // characters cover four of the text.
        if (ends) ends->push_back(i + 1);
    }
    return out;
}

const std::vector<QString>& Prefectures() {
    // Built on the first call and kept, so the returned reference stays valid; PrefectureIndex
    // returns positions in this order.
    static const std::vector<QString> names = [] {
        const char16_t* const list[] = {
            u"北海道", u"青森県",   u"岩手県", u"宮城県",   u"秋田県", u"山形県", u"福島県",
            u"茨城県", u"栃木県",   u"群馬県", u"埼玉県",   u"千葉県", u"東京都", u"神奈川県",
            u"新潟県", u"富山県",   u"石川県", u"福井県",   u"山梨県", u"長野県", u"岐阜県",
            u"静岡県", u"愛知県",   u"三重県", u"滋賀県",   u"京都府", u"大阪府", u"兵庫県",
            u"奈良県", u"和歌山県", u"鳥取県", u"島根県",   u"岡山県", u"広島県", u"山口県",
            u"徳島県", u"香川県",   u"愛媛県", u"高知県",   u"福岡県", u"佐賀県", u"長崎県",
            u"熊本県", u"大分県",   u"宮崎県", u"鹿児島県", u"沖縄県"};
        std::vector<QString> v;
        for (const char16_t* n : list) v.push_back(QString::fromUtf16(n));
        return v;
    }();
    return names;
}

int PrefectureIndex(QStringView text) {
    // The loop below reads text.front(), which an empty view does not have.
    if (text.isEmpty()) return -1;
    const std::vector<QString>& names = Prefectures();
    // The first character rules out all but a few (no name begins another).
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].front() == text.front() && text.startsWith(names[i])) return int(i);
    return -1;
}

qsizetype PrefectureLength(QStringView text) {
    const int i = PrefectureIndex(text);
    return i < 0 ? 0 : Prefectures()[size_t(i)].size();
}

bool IsKanjiNumeral(QChar c) { return QStringView(u"〇一二三四五六七八九十百千").contains(c); }

int KanjiNumeralValue(QStringView text) {
    if (text.isEmpty()) return -1;
    static constexpr std::u16string_view digits = u"〇一二三四五六七八九";
    bool positional = false;
    for (QChar c : text) {
        if (!IsKanjiNumeral(c)) return -1;
        if (c == u'十' || c == u'百' || c == u'千') positional = true;
    }
    long value = 0;
    if (!positional) {  // 二〇一: the digits one after the other
        // Six digits keep the value below 1,000,000, well within an int.
        if (text.size() > 6) return -1;
        for (QChar c : text) value = value * 10 + long(digits.find(c.unicode()));
        return int(value);
    }
    // For 二百一, 二 waits here, 百 adds 2 × 100 and clears it, and 一 is still waiting at the end and
    // adds 1, giving 201.
    long pending = -1;  // a digit not yet given its place
    for (QChar c : text) {
        const size_t d = digits.find(c.unicode());
        if (d != std::u16string_view::npos) {
            if (pending >= 0) return -1;  // 二三十: not a numeral of places
            pending = long(d);
            continue;
        }
        const long place = c == u'十' ? 10 : c == u'百' ? 100 : 1000;
        // A place without a digit before it counts once, so 十 is 10.
        value += (pending < 0 ? 1 : pending) * place;
        pending = -1;
    }
    if (pending >= 0) value += pending;
    return int(value);
}

QString PostcodeDigits(QStringView text) {
    QString digits;
    for (QChar c : text.trimmed()) {
        char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９') u = char16_t(u - u'０' + u'0');
        if (u >= u'0' && u <= u'9') {
            digits += QChar(u);
        } else if (u == u'-' || u == u'－' || u == u'−' || u == u'ー' || u == u'‐') {
            // A hyphen is accepted only straight after the third digit, so "10-00001" gives an
            // empty result.
            if (digits.size() != 3) return {};
        } else if (u == u'〒' && digits.isEmpty()) {
            continue;
        } else if (u == u' ' || u == u'\u3000') {
            // Trimming has removed the outer blanks, so this one lets "〒 100-0001" through while a
            // blank after any digit is refused.
            if (!digits.isEmpty()) return {};
        } else {
            return {};
        }
    }
    return digits.size() == 7 ? digits : QString();
}

QString DisplayPostcode(QStringView digits) {
    if (digits.size() != 7) return digits.toString();
    return digits.left(3).toString() + u'-' + digits.mid(3).toString();
}

}  // namespace yorimaru
