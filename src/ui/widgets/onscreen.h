#pragma once

#include <QRect>

namespace yorimaru {

struct ScreenTwips;

// The primary screen's size in twips (1024 x 768 pixels without a screen): the screen the
// built-in window places are centred on.
ScreenTwips PrimaryScreenTwips();

// True when enough of `frame` (pixels of the virtual desktop) lies on the usable area of some
// screen to grab it by its title bar: a strip of at least 50 x 30 pixels.
bool IsReachableOnScreen(const QRect& frame);
// `frame` with its size, centred on the primary screen's usable area; as it is without a screen.
QRect CentredOnPrimaryScreen(const QRect& frame);
// `frame` where it is when it is reachable, else centred on the primary screen: a window placed
// off every screen (a monitor that is gone, a hand-edited place) could never be reached.
QRect KeepReachable(const QRect& frame);

}  // namespace yorimaru
