#include "document/textforms.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace yorimaru {

double RoundHalfEven(double v) { return std::nearbyint(v); }  // default rounding mode: to even

QString FormatReal(double value, bool leadingZero) {
    if (!std::isfinite(value)) value = 0;
    char buf[64];
    // 7 significant digits, with "." whatever the locale of the process says.
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    // Back to plain decimal from the mantissa and exponent.
    QString s = QString::fromLatin1(buf, written.ptr - buf);
    const qsizetype ePos = s.indexOf(QLatin1Char('e'));
    const int exp = s.mid(ePos + 1).toInt();
    QString mant = s.left(ePos);
    const bool neg = mant.startsWith(QLatin1Char('-'));
    if (neg) mant.remove(0, 1);
    QString digits = mant;
    digits.remove(QLatin1Char('.'));  // 7 digits, point after the first
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    if (digits == QLatin1String("0")) return QStringLiteral("0");
    QString intPart, fracPart;
    const int pointAt = exp + 1;  // digits before the point
    if (pointAt <= 0) {
        fracPart = QString(-pointAt, QLatin1Char('0')) + digits;
    } else if (pointAt >= digits.size()) {
        intPart = digits + QString(pointAt - digits.size(), QLatin1Char('0'));
    } else {
        intPart = digits.left(pointAt);
        fracPart = digits.mid(pointAt);
    }
    if (intPart.isEmpty() && leadingZero) intPart = QStringLiteral("0");
    QString out = neg ? QStringLiteral("-") : QString();
    out += intPart;
    if (!fracPart.isEmpty()) out += QLatin1Char('.') + fracPart;
    return out;
}

double LenientNumber(const QString& text) {
    QByteArray t;
    t.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        t.append(c.unicode() < 128 ? char(c.unicode()) : '\x7f');
    }
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool neg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    QByteArray num;
    bool any = false;
    while (i < n && t[i] >= '0' && t[i] <= '9') { num.append(t[i++]); any = true; }
    if (i < n && t[i] == '.') {
        num.append(t[i++]);
        while (i < n && t[i] >= '0' && t[i] <= '9') { num.append(t[i++]); any = true; }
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
    // "." is the point whatever the locale of the process says.
    double v = 0;
    if (std::from_chars(num.constData(), num.constData() + num.size(), v).ec != std::errc() || !std::isfinite(v))
        return 0;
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
