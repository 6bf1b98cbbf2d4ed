/*
 * Drives the main window's commands through the menu bar, the toolbar, the pop-up menu and the
 * mouse, and checks that the routes to a command end in the same action. The fixture is itself the
 * set of fake services the window is built on: modal dialogs, common dialogs and message boxes
 * leave their traces there, and Observe() turns them into one string and clears them for the next
 * step. Where the look of a menu matters, its picture is compared with that of a plain menu built
 * from the same captions.
 */
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/input/texteditdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace yorimaru;

namespace {

// The fakes are a base class and w is declared after app, so the window is destroyed first, then
// the App, and last the services it was given.
struct CommandsFixture : ::testing::Test, test::FakeServices {
    App app;
    std::unique_ptr<MainWindow> w;
    std::vector<std::string> ran;  // what each command opened, in order

    void SetUp() override {
        w = std::make_unique<MainWindow>(app, services);
        ASSERT_TRUE(w->Load());
        // A modal dialog is recorded by its object name; the item input has a handler of its own
        // and is recorded as "input", which the tests expect alone, without a second entry from
        // the general handler.
        modals.On<QDialog>([this](QDialog& d) { ran.push_back(d.objectName().toStdString()); });
        modals.On<TextEditDialog>([this](TextEditDialog&) { ran.push_back("input"); });
    }

    // What the last command did, as far as the scripted services saw it.
    std::string Observe() {
        // The later sources win: a message box over a common dialog, and that over a modal dialog.
        // For the print command the question's text is returned; when nothing was opened the
        // result is empty. Each source is cleared as it is read, so the next call reports only
        // what came after this one.
        std::string seen = ran.empty() ? "" : ran.back();
        ran.clear();
        // Only the first common dialog made is looked at, the one the window makes while it is
        // built and loaded.
        if (!dialogs.made.empty() && !dialogs.made[0]->uses.empty()) {
            seen = dialogs.made[0]->uses.back().kind;
            dialogs.made[0]->uses.clear();
        }
        if (!messages.shown.empty()) {
            seen = messages.shown.back().text.toStdString();
            messages.shown.clear();
        }
        return seen;
    }
};

QAction* Named(QObject* root, const char* name) {
    return root->findChild<QAction*>(QLatin1String(name));
}

QToolButton* Button(QObject* root, const char* key) {
    return root->findChild<QToolButton*>(QLatin1String(key));
}

// The picture of a menu shown at a place of the screen.
QImage Picture(QMenu* menu) {
    // The picture is taken while the menu is open, when it has its final size, and the menu is
    // hidden again so that it can't stay open over the next step.
    menu->popup(QPoint(100, 100));
    QImage picture = menu->grab().toImage();
    menu->hide();
    return picture;
}

}  // namespace

