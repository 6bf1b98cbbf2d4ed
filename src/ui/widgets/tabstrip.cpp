/*
 * Takes over the clicks, keys and wheel steps that would change the tab and sends them to
 * RequestChange, which alone asks BeforeChange and then sets the index. Input that selects no
 * other tab by mouse, and keys without a meaning here, stay with QTabBar.
 */
#include "ui/widgets/tabstrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace yorimaru {

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(true);
    setExpanding(false);
    setDrawBase(true);
    // The scroll arrows are worked with the mouse; the arrow keys move between the tabs.
    for (QToolButton* arrow : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        arrow->setFocusPolicy(Qt::NoFocus);
}

bool TabStrip::RequestChange(int to) {
    // Left on the first tab asks for -1 and Right on the last for count(); both end here, without
    // a question to the owner.
    if (to < 0 || to >= count()) return false;
    if (to == currentIndex()) return true;
    if (BeforeChange && !BeforeChange(currentIndex(), to)) return false;
    setCurrentIndex(to);
    // Reads the index again, since a slot on currentChanged may already have moved it.
    return currentIndex() == to;
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int to = tabAt(event->position().toPoint());
        if (to >= 0 && to != currentIndex()) {
            RequestChange(to);
            event->accept();
            return;
        }
    }
    QTabBar::mousePressEvent(event);
}

void TabStrip::keyPressEvent(QKeyEvent* event) {
    int to = -1;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            to = currentIndex() - 1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            to = currentIndex() + 1;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = count() - 1;
            break;
        default:
            QTabBar::keyPressEvent(event);
            return;
    }
    RequestChange(to);
    event->accept();
}

void TabStrip::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    // Turning the wheel up goes to the previous tab, one tab for each event however large its
    // delta.
    if (dy != 0) RequestChange(currentIndex() + (dy > 0 ? -1 : 1));
    event->accept();
}

}  // namespace yorimaru
