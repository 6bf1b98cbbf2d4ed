/*
 * Loads the main window with fake services, checks the Help menu's entries in order, then triggers
 * the two help commands and checks the recorded call and the focus after each.
 */
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>

using namespace yorimaru;

TEST(HelpMenu, ContentsAndKeywordSearchThenTheFocusIsOnThePaper) {
    App app;
    // Declared before the window, so it is destroyed after it.
    test::FakeServices fake;
    test::RecordingHelp& help = fake.help;
    MainWindow w(app, fake.services);
    ASSERT_TRUE(w.Load());

    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuHelp"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    QStringList captions, names;
    for (QAction* a : menu->actions()) {
        captions << a->text();
        names << a->objectName();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("mnuHelpCommand"), QStringLiteral("mnuHelpSerh"),
                                  QStringLiteral("mnuHelpLine1"), QStringLiteral("mnuHelpAbout")}));
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("目次(&C)"), QStringLiteral("キーワードで検索(&S)..."),
                           QString(), QStringLiteral("バージョン情報(&A)...")}));

    struct Case {
        const char* action;
        std::string call;
    };
    const Case cases[] = {{"mnuHelpCommand", "contents"}, {"mnuHelpSerh", "search"}};
    for (const Case& c : cases) {
        // Without this the second pass would compare {"contents", "search"} with {"search"}.
        help.calls.clear();
        // Focus left on the paper by the previous pass would let the last check pass without the
        // action moving it.
        w.paper()->clearFocus();
        ASSERT_NE(w.focusWidget(), w.paper());
        w.findChild<QAction*>(QLatin1String(c.action))->trigger();
        EXPECT_EQ(help.calls, std::vector<std::string>{c.call}) << c.action;
        // QWidget::focusWidget() gives the window's own focus child, so the window need not be
        // shown or active.
        EXPECT_EQ(w.focusWidget(), w.paper()) << c.action;
    }
}
