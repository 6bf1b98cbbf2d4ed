/*
 * Places a TabStrip along the top and draws the page frame beneath it with the style's own tab
 * widget primitive. ClientArea is the base of both layout and painting: paintEvent widens it by
 * the frame width to get the page's outline.
 */
#include "ui/widgets/tabstripframe.h"

#include "ui/widgets/tabstrip.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

namespace yorimaru {

TabStripFrame::TabStripFrame(QWidget* parent) : QWidget(parent) {
    tabs_ = new TabStrip(this);
    // The page draws the line under the tabs, as a tab widget does.
    tabs_->setDrawBase(false);
    // The frame is painted with the selected tab's rectangle, so it must be drawn anew when the
    // selection moves.
    connect(tabs_, &QTabBar::currentChanged, this, qOverload<>(&QWidget::update));
}

int TabStripFrame::TabRowHeight() const { return tabs_->sizeHint().height(); }

int TabStripFrame::FrameWidth() const {
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

QRect TabStripFrame::ClientArea() const {
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The page starts a little under the tabs. With a row of 24, an overlap of 2 and a frame of 1,
    // a 300 x 200 control has its client area at 1, 23, sized 298 x 176.
    const int top = std::max(0, TabRowHeight() - overlap);
    const int fw = FrameWidth();
    return QRect(0, top, width(), height() - top).adjusted(fw, fw, -fw, -fw);
}

void TabStripFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tabs_->setGeometry(0, 0, width(), TabRowHeight());
    tabs_->raise();
}

void TabStripFrame::paintEvent(QPaintEvent*) {
    const int fw = FrameWidth();
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = ClientArea().adjusted(-fw, -fw, fw, fw);
    opt.lineWidth = fw;
    opt.shape = tabs_->shape();
    opt.tabBarSize = tabs_->size();
    opt.tabBarRect = tabs_->geometry();
    opt.selectedTabRect = tabs_->tabRect(tabs_->currentIndex()).translated(tabs_->pos());
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

}  // namespace yorimaru
