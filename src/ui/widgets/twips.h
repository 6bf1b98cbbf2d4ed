#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace yorimaru {

// Twips per pixel of the screen a widget is on (the primary screen without a widget):
// 1440 / the screen's logical dots per inch, 15 at 96 dpi.
double TwipsPerPixelX(const QWidget* w = nullptr);
double TwipsPerPixelY(const QWidget* w = nullptr);

// Twips to whole pixels of the primary screen, rounded to the nearest pixel.
int TwipsToPxX(double twips, const QWidget* w = nullptr);
int TwipsToPxY(double twips, const QWidget* w = nullptr);
QRect TwipsToPx(double left, double top, double width, double height, const QWidget* w = nullptr);

}  // namespace yorimaru
