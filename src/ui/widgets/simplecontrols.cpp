#include "ui/widgets/simplecontrols.h"

#include "ui/widgets/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace yorimaru {

QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name,
                        const QRect& place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    return b;
}

LineControl::LineControl(QWidget* parent, double x1, double y1, double x2, double y2, const QColor& colour,
                         Qt::PenStyle style)
    : QWidget(parent), colour_(colour), style_(style), horizontal_(y1 == y2) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int px1 = TwipsToPxX(std::min(x1, x2)), px2 = TwipsToPxX(std::max(x1, x2));
    const int py1 = TwipsToPxY(std::min(y1, y2)), py2 = TwipsToPxY(std::max(y1, y2));
    setGeometry(px1, py1, std::max(1, px2 - px1 + 1), std::max(1, py2 - py1 + 1));
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(colour_, 0, style_));
    if (horizontal_)
        p.drawLine(0, 0, width() - 1, 0);
    else
        p.drawLine(0, 0, 0, height() - 1);
}

ClickLabel::ClickLabel(QWidget* parent) : QWidget(parent) {}

void ClickLabel::setText(const QString& text) {
    text_ = text;
    update();
}

void ClickLabel::setAlignment(Qt::Alignment a) {
    alignment_ = a;
    update();
}

void ClickLabel::setBackground(const QColor& c) {
    background_ = c;
    update();
}

void ClickLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, background_);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawRect(r.adjusted(0, 0, -1, -1));  // the single border
    if (!text_.isEmpty()) p.drawText(r.adjusted(3, 0, -3, 0), int(alignment_), text_);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && Clicked) Clicked();
}

}  // namespace yorimaru
