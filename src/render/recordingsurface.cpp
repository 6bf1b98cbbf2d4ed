/*
 * Turns each drawing call into a line of text appended to one list, in call order. The pen and
 * colour setters also pass the value to Surface, because the text lines read the colour back from
 * there. The font and position setters add no line and show only in the lines that use them.
 */
#include "render/recordingsurface.h"

#include <cmath>

namespace yorimaru {

// For example 56.700 gives 56.7, 1440.000 gives 1440, and -0.0002 rounds to -0.000 and ends as 0.
QString FormatTwips(double v) {
    if (!std::isfinite(v)) return QString::number(v);
    QString s = QString::number(v, 'f', 3);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        // The zeros stop at the point, so those of a whole number such as 100 stay.
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// Without the escapes a quote inside the text would look like its end. Other characters, line
// feeds included, pass unchanged.
QString QuoteText(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (QChar c : s) {
        if (c == u'"' || c == u'\\') out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

namespace {
QString Numbers(const char* op, std::initializer_list<double> values) {
    QString s = QLatin1String(op);
    for (double v : values) {
        s += u' ';
        s += FormatTwips(v);
    }
    return s;
}
// " stretch N" for a condensed or widened text; nothing at 100 (or a value drawn as 100).
QString StretchText(int percent) {
    if (percent <= 0 || percent == 100) return {};
    return QStringLiteral(" stretch %1").arg(percent);
}
}  // namespace

void RecordingSurface::SetDrawWidth(int pixels) {
    Surface::SetDrawWidth(pixels);
    ops_.append(QStringLiteral("width %1").arg(pixels));
}

void RecordingSurface::SetDrawStyle(int style) {
    Surface::SetDrawStyle(style);
    ops_.append(QStringLiteral("style %1").arg(style));
}

void RecordingSurface::SetForeColor(int32_t rgb) {
    Surface::SetForeColor(rgb);
    ops_.append(QStringLiteral("color %1").arg(rgb));
}

void RecordingSurface::DrawLine(double x1, double y1, double x2, double y2) {
    ops_.append(Numbers("line", {x1, y1, x2, y2}));
}

void RecordingSurface::DrawBox(double x1, double y1, double x2, double y2) {
    ops_.append(Numbers("box", {x1, y1, x2, y2}));
}

void RecordingSurface::DrawFilledBox(double x1, double y1, double x2, double y2) {
    ops_.append(Numbers("fill", {x1, y1, x2, y2}));
}

void RecordingSurface::DrawArc(double cx, double cy, double radius, double start, double end) {
    ops_.append(Numbers("arc", {cx, cy, radius, start, end}));
}

// The position is recorded before Print moves it. Print adds the result to y: 9 points give 180
// twips. Name and text are appended, not given to arg, so a percent sign in them stays as it is.
double RecordingSurface::DrawText(const QString& text) {
    ops_.append(
        Numbers("text", {CurrentX(), CurrentY(), FontSize()}) +
        QStringLiteral(" %1 %2 %3 ").arg(int(FontBold())).arg(int(FontItalic())).arg(ForeColor()) +
        QuoteText(FontName()) + u' ' + QuoteText(text) + StretchText(FontStretch()));
    return FontSize() * 20;
}

// PrintVertical subtracts the result from x, so the next column starts to the left.
double RecordingSurface::DrawVerticalText(const QString& text, int direction) {
    ops_.append(
        Numbers("vtext", {CurrentX(), CurrentY(), FontSize()}) +
        QStringLiteral(" %1 %2 %3 ").arg(int(FontBold())).arg(int(FontItalic())).arg(ForeColor()) +
        QuoteText(FontName()) + QStringLiteral(" %1 ").arg(direction) + QuoteText(text) +
        StretchText(FontStretch()));
    return FontSize() * 20;
}

// Earlier lines stay in the list.
void RecordingSurface::DrawClear() { ops_.append(QStringLiteral("clear")); }

QString RecordingSurface::Text() const {
    QString s;
    for (const QString& op : ops_) {
        s += op;
        s += u'\n';
    }
    return s;
}

}  // namespace yorimaru
