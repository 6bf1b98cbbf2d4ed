/*
 * Turns two tool buttons into one control that only reports steps. Arrow clicks and the matching
 * arrow keys end in the same two signals, SpinUp and SpinDown. The orientation given at
 * construction decides the arrows' directions, their layout and which keys count. The focus
 * belongs to the whole control, which paints a frame around the arrows while it has it.
 */
#include "ui/widgets/spinbutton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace yorimaru {

SpinButton::SpinButton(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent),
      orientation_(orientation),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    const bool horizontal = orientation == Qt::Horizontal;
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up_->setObjectName(horizontal ? QStringLiteral("rightArrow") : QStringLiteral("upArrow"));
    down_->setObjectName(horizontal ? QStringLiteral("leftArrow") : QStringLiteral("downArrow"));
    for (QToolButton* b : {up_, down_}) {
        // With auto repeat, a button held down emits clicked again and again, and each one is
        // passed on as a signal.
        b->setAutoRepeat(true);
        // The focus must stay with the control itself, whose keyPressEvent and focus frame depend
        // on it.
        b->setFocusPolicy(Qt::NoFocus);
    }
    up_->setAccessibleName(horizontal ? QStringLiteral("右へ") : QStringLiteral("上へ"));
    down_->setAccessibleName(horizontal ? QStringLiteral("左へ") : QStringLiteral("下へ"));
    setFocusPolicy(Qt::StrongFocus);
    connect(up_, &QToolButton::clicked, this, &SpinButton::SpinUp);
    connect(down_, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

// The arrows stand one pixel inside the edge, where the focus shows.
void SpinButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width() - 2, h = height() - 2;
    if (orientation_ == Qt::Horizontal) {
        // The second arrow takes the odd pixel: a control 41 wide leaves 39, so the left arrow
        // gets 19 and the right one 20.
        down_->setGeometry(1, 1, w / 2, h);
        up_->setGeometry(1 + w / 2, 1, w - w / 2, h);
    } else {
        up_->setGeometry(1, 1, w, h / 2);
        down_->setGeometry(1, 1 + h / 2, w, h - h / 2);
    }
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    const bool horizontal = orientation_ == Qt::Horizontal;
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Up:
            // Lets Right through only when horizontal and Up only when vertical; the other key
            // leaves the switch and goes to QWidget, as unhandled keys do.
            if ((event->key() == Qt::Key_Right) != horizontal) break;
            event->accept();
            emit SpinUp();
            return;
        case Qt::Key_Left:
        case Qt::Key_Down:
            if ((event->key() == Qt::Key_Left) != horizontal) break;
            event->accept();
            emit SpinDown();
            return;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void SpinButton::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Highlight));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SpinButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // paintEvent draws by hasFocus(), so a change of focus needs a repaint.
    update();
}

void SpinButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace yorimaru
