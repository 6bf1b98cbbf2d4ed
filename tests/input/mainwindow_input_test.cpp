/*
 * Follows item input from the main window's menu through the input dialog to the document, the
 * preview and the title. The handler registered with modals.On stands for the user and runs while
 * the dialog is open, so it must be set before the menu action or InputGrid() is called; checks
 * after that call see the finished result. Confirmed texts land in app.LabelTexts by label and
 * item, and DataChanged goes from 0 to -1.
 */
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/input/itemcopydialog.h"
#include "ui/input/texteditdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/tabstrip.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace yorimaru;

namespace {

// The order of destruction matters: w goes first, then app, then the FakeServices base, so the
// window does not outlive the document and services it was built on.
struct InputMenuFixture : ::testing::Test, test::FakeServices {
    App app;
    std::unique_ptr<MainWindow> w;

    InputMenuFixture() {
        w = std::make_unique<MainWindow>(app, services);
        EXPECT_TRUE(w->Load());
    }
    QAction* InputGrid() const { return w->findChild<QAction*>(QStringLiteral("mnuInputGrid")); }
};

QLineEdit* Box(TextEditDialog& d, int item) {
    return d.findChild<QLineEdit*>(QStringLiteral("txtItemEdit_%1").arg(item));
}
TabStrip* Tabs(TextEditDialog& d) { return d.findChild<TabStrip*>(QStringLiteral("tabTextEdit")); }
void Click(TextEditDialog& d, const char* button) {
    QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

}  // namespace

TEST_F(InputMenuFixture, TheInputMenuOffersItemInputOnCtrlI) {
    auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuInput"));
    ASSERT_TRUE(menu && InputGrid());
    EXPECT_EQ(menu->title(), QStringLiteral("入力(&I)"));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0], InputGrid());
    EXPECT_EQ(InputGrid()->text(), QStringLiteral("項目の入力(&I)..."));
    EXPECT_EQ(InputGrid()->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
}

TEST_F(InputMenuFixture, TextsTypedOnTwoTabsReachTheDocumentAndThePreviewRedraws) {
    // Draws are counted from here: cmdUpdate adds one with the dialog still open and cmdDecision a
    // second, hence draws + 2 at the end.
    const int draws = w->DrawCount();
    int opened = 0;
    modals.On<TextEditDialog>([&](TextEditDialog& d) {
        ++opened;
        d.show();
        Box(d, 0)->setText(QStringLiteral("  山田 太郎 "));
        // Changing the tab takes in the boxes of the label being left, so the name ends in label
        // 0, trimmed, and what is typed next goes to label 2.
        ASSERT_TRUE(Tabs(d)->RequestChange(2));
        Box(d, 1)->setText(QStringLiteral("〒100-0001"));
        Click(d, "cmdUpdate");
        EXPECT_EQ(w->DrawCount(), draws + 1);
        EXPECT_TRUE(d.isVisible());
        Box(d, 2)->setText(QStringLiteral("東京都"));
        Click(d, "cmdDecision");
        EXPECT_FALSE(d.isVisible());
    });
    InputGrid()->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(app.LabelTexts[0].ItemText[0], PadItemText(QStringLiteral("山田 太郎")));
    EXPECT_EQ(app.LabelTexts[2].ItemText[1], PadItemText(QStringLiteral("〒100-0001")));
    EXPECT_EQ(app.LabelTexts[2].ItemText[2], PadItemText(QStringLiteral("東京都")));
    EXPECT_EQ(w->DrawCount(), draws + 2);
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("無題 - Yorimaru for Win(更新)"));
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(InputMenuFixture, TheFocusGoesBackToThePaperAfterTheDialog) {
    modals.On<TextEditDialog>([&](TextEditDialog& d) { Click(d, "cmdCancel"); });
    auto* area = w->findChild<QWidget*>(QStringLiteral("previewArea"));
    ASSERT_TRUE(area);
    // The focus is first moved off the paper, or the last check could pass without the dialog's
    // return having set it.
    area->setFocus();
    ASSERT_EQ(w->focusWidget(), area);
    InputGrid()->trigger();
    EXPECT_EQ(w->focusWidget(), w->paper());
}

TEST_F(InputMenuFixture, ReopeningStartsOnTheFirstTabAtTheRememberedPlace) {
    app.LabelTexts[0].ItemText[3] = PadItemText(QStringLiteral("first label"));
    int opening = 0;
    modals.On<TextEditDialog>([&](TextEditDialog& d) {
        if (opening++ == 0) {
            d.show();
            ASSERT_TRUE(Tabs(d)->RequestChange(4));
            // The empty handler lets the copy dialog end with nothing copied. The click only sets
            // TextCopyItemIndex to 8, so that its return to 0 at the next opening can be seen.
            modals.On<ItemCopyDialog>([](ItemCopyDialog&) {});
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCommonItem_8")),
                              Qt::LeftButton);
            EXPECT_EQ(app.TextCopyItemIndex, 8);
            d.move(140, 90);
            Click(d, "cmdCancel");
            return;
        }
        EXPECT_EQ(Tabs(d)->currentIndex(), 0);
        EXPECT_EQ(app.TextEditLabelIndex, 0);
        EXPECT_EQ(app.TextCopyItemIndex, 0);
        EXPECT_EQ(Box(d, 3)->text(), QStringLiteral("first label"));
        EXPECT_EQ(d.pos(), QPoint(140, 90));
    });
    w->InputGrid();
    w->InputGrid();
    EXPECT_EQ(opening, 2);

    w->close();
    const QStringList place = store.Get(kAppName, kSettingsSection, key::TextEditPos).split(u',');
    ASSERT_EQ(place.size(), 2);
    // The place is kept in twips as "x,y": at 15 twips a pixel, 140 and 90 become 2100 and 1350.
    EXPECT_DOUBLE_EQ(place[0].toDouble(), 140 * TwipsPerPixelX(w.get()));
    EXPECT_DOUBLE_EQ(place[1].toDouble(), 90 * TwipsPerPixelY(w.get()));
}

// Copying an item to all labels and confirming leaves a document that asks to be saved.
TEST_F(InputMenuFixture, ACopyToAllLabelsConfirmedMarksTheDocument) {
    app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("差出人"));
    modals.On<TextEditDialog>([&](TextEditDialog& d) {
        // Registered inside the outer handler but before the click that opens the copy dialog. No
        // answer is scripted, and the copy goes ahead.
        modals.On<ItemCopyDialog>([](ItemCopyDialog& c) {
            QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("cmdLabelCopy")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCommonItem_0")),
                          Qt::LeftButton);
        Click(d, "cmdDecision");
    });
    w->InputGrid();
    // The shown label 0 keeps its text, so the mark has to come from the copies, of which label 11
    // is checked.
    EXPECT_EQ(app.LabelTexts[11].ItemText[0], PadItemText(QStringLiteral("差出人")));
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("(更新)")));
}
