#pragma once

#include <QTabBar>

#include <functional>

namespace yorimaru {

// A tab strip whose owner can refuse a change of the selected tab before it happens: a click on
// another tab, the arrow keys and the mouse wheel first ask BeforeChange(from, to); when it
// answers false the selection stays and nothing else happens. Changes made by the program
// (setCurrentIndex) are not asked about.
class TabStrip final : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    std::function<bool(int from, int to)> BeforeChange;

    // Selects tab `to` as a user's click on it would: asks first, then changes. Returns whether
    // the selection is now `to`.
    bool RequestChange(int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace yorimaru
