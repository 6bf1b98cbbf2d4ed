#include "ui/widgets/dialogframe.h"

#include "ui/widgets/twips.h"

#include <QMargins>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace yorimaru {

namespace {
constexpr double kControlMargin =
    30;  // twips kept free beyond the lowest and the rightmost control

QMargins FrameMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}
}  // namespace

// QWidget::frameGeometry() comes out one pixel short in each direction for a window that has no
// frame information yet, so the frame is added to the inside here.
QSize FrameSizePx(const QWidget* window) {
    const QMargins m = FrameMargins(window);
    return window->size().grownBy(m);
}

void SetFixedFrameSize(QWidget* dialog, double widthTwips, double heightTwips) {
    dialog->winId();  // the platform tells the frame of a window once it exists
    const QMargins m = FrameMargins(dialog);
    const int width = TwipsToPxX(widthTwips, dialog), height = TwipsToPxY(heightTwips, dialog);
    const QRect controls = dialog->childrenRect();
    const int needWidth =
        std::min(width, controls.right() + 1 + TwipsToPxX(kControlMargin, dialog));
    const int needHeight =
        std::min(height, controls.bottom() + 1 + TwipsToPxY(kControlMargin, dialog));
    dialog->setFixedSize(std::max(width - m.left() - m.right(), needWidth),
                         std::max(height - m.top() - m.bottom(), needHeight));
}

}  // namespace yorimaru
