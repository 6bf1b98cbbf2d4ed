#include "ui/main/paperwidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace yorimaru {

PaperWidget::PaperWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picPaper"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaperWidget::SetPaperSize(const QSize& px) {
    setFixedSize(px);
    // The layout runs on every resize of the window; the picture stays unless its size changes.
    const QSize size = px.expandedTo(QSize(1, 1));
    if (image_.size() == size) return;
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
}

void PaperWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), image_, event->rect());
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
