/*
 * Checks where a dialog is placed over its owner, when a window is moved back onto the screen, and
 * how a tab strip lets its owner veto a change. The first two run tables of cases, one on plain
 * numbers and one on the real primary screen. The third sends mouse and key events, so its strip
 * must be exposed first.
 */
#include "ui/widgets/centreoverowner.h"
#include "ui/widgets/onscreen.h"
#include "ui/widgets/tabstrip.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace yorimaru;

TEST(CentreOverOwner, CentredThenKeptOnScreen) {
    struct Case {
        QRectF owner;
        QSizeF dialog;
        QPointF place;
    };
    const QSizeF screen(1920 * 15, 1080 * 15);  // 28800 x 16200
    // The first row centres as 1000 + (6300 - 2220) / 2 = 3040. A place is corrected for one edge
    // at most: in the sixth row 20500 - 15000 = 5500 runs over the right edge and becomes 28800 -
    // 30000 = -1200, while in the last 500 - 15000 = -14500 becomes 0 and stays, though the dialog
    // still passes the right edge.
    const Case cases[] = {
        {{1000, 1000, 6300, 5610}, {2220, 1710}, {3040, 2950}},
        {{1000, 1000, 6301, 5611},
         {2220, 1710},
         {3040, 2950}},  // 3040.5 and 2950.5: halves to even
        {{1000, 1000, 6303, 5613}, {2220, 1710}, {3042, 2952}},  // 3041.5 and 2951.5
        {{-5000, -4000, 6000, 5000}, {2220, 1710}, {0, 0}},      // off the left and top edges
        {{27000, 15000, 6000, 5000},
         {2220, 1710},
         {26580, 14490}},  // off the right and bottom edges
        {{20000, 10000, 1000, 1000},
         {30000, 17000},
         {-1200, -800}},  // larger than the screen: right edge wins
        {{0, 0, 1000, 1000}, {30000, 17000}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredPlace(c.owner, c.dialog, screen), c.place) << c.owner.x();
}

// A window counts as reachable while a strip of 50 x 30 pixels of it lies on a screen.
TEST(OnScreen, AStripToGrabKeepsTheWindowWhereItIs) {
    // QRect::right() is the last column inside, so a left edge at right() - 49 leaves 50 columns
    // on the screen and right() - 48 only 49. On the left, 400 - 350 leaves 50.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(400, 300);
    struct Case {
        QPoint topLeft;
        bool reachable;
    };
    const Case cases[] = {
        {screen.topLeft(), true},
        {QPoint(screen.right() - 49, screen.bottom() - 29), true},
        {QPoint(screen.right() - 48, screen.top()), false},
        {QPoint(screen.left(), screen.bottom() - 28), false},
        {QPoint(screen.left() - 350, screen.top() - 270), true},
        {QPoint(screen.left() - 351, screen.top()), false},
        {QPoint(-100000, -100000), false},
    };
    for (const Case& c : cases) {
        const QRect frame(c.topLeft, size);
        EXPECT_EQ(IsReachableOnScreen(frame), c.reachable) << c.topLeft.x() << "," << c.topLeft.y();
        const QRect kept = KeepReachable(frame);
        EXPECT_EQ(kept.size(), size);
        if (c.reachable)
            EXPECT_EQ(kept, frame);
        else
            EXPECT_EQ(kept.center(), screen.center());
    }
}

TEST(TabStrip, ARefusedChangeKeepsTheSelection) {
    TabStrip tabs;
    for (int i = 0; i < 3; ++i) tabs.addTab(QStringLiteral("tab %1").arg(i));
    tabs.resize(400, 30);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    bool allow = false;
    std::vector<std::pair<int, int>> asked;
    tabs.BeforeChange = [&](int from, int to) {
        asked.emplace_back(from, to);
        return allow;
    };
    // Attached after the tabs are added, as the first addTab already emits currentChanged.
    QSignalSpy changed(&tabs, &QTabBar::currentChanged);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(&tabs, Qt::Key_Right);
    EXPECT_EQ(tabs.currentIndex(), 0);
    allow = true;
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
    // Refused attempts are asked about too. The key asks for 0 to 1, not 2 to 3, because the
    // refused click left the selection at 0.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}, {0, 1}, {0, 2}}));
}
