#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPushButton;

namespace yorimaru {

class Help;

// A push button of `parent` with its caption and its control name as object name (cmdDecision),
// at a place in pixels.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name,
                        const QRect& place);

// The dialog's ﾍﾙﾌﾟ button opens its help topic through `help` (none: nothing), and F1 anywhere
// in the dialog clicks the button.
void ConnectHelp(QWidget* dialog, QPushButton* cmdHelp, Help* help, int topic);

// A line control: a straight line from one point to another of its parent, in twips, one pixel
// wide, drawn in a colour and pen style. It takes no mouse input.
class LineControl final : public QWidget {
public:
    LineControl(QWidget* parent, double x1, double y1, double x2, double y2, const QColor& colour,
                Qt::PenStyle style = Qt::SolidLine);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    Qt::PenStyle style_;
    bool horizontal_;
};

// A label that reports a click (press and release of the left button over it), or Space or Enter
// while it has the keyboard focus; Tab reaches it. A disabled label reports nothing.
class ClickLabel final : public QWidget {
public:
    explicit ClickLabel(QWidget* parent = nullptr);

    std::function<void()> Clicked;

    void setText(const QString& text);
    QString text() const { return text_; }
    void setAlignment(Qt::Alignment a);
    // A narrow box (a number) keeps its whole text readable: a text wider than the box's contents
    // is drawn in a smaller size of the box's font, so that font() always fits the text into
    // contentsRect().
    void setShrinkToFit(bool on);
    // The background colour (white for the font boxes, the item's colour for the colour box).
    void setBackground(const QColor& c);
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitText();

    QString text_;
    bool shrinkToFit_ = false;
    QFont fullFont_;  // the font before any shrinking
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QColor background_ = Qt::white;
    bool pressed_ = false;
};

}  // namespace yorimaru
