#include "ui/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace yorimaru {

namespace {
const QScreen* ScreenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}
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

int TwipsToPxX(double twips, const QWidget* w) { return int(std::lround(twips / TwipsPerPixelX(w))); }
int TwipsToPxY(double twips, const QWidget* w) { return int(std::lround(twips / TwipsPerPixelY(w))); }

QRect TwipsToPx(double left, double top, double width, double height, const QWidget* w) {
    return QRect(TwipsToPxX(left, w), TwipsToPxY(top, w), TwipsToPxX(width, w), TwipsToPxY(height, w));
}

}  // namespace yorimaru
