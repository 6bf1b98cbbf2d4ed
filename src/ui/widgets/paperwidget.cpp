#include "ui/widgets/paperwidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace yorimaru {

PaperWidget::PaperWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picPaper"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PaperWidget::SetPaperSize(const QSize& px) {
    setFixedSize(px);
    // The layout runs on every resize of the window; the picture stays unless its size changes.
    // It has the screen's pixels (twice the widget's on a 200 % screen), so that lines and
    // characters are drawn at the screen's resolution rather than enlarged.
    const qreal ratio = devicePixelRatioF();
    const QSize size = (QSizeF(px.expandedTo(QSize(1, 1))) * ratio).toSize();
    if (image_.size() == size && image_.devicePixelRatio() == ratio) return false;
    image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::white);
    return true;
}

void PaperWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    const qreal ratio = image_.devicePixelRatio();
    p.drawImage(r, image_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

// A click handled here is accepted, so that it does not go on to picForm, which would run the
// same command a second time.
void PaperWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        Q_EMIT RightClicked(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PaperWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT DoubleClicked();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace yorimaru