TEST_F(CommandsFixture, MenuBarCaptionsKeysAndSeparators) {
    // An empty caption stands for a separator and an empty key for no shortcut. An empty name
    // leaves the object name unchecked, as for the zoom submenu.
    struct Item {
        const char* name;
        const char16_t* caption;
        QKeySequence key;
    };
    const std::vector<std::pair<const char*, std::vector<Item>>> menus = {
        {"mnuFile",
         {{"mnuFileNewFile", u"ラベルファイルを新規に作成する(&N)", {}},
          {"mnuFileOpen", u"ラベルファイルを開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O)},
          {"mnuFileSave", u"ラベルファイルの保存(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S)},
          {"mnuFileSample", u"見本を開く(はがきの宛名面)(&M)", {}},
          {"mnuFileLine1", u"", {}},
          {"mnuFileExit", u"Yorimaru の終了(&X)", {}}}},
        {"mnuInput", {{"mnuInputGrid", u"項目の入力(&I)...", QKeySequence(Qt::CTRL | Qt::Key_I)}}},
        {"mnuOther",
         {{"mnuOtherItem", u"項目の設定(&S)...", {}},
          {"mnuOtherCorrect", u"位置の補正(&C)...", {}},
          {"mnuOtherRole", u"項目の役割(&R)...", {}},
          {"mnuOtherSheetStyle", u"用紙の登録(&P)...", {}},
          {"mnuOtherPostcodes", u"郵便番号データの読み込み(&Y)...", {}},
          {"", u"倍率の設定(&Z)", {}}}},
        {"mnuPrint",
         {{"mnuPrintSetting", u"プリンタの設定(&S)...", {}},
          {"mnuPrintPrint", u"印刷(&P)", QKeySequence(Qt::CTRL | Qt::Key_P)},
          {"mnuPrintCalibration", u"補正用の試し印刷(&T)...", {}},
          {"mnuPrintList", u"住所録から印刷(&L)...", {}}}},
        {"mnuHelp",
         {{"mnuHelpCommand", u"目次(&C)", {}},
          {"mnuHelpSerh", u"キーワードで検索(&S)...", {}},
          {"mnuHelpLine1", u"", {}},
          {"mnuHelpAbout", u"バージョン情報(&A)...", {}}}},
    };
    const QStringList titles{QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("入力(&I)"),
                             QStringLiteral("その他(&O)"), QStringLiteral("印刷(&P)"),
                             QStringLiteral("ﾍﾙﾌﾟ(&H)")};
    const auto bar = w->menuBar()->actions();
    ASSERT_EQ(bar.size(), 5);
    for (size_t m = 0; m < menus.size(); ++m) {
        SCOPED_TRACE(menus[m].first);
        QMenu* menu = bar[int(m)]->menu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->objectName(), QLatin1String(menus[m].first));
        EXPECT_EQ(menu->title(), titles[int(m)]);
        const auto actions = menu->actions();
        // Fatal on a difference, because the loop below takes the table's row by the action's
        // index.
        ASSERT_EQ(actions.size(), qsizetype(menus[m].second.size()));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Item& it = menus[m].second[size_t(i)];
            if (*it.name) {
                EXPECT_EQ(actions[int(i)]->objectName(), QLatin1String(it.name));
            }
            EXPECT_EQ(actions[int(i)]->text(), QString::fromUtf16(it.caption));
            EXPECT_EQ(actions[int(i)]->isSeparator(), QString::fromUtf16(it.caption).isEmpty());
            EXPECT_EQ(actions[int(i)]->shortcut(), it.key);
        }
    }
}

// The toolbar's pictures are the menu items' actions' own, yet the menus show captions and keys
// alone, with no room kept for a picture.
TEST_F(CommandsFixture, TheMenuBarsMenusShowCaptionsAndKeysOnly) {
    w->resize(800, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    for (QAction* title : w->menuBar()->actions()) {
        QMenu* menu = title->menu();
        SCOPED_TRACE(menu->objectName().toStdString());
        // The reference menu has the same captions and keys but no icons. If the real menu kept a
        // column for pictures, its captions would be moved to the side and the two images would
        // differ.
        QMenu plain;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                plain.addSeparator();
            } else if (a->menu()) {
                plain.addMenu(a->text());
            } else {
                QAction* p = plain.addAction(a->text());
                p->setShortcut(a->shortcut());
                // This menu is opened by popup(), as a context menu is, where shortcuts may be
                // left out; the menu bar's own menu shows them, so they are asked for here.
                p->setShortcutVisibleInContextMenu(true);
            }
        }
        // Opened through the menu bar, as a user opens it, and not by popup(), which could give
        // the menu the look of a context menu.
        w->menuBar()->setActiveAction(title);
        ASSERT_TRUE(menu->isVisible());
        const QImage shown = menu->grab().toImage();
        menu->hide();
        EXPECT_EQ(shown, Picture(&plain));
    }
}

