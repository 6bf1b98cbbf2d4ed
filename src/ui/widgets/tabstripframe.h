#pragma once

#include <QWidget>

namespace yorimaru {

class TabStrip;

// The tab strip as one control, as the platform's tab control is: the tabs (a TabStrip) along the
// top of the control's rectangle and a framed page under them. Controls placed on the page are
// children of this widget, inside ClientArea().
class TabStripFrame final : public QWidget {
    Q_OBJECT
public:
    explicit TabStripFrame(QWidget* parent = nullptr);

    TabStrip* Tabs() const { return tabs_; }
    // The inside of the page under the tabs, in pixels, in this widget's coordinates. It follows
    // the height of the tab row, so ask for it after the tabs are built and the size is set.
    QRect ClientArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int TabRowHeight() const;
    int FrameWidth() const;

    TabStrip* tabs_ = nullptr;
};

}  // namespace yorimaru
