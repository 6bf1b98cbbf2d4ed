/*
 * Converts twips to pixels by the logical dots per inch of a widget's screen, or of the primary
 * screen without one.
 */
#include "ui/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace yorimaru {

namespace {
const QScreen* ScreenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}
// A missing or senseless resolution counts as 96, which also keeps the division by it from
// failing.
double Dpi(qreal dpi) { return dpi > 1 ? dpi : 96.0; }
}  // namespace

double TwipsPerPixelX(const QWidget* w) {
    const QScreen* s = ScreenOf(w);
    return 1440.0 / (s ? Dpi(s->logicalDotsPerInchX()) : 96.0);
}

double TwipsPerPixelY(const QWidget* w) {
    const QScreen* s = ScreenOf(w);
    return 1440.0 / (s ? Dpi(s->logicalDotsPerInchY()) : 96.0);
}

namespace {
// Places from a settings file may be anything; a window system takes a few million pixels at most.
int ToPx(double px) {
    // NaN would pass through clamp, and lround has no defined result for it.
    if (!std::isfinite(px)) return 0;
    return int(std::lround(std::clamp(px, -1e7, 1e7)));
}
}  // namespace

int TwipsToPxX(double twips, const QWidget* w) { return ToPx(twips / TwipsPerPixelX(w)); }
int TwipsToPxY(double twips, const QWidget* w) { return ToPx(twips / TwipsPerPixelY(w)); }

QRect TwipsToPx(double left, double top, double width, double height, const QWidget* w) {
    // The size is rounded apart from the place, so equal widths stay equal: at 96 dpi, 100 twips
    // is 7 pixels anywhere.
    return QRect(TwipsToPxX(left, w), TwipsToPxY(top, w), TwipsToPxX(width, w),
                 TwipsToPxY(height, w));
}

}  // namespace yorimaru