// The menu item, the toolbar button and the pop-up item of a command are one action; each of the
// three, used as a user uses it, runs the command.
TEST_F(CommandsFixture, MenuToolbarAndPopUpRunTheSameCommand) {
    // The last member is what Observe() returns for the command: the kind of a common dialog, the
    // name of a modal one, or the text of a message box.
    struct Case {
        const char* menu;
        const char* toolbar;
        bool popup;
        std::string opens;
    };
    const Case cases[] = {
        {"mnuFileOpen", "OpenFile", false, "open"},
        {"mnuFileSave", "SaveFile", false, "save"},
        {"mnuInputGrid", "Input", true, "input"},
        {"mnuOtherItem", "Item", true, "frmItemSetting"},
        {"mnuOtherCorrect", "Correct", true, "frmPosCorrect"},
        {"mnuPrintPrint", "Print", true, "印刷を開始します、よろしいですか？"},
        {"mnuHelpAbout", "Help", false, "frmAbout"},
    };
    QMenu* popup = w->PopupMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        QAction* a = Named(w.get(), c.menu);
        ASSERT_TRUE(a);
        QToolButton* button = Button(w.get(), c.toolbar);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->defaultAction(), a);
        EXPECT_EQ(popup->actions().contains(a), c.popup);
        auto run = [&](const char* how, const std::function<void()>& use) {
            // The print command asks before it prints, and Cancel keeps it from going on. Most
            // commands here ask nothing, so the script is cleared after the use; otherwise the
            // unused answer would be left for a later question.
            messages.script.push_back(MsgAnswer::Cancel);
            use();
            messages.script.clear();
            EXPECT_EQ(Observe(), c.opens) << how;
            EXPECT_TRUE(w->paper()->hasFocus() || !w->isVisible());
        };
        run("menu", [&] { a->trigger(); });
        run("toolbar", [&] { button->click(); });
        if (c.popup) {
            run("pop-up", [&] {
                w->ShowPopupMenu(QPoint(300, 300));
                // The item's rectangle is in the menu's own coordinates, so its centre can be
                // given to the click as it is. The click must also close the pop-up, which is
                // checked below.
                QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(a).center());
            });
            EXPECT_FALSE(popup->isVisible());
        }
    }
    // New: the document is made anew from the stored defaults, by the menu and by the toolbar.
    QAction* newFile = Named(w.get(), "mnuFileNewFile");
    EXPECT_EQ(Button(w.get(), "NewFile")->defaultAction(), newFile);
    for (const auto& use : std::vector<std::function<void()>>{
             [&] { newFile->trigger(); }, [&] { Button(w.get(), "NewFile")->click(); }}) {
        // The path and the caption are made stale before each use, so the toolbar's run can't pass
        // on what the menu's run left behind. The effect is read from the App and the title, since
        // this command opens nothing that Observe() could report.
        app.FilePath = QStringLiteral("/tmp/old.dat");
        app.SetCaption(QStringLiteral("OLD.DAT - Yorimaru for Win"));
        use();
        EXPECT_TRUE(app.FilePath.isEmpty());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("無題 - Yorimaru for Win"));
    }
}

TEST_F(CommandsFixture, ToolbarButtonsInOrderWithTheirTips) {
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_TRUE(bar);
    QStringList keys, tips;
    for (QAction* a : bar->actions()) {
        // Separators are written as "-", so a single string checks the order of the buttons and
        // the groups they stand in, the leading separator included.
        keys << (a->isSeparator() ? QStringLiteral("-") : bar->widgetForAction(a)->objectName());
        if (!a->isSeparator()) {
            tips << a->toolTip();
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
            // The menus show the caption alone.
            EXPECT_FALSE(a->isIconVisibleInMenu()) << a->objectName().toStdString();
        }
    }
    EXPECT_EQ(keys.join(u' '),
              QStringLiteral("- NewFile OpenFile SaveFile - Input - Item Correct - Print - Help"));
    EXPECT_EQ(tips, (QStringList{QStringLiteral("ラベルファイルを新規に作成します"),
                                 QStringLiteral("ラベルファイルを開きます"),
                                 QStringLiteral("ラベルファイルを保存します"),
                                 QStringLiteral("項目の入力ウインドウを開きます"),
                                 QStringLiteral("項目の設定ウインドウを開きます"),
                                 QStringLiteral("位置の補正ウインドウを開きます"),
                                 QStringLiteral("印刷を開始します"),
                                 QStringLiteral("ヘルプを表示します")}));
    w->ToolbarButtonClicked(QStringLiteral("Nothing"));  // a key of no button does nothing
    EXPECT_EQ(Observe(), "");
}

