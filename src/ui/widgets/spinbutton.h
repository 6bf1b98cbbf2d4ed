#pragma once

#include <QWidget>

class QToolButton;

namespace yorimaru {

// A spin button: two arrow buttons side by side (horizontal) or one above the other (vertical).
// Each press of an arrow raises one signal, and holding it down repeats the signal; the control
// keeps no value of its own. It takes the keyboard focus; the arrow keys of its direction act as
// its arrows.
//   vertical:   the up arrow raises SpinUp, the down arrow SpinDown
//   horizontal: the right arrow raises SpinUp, the left arrow SpinDown
class SpinButton final : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }
    // The arrow that raises SpinUp (up or right) and the one that raises SpinDown (down or left).
    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

Q_SIGNALS:
    void SpinUp();
    void SpinDown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Qt::Orientation orientation_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace yorimaru
