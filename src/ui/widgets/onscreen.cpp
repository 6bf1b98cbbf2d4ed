#include "ui/widgets/onscreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace yorimaru {

bool IsReachableOnScreen(const QRect& frame) {
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect seen = s->availableGeometry().intersected(frame);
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
