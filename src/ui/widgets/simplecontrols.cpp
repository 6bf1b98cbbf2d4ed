/*
 * Builds the small controls of the dialogs: buttons, the help connection, drawn lines and
 * clickable labels. ClickLabel paints itself from its stored text, alignment and background, so
 * each setter stores its value and asks for a repaint. Mouse and keyboard both end in the Clicked
 * function, and changes of text, width or shrinking all go through FitText, which chooses the
 * font.
 */
#include "ui/widgets/simplecontrols.h"

#include "platform/help.h"
#include "ui/widgets/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace yorimaru {

QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name,
                        const QRect& place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    return b;
}

void ConnectHelp(QWidget* dialog, QPushButton* cmdHelp, Help* help, int topic) {
    QObject::connect(cmdHelp, &QPushButton::clicked, dialog, [help, topic] {
        if (help) help->Topic(topic);
    });
    // F1 goes through click(), which does nothing on a disabled button, so disabling the button
    // turns the key off too.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), dialog), &QShortcut::activated,
                     cmdHelp, &QPushButton::click);
}

LineControl::LineControl(QWidget* parent, double x1, double y1, double x2, double y2,
                         const QColor& colour, Qt::PenStyle style)
    : QWidget(parent), colour_(colour), style_(style), horizontal_(y1 == y2) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int px1 = TwipsToPxX(std::min(x1, x2)), px2 = TwipsToPxX(std::max(x1, x2));
    const int py1 = TwipsToPxY(std::min(y1, y2)), py2 = TwipsToPxY(std::max(y1, y2));
    // Both end pixels belong to the line, hence the + 1: at 96 dpi, 150 to 1500 twips is pixel 10
    // to 100, a width of 91. It also leaves a horizontal or vertical line one pixel thick.
    setGeometry(px1, py1, std::max(1, px2 - px1 + 1), std::max(1, py2 - py1 + 1));
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A pen of width 0 is cosmetic: one pixel wide under any scaling.
    p.setPen(QPen(colour_, 0, style_));
    if (horizontal_)
        p.drawLine(0, 0, width() - 1, 0);
    else
        p.drawLine(0, 0, 0, height() - 1);
}

// The single border and one pixel of room on each side of the text.
ClickLabel::ClickLabel(QWidget* parent) : QWidget(parent) {
    setContentsMargins(2, 1, 2, 1);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::setText(const QString& text) {
    text_ = text;
    setAccessibleDescription(text);
    FitText();
    update();
}

void ClickLabel::setShrinkToFit(bool on) {
    // Without this return, a second call with true would store the already shrunk font as the full
    // one.
    if (on == shrinkToFit_) return;
    if (on)
        fullFont_ = font();
    else
        setFont(fullFont_);
    shrinkToFit_ = on;
    FitText();
    update();
}

void ClickLabel::FitText() {
    if (!shrinkToFit_) return;
    // Starts from the full font each time, so the text grows again when it gets shorter or the box
    // wider.
    QFont f = fullFont_;
    const int room = contentsRect().width();
    if (room > 0) {
        // A quarter point (or one pixel) at a time: the largest size at which the whole text fits.
        while (QFontMetrics(f).horizontalAdvance(text_) > room) {
            // pointSizeF() is -1 for a font set in pixels, which then takes the second branch. A 9
            // point font goes to 8.75, 8.5 and so on; at 1 point pixelSize() is -1 and the loop
            // ends, even if the text is still too wide.
            if (f.pointSizeF() > 1)
                f.setPointSizeF(std::max(1.0, f.pointSizeF() - 0.25));
            else if (f.pixelSize() > 1)
                f.setPixelSize(f.pixelSize() - 1);
            else
                break;
        }
    }
    if (f != font()) setFont(f);
}

void ClickLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitText();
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
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // drawRect draws its right and bottom edges one pixel beyond the given size, so the rectangle
    // is reduced to keep them inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));  // the single border
    if (!text_.isEmpty()) p.drawText(contentsRect(), int(alignment_), text_);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(1, 1, -1, -1);
        focus.backgroundColor = background_;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
            event->accept();
            // Holding the key down clicks once. The repeats are still accepted, so that Enter does
            // not go on to the dialog's default button.
            if (!event->isAutoRepeat() && Clicked) Clicked();
            return;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that began elsewhere, or a release after dragging off the label, is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && Clicked) Clicked();
}

}  // namespace yorimaru
