#include "document/textforms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace yorimaru {

double RoundHalfEven(double v) { return std::nearbyint(v); }  // default rounding mode: to even

void AppendReal(QString& out, double value, bool leadingZero) {
    if (!std::isfinite(value)) value = 0;
    // A whole number of up to 7 digits is its own digits; most sizes and places are.
    if (std::fabs(value) < 1e7 && value == std::trunc(value)) {
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long>(value));
        out.append(QLatin1String(buf, res.ptr - buf));
        return;
    }
    // 7 significant digits. to_chars, not printf: the C locale of the process follows the
    // desktop's (QCoreApplication sets it on Unix), and a decimal comma would split the field.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    // Back to plain decimal from the mantissa [-]d.dddddd and the exponent e[+-]dd.
    const char* e = std::find(buf, res.ptr, 'e');
    const char* expAt = e + 1;
    if (expAt < res.ptr && *expAt == '+') ++expAt;
    int exp = 0;
    std::from_chars(expAt, res.ptr, exp);
    const bool neg = buf[0] == '-';
    char digits[8];
    int n = 0;
    for (const char* p = buf + (neg ? 1 : 0); p < e; ++p) {
        if (*p != '.') digits[n++] = *p;  // 7 digits, point after the first
    }
    while (n > 1 && digits[n - 1] == '0') --n;
    if (n == 1 && digits[0] == '0') {
        out.append(QLatin1Char('0'));
        return;
    }
    char text[400];  // a double's exponent is at most 308
    int len = 0;
    if (neg) text[len++] = '-';
    const int pointAt = exp + 1;  // digits before the point
    if (pointAt <= 0) {
        if (leadingZero) text[len++] = '0';
        text[len++] = '.';
        for (int i = 0; i < -pointAt; ++i) text[len++] = '0';
        for (int i = 0; i < n; ++i) text[len++] = digits[i];
    } else {
        for (int i = 0; i < std::max(n, pointAt); ++i) {
            if (i == pointAt) text[len++] = '.';
            text[len++] = i < n ? digits[i] : '0';
        }
    }
    out.append(QLatin1String(text, len));
}

QString FormatReal(double value, bool leadingZero) {
    QString out;
    AppendReal(out, value, leadingZero);
    return out;
}

double LenientNumber(const QString& text) {
    QByteArray t;
    t.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            continue;
        t.append(c.unicode() < 128 ? char(c.unicode()) : '\x7f');
    }
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool neg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    QByteArray num;
    bool any = false;
    while (i < n && t[i] >= '0' && t[i] <= '9') {
        num.append(t[i++]);
        any = true;
    }
    if (i < n && t[i] == '.') {
        num.append(t[i++]);
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            num.append(t[i++]);
            any = true;
        }
    }
    if (!any) return 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        qsizetype j = i + 1;
        QByteArray e = "e";
        if (j < n && (t[j] == '+' || t[j] == '-')) e.append(t[j++]);
        qsizetype k = j;
        while (k < n && t[k] >= '0' && t[k] <= '9' && k - j < 6) e.append(t[k++]);
        if (k > j) num.append(e);
    }
    if (num.startsWith('.')) num.prepend('0');
    // from_chars, not strtod, which would stop at the "." under a desktop locale with a decimal
    // comma. A number beyond the range of a double leaves v at 0.
    double v = 0;
    std::from_chars(num.constData(), num.constData() + num.size(), v);
    if (!std::isfinite(v)) return 0;
    return neg ? -v : v;
}

namespace {
template <typename Int>
std::optional<Int> LenientInt(const QString& text) {
    const double v = RoundHalfEven(LenientNumber(text));
    if (v < double(std::numeric_limits<Int>::min()) || v > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(v);
}
}  // namespace

std::optional<int16_t> LenientInt16(const QString& text) { return LenientInt<int16_t>(text); }
std::optional<int32_t> LenientInt32(const QString& text) { return LenientInt<int32_t>(text); }

std::optional<float> LenientFloat(const QString& text) {
    const double v = LenientNumber(text);
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

QStringList SplitList(const QString& text) { return text.split(QLatin1Char(',')); }

}  // namespace yorimaru
