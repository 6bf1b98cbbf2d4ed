/*
 * Measures the primary screen in twips and brings window places back within reach: KeepReachable
 * tests a frame with IsReachableOnScreen and falls back to CentredOnPrimaryScreen.
 */
#include "ui/widgets/onscreen.h"

#include "settings/settingsops.h"
#include "ui/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace yorimaru {

ScreenTwips PrimaryScreenTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize size = s ? s->size() : QSize(1024, 768);
    return {size.width() * TwipsPerPixelX(), size.height() * TwipsPerPixelY()};
}

bool IsReachableOnScreen(const QRect& frame) {
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect seen = s->availableGeometry().intersected(frame);
        // One screen alone must show the whole strip: 30 pixels of width on each of two screens do
        // not add up to 50.
        if (seen.width() >= 50 && seen.height() >= 30) return true;
    }
    return false;
}

QRect CentredOnPrimaryScreen(const QRect& frame) {
    QRect r = frame;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        r.moveCenter(primary->availableGeometry().center());
    return r;
}

QRect KeepReachable(const QRect& frame) {
    return IsReachableOnScreen(frame) ? frame : CentredOnPrimaryScreen(frame);
}

}  // namespace yorimaru