TEST_F(CommandsFixture, PopUpOnPaperAndBackgroundWithoutZoomItems) {
    w->resize(800, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QMenu* popup = w->PopupMenu();
    // The pop-up is hidden at the end of each round, so the press on the background has to open it
    // anew.
    for (QWidget* target : {static_cast<QWidget*>(w->paper()), w->form()}) {
        QTest::mousePress(target, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_TRUE(popup->isVisible()) << target->objectName().toStdString();
        popup->hide();
    }
    EXPECT_EQ(popup->defaultAction()->objectName(), QStringLiteral("mnuInputGrid"));
    // The default item is bold in the pop-up, and only there: the pop-up looks like a menu of its
    // captions, the first in a bold font, without the shortcuts of the menu bar.
    EXPECT_FALSE(popup->defaultAction()->font().bold());
    QMenu plain;
    // A submenu takes over the visibility of the one it stands for: the zoom submenu is part of
    // the pop-up but hidden, and the reference must leave it out of its picture too.
    for (QAction* a : popup->actions()) {
        if (a->isSeparator())
            plain.addSeparator();
        else if (a->menu())
            plain.addMenu(a->text())->menuAction()->setVisible(a->isVisible());
        else
            plain.addAction(a->text());
    }
    QFont bold = plain.actions()[0]->font();
    bold.setBold(true);
    plain.actions()[0]->setFont(bold);
    // Set here as well, so a style that marks the default item in its own way marks it in both
    // pictures.
    plain.setDefaultAction(plain.actions()[0]);
    EXPECT_EQ(Picture(popup), Picture(&plain));
    QStringList shown;
    for (QAction* a : popup->actions())
        if (a->isVisible()) shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("項目の入力(&I)..."), QStringLiteral("-"),
                           QStringLiteral("項目の設定(&S)..."), QStringLiteral("位置の補正(&C)..."),
                           QStringLiteral("-"), QStringLiteral("印刷(&P)")}));
    // The hidden zoom items still run the zoom menu, and the menu bar's tick follows.
    auto* zoom = w->findChild<QMenu*>(QStringLiteral("mnuPM_PeperZoom"));
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->actions().size(), 4);
    // Triggered through the pop-up's action, then read from the menu bar's four: only item 3 may
    // be ticked. Going back to 0 afterwards shows that the tick moves in both directions.
    zoom->actions()[3]->trigger();
    EXPECT_EQ(app.MainViewZoomType, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_%1").arg(i))->isChecked(),
                  i == 3);
    zoom->actions()[0]->trigger();
    EXPECT_EQ(app.MainViewZoomType, 0);
    EXPECT_TRUE(Named(w.get(), "mnuOtherZoomItem_0")->isChecked());
}

TEST_F(CommandsFixture, DoubleClickOnPaperOrBackgroundOpensItemInput) {
    w->resize(800, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    for (QWidget* target : {static_cast<QWidget*>(w->paper()), w->form()}) {
        QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(Observe(), "input") << target->objectName().toStdString();
    }
    // Only the left button counts: a double click with the right one must open no dialog. The
    // pop-up menu it may bring up is not among the things Observe() reports.
    QTest::mouseDClick(w->form(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Observe(), "");
}

TEST_F(CommandsFixture, ADoubleClickOnThePaperOpensItemInputOnce) {
    w->resize(800, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ran.clear();
    QTest::mouseDClick(w->paper(), Qt::LeftButton, {}, QPoint(5, 5));
    // The whole list is compared, where Observe() would give just the last entry. A double click
    // handled by the paper and again by the background under it would leave "input" twice and fail
    // here.
    EXPECT_EQ(ran, std::vector<std::string>{"input"});
}

// At 50 % the sheet is smaller than the window; the yellow around picForm is the same background.
TEST_F(CommandsFixture, TheYellowBeyondTheSheetTakesTheRightClickAndTheDoubleClick) {
    w->ZoomItemClicked(0);
    w->resize(900, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* area = w->findChild<QAbstractScrollArea*>(QStringLiteral("previewArea"));
    ASSERT_TRUE(area);
    QWidget* beyond = area->viewport();
    const QPoint p(beyond->width() - 5, beyond->height() - 5);
    // The mouse events below are sent straight to the viewport, wherever the point lies. Were it
    // over the form, the test would say nothing about the area beyond the sheet, so it stops here.
    ASSERT_FALSE(w->form()->geometry().contains(p));
    QTest::mousePress(beyond, Qt::RightButton, {}, p);
    EXPECT_TRUE(w->PopupMenu()->isVisible());
    w->PopupMenu()->hide();
    ran.clear();
    QTest::mouseDClick(beyond, Qt::LeftButton, {}, p);
    EXPECT_EQ(ran, std::vector<std::string>{"input"});
}
