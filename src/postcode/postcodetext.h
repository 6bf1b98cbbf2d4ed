#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace yorimaru {

// The form in which addresses are compared: blanks removed, full-width digits, letters and
// signs as ASCII (letters in upper case), ヶ, ｹ and が as ケ, 之 as の. Two addresses that differ
// only in these ways compare equal.
//
// With `ends`, ends[i] is the index in `text` just past the character that gave the i-th
// character of the result, so that a prefix of the result maps back to a prefix of the text.
QString MatchForm(QStringView text, std::vector<qsizetype>* ends = nullptr);
// MatchForm(text) added to the end of `out`.
void AppendMatchForm(QStringView text, std::u16string& out);

// The 47 prefectures in Japan Post's order (北海道 ... 沖縄県).
const std::vector<QString>& Prefectures();
// The length of the prefecture that `text` begins with (in MatchForm), 0 when none.
qsizetype PrefectureLength(QStringView text);
// Which of Prefectures() `text` begins with, -1 when none.
int PrefectureIndex(QStringView text);

// The value of a kanji numeral (〇一二三四五六七八九 with 十百千, "二十一" 21, "百二" 102,
// "二〇一" 201); -1 when `text` is empty or holds another character.
int KanjiNumeralValue(QStringView text);
bool IsKanjiNumeral(QChar c);

// Seven digits of a postcode typed as "100-0001", "1000001", "〒100－0001" or in full-width
// digits; empty when the text holds anything else or another count of digits.
QString PostcodeDigits(QStringView text);
// "100-0001" from seven digits.
QString DisplayPostcode(QStringView digits);

}  // namespace yorimaru
