#pragma once

#include <QSize>

class QWidget;

namespace yorimaru {

// The size of a window with its frame (title bar and borders), in pixels, where the platform
// tells the frame; the size of its inside where it does not (yet).
QSize FrameSizePx(const QWidget* window);

// Fixes the size of a dialog whose design gives its outer size in twips, title bar included: the
// inside is that size less the frame the platform reports, but never so small that it cuts off a
// control (the controls keep their places inside). Call it once the controls are in place.
void SetFixedFrameSize(QWidget* dialog, double widthTwips, double heightTwips);

}  // namespace yorimaru
