#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace yorimaru {

// How numbers and lists are written as text in the settings store and the INI file,
// and how such text is read back leniently.

// A real in plain decimal with at most 7 significant digits and no exponent.
// With leadingZero false a magnitude below 1 has no zero before the point (.5, -.5);
// with it true it has one (0.5). 12.0 is written "12".
QString FormatReal(double value, bool leadingZero);
// The same appended to out, with no string of its own.
void AppendReal(QString& out, double value, bool leadingZero);

// Lenient number reading: blanks anywhere are ignored and the decimal number at the start is
// taken ("3abc" is 3, "1 2" is 12); text with no number there reads as 0.
double LenientNumber(const QString& text);
// LenientNumber rounded to the nearest integer, halves to even; nothing when the result does
// not fit in 16 bits.
std::optional<int16_t> LenientInt16(const QString& text);
// The same for 32 bits (colours).
std::optional<int32_t> LenientInt32(const QString& text);
// LenientNumber as a single-precision value; nothing when it does not fit.
std::optional<float> LenientFloat(const QString& text);
// The lenient reading of a value of type T: LenientInt16, LenientInt32 or LenientFloat; a text
// (QString) is taken as it is.
template <typename T>
std::optional<T> LenientValue(const QString& text) {
    if constexpr (std::is_same_v<T, int16_t>)
        return LenientInt16(text);
    else if constexpr (std::is_same_v<T, int32_t>)
        return LenientInt32(text);
    else if constexpr (std::is_same_v<T, float>)
        return LenientFloat(text);
    else
        return text;
}

// Splits a list at its commas, left to right: one comma is appended and each field is the text
// before the next comma. "" gives one empty field, "a," gives "a" and "".
QStringList SplitList(const QString& text);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double v);

}  // namespace yorimaru
