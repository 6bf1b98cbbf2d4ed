/*
 * Starts the main window once for each damaged setting and checks that the values are brought back
 * into range: no message, twelve labels, a zoom type from 0 to 3 and a window that touches the
 * screen. Each round has its own App and fake store, so one bad value can't hide or cause the
 * effect of another.
 */
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QGuiApplication>
#include <QScreen>

using namespace yorimaru;

// A settings file edited by hand into nonsense still opens a window a person can use.
TEST(AbsurdSettings, TheProgramStartsWithAUsableWindowAndDocument) {
    struct Case {
        const char* key;
        QString value;
    };
    const QString thousand = QStringList(1000, QStringLiteral("0")).join(u',');
    const Case cases[] = {
        {"MainViewZoomType", QStringLiteral("99")},
        {"MainViewZoomType", QStringLiteral("-3")},
        {"MainWindowState", QStringLiteral("7")},
        {"MainPos", QStringLiteral("1000000000,1000000000,1000000000,1000000000")},
        {"MainPos", QStringLiteral("-1e30,5,0,0")},
        {"SetItem(0)", thousand},
        {"SetFontSize(0)", QStringLiteral("1e38,-5,0,nan,inf")},
        {"PosCorrect", QStringLiteral("99999,-99999")},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.left(40).toStdString());
        App app;
        test::FakeServices fake;
        {
            App first;
            CheckAppVersion(first, fake.store, fake.busy, {28800, 16200});
        }
        // Saved after the version check, so nothing that check stores can replace the bad value
        // before the window loads it.
        fake.store.Save(kAppName, kSettingsSection, QLatin1String(c.key), c.value);
        MainWindow w(app, fake.services);
        ASSERT_TRUE(w.Load());
        EXPECT_TRUE(fake.messages.shown.empty());
        EXPECT_EQ(app.LabelCount, 12);
        EXPECT_GE(app.MainViewZoomType, 0);
        EXPECT_LE(app.MainViewZoomType, 3);
        EXPECT_GT(w.paper()->width(), 100);
        EXPECT_TRUE(screen.intersects(w.geometry()));
        // A minimum width beyond the screen's is accepted, with one pixel to spare.
        EXPECT_LE(w.width(), std::max(screen.width(), w.minimumWidth()) + 1);
        // Exactly one zoom item is ticked, even for 99 or -3.
        int ticked = 0;
        for (int i = 0; i < 4; ++i)
            ticked +=
                w.findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_%1").arg(i))->isChecked();
        EXPECT_EQ(ticked, 1);
    }
}
