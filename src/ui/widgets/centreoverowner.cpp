/*
 * Centres a dialog over its owner and keeps it on the screen. CentreOverOwner measures both frames
 * in pixels and converts them to twips, CentredPlace does the arithmetic on plain numbers, and the
 * result goes back to whole pixels for the move.
 */
#include "ui/widgets/centreoverowner.h"

#include "document/textforms.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace yorimaru {

QPointF CentredPlace(const QRectF& o, const QSizeF& d, const QSizeF& screen) {
    double left = RoundHalfEven(o.left() + (o.width() - d.width()) / 2);
    // With the owner at 9000 and 4000 wide, a 6000 dialog would start at 8000 and end at 14000; on
    // a 12000 screen it moves to 6000.
    if (left + d.width() > screen.width())
        left = screen.width() - d.width();
    else if (left < 0)
        left = 0;
    double top = RoundHalfEven(o.top() + (o.height() - d.height()) / 2);
    if (top + d.height() > screen.height())
        top = screen.height() - d.height();
    else if (top < 0)
        top = 0;
    return {left, top};
}

void CentreOverOwner(const QWidget* owner, QWidget* dialog) {
    const double tx = TwipsPerPixelX(dialog), ty = TwipsPerPixelY(dialog);
    // A top-level window's pos() is the top-left of its frame.
    const QRect of = owner ? QRect(owner->pos(), FrameSizePx(owner)) : QRect();
    const QSize df = FrameSizePx(dialog);
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize screen = s ? s->size() : QSize(1024, 768);
    const QPointF p =
        CentredPlace(QRectF(of.left() * tx, of.top() * ty, of.width() * tx, of.height() * ty),
                     QSizeF(df.width() * tx, df.height() * ty),
                     QSizeF(screen.width() * tx, screen.height() * ty));
    dialog->move(int(std::lround(p.x() / tx)), int(std::lround(p.y() / ty)));
}

}  // namespace yorimaru
