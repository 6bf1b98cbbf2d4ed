/*
 * Drives the item input dialog through its own boxes, tabs and buttons and checks what reaches the
 * App, the caption and the scripted services. A typed text passes through three places: the box,
 * the working copy in EditLabelTexts, which takes the boxes on a tab change, and LabelTexts, which
 * receives the working copy on cmdUpdate or cmdDecision. Comparing Committed with Working shows
 * how far a text has come. What the dialog reads at its start must be set before Open, which makes
 * a new dialog and drops the one before.
 */
#include "texteditfixture.h"

#include "ui/widgets/twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

using namespace yorimaru;
using yorimaru::test::TextEditFixture;

namespace {

const QString kCaption = QStringLiteral("無題 - Yorimaru for Win");
const QString kCommaRefused = QStringLiteral("項目に\",\"の記号を入力することはできません");

// Item texts are kept in the form PadItemText gives them, so an expected value goes through it
// too; an item left empty is compared with Padded(u"").
QString Padded(const char16_t* s) { return PadItemText(QString::fromUtf16(s)); }

}  // namespace

TEST_F(TextEditFixture, OpeningTakesTheTrimmedTextsAndBuildsOneTabPerLabel) {
    struct Case {
        int style;
        int tabs;
    };
    for (const Case c : {Case{0, 12}, Case{3, 2}, Case{1, 12}}) {
        SCOPED_TRACE(c.style);
        UseStyle(c.style);
        Committed(0, 0) = PadItemText(QStringLiteral("  山田 太郎"));
        Committed(29, 9) = QStringLiteral("  末尾  ");  // a text stored by hand, untrimmed
        // Places left over from an earlier dialog: opening has to put both back to 0, in step with
        // the first tab.
        app.TextEditLabelIndex = 4;
        app.TextCopyItemIndex = 7;
        Open();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("項目の入力"));
        EXPECT_EQ(Box(0)->text(), QStringLiteral("山田 太郎"));
        EXPECT_EQ(Box(0)->maxLength(), 60);
        // Label 29 has no tab in these styles, the largest having 12, so this shows that opening
        // also trims and pads labels beyond the tabs.
        EXPECT_EQ(Working(29, 9), Padded(u"末尾"));
        EXPECT_EQ(app.TextEditLabelIndex, 0);
        EXPECT_EQ(app.TextCopyItemIndex, 0);
        TabStrip* tabs = Tabs();
        ASSERT_EQ(tabs->count(), c.tabs);
        EXPECT_EQ(tabs->currentIndex(), 0);
        // №1 stands without a blank, while the later tabs have one before the number, in the text
        // and at the head of the tooltip.
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("№1"));
        EXPECT_EQ(tabs->tabToolTip(0), QStringLiteral("1枚目のラベルの編集を行ないます."));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("№ 2"));
        EXPECT_EQ(tabs->tabToolTip(1), QStringLiteral(" 2枚目のラベルの編集を行ないます."));
        EXPECT_EQ(tabs->tabText(c.tabs - 1), QStringLiteral("№ %1").arg(c.tabs));
        // Depth 0 after at least one begin: the busy state was entered and fully left again.
        EXPECT_EQ(busy.depth, 0);
        EXPECT_GT(busy.begins, 0);
    }
}

TEST_F(TextEditFixture, AnUnrecognisedStyleStillOffersTheFirstTab) {
    // The fixture has already set the count from style 0; it is overwritten before Open, which
    // builds the tabs from it.
    app.LabelCount = 0;
    Open();
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("№1"));
}

TEST_F(TextEditFixture, TextsTypedOnTwoTabsAreCommittedTrimmedByDecide) {
    Open();
    Type(0, QStringLiteral("  山田 太郎  "));
    Type(3, QStringLiteral("〒100-0001"));
    QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(1).center());
    ASSERT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(app.TextEditLabelIndex, 1);
    EXPECT_EQ(Box(0)->text(), QString());
    EXPECT_EQ(Committed(0, 0), Padded(u""));  // only in the working copy so far
    Type(1, QStringLiteral("鈴木，花子"));    // a full-width comma is text
    ASSERT_TRUE(Tabs()->RequestChange(0));
    // The blanks typed round the name are gone, since the box is refilled from the working copy,
    // which holds the trimmed text.
    EXPECT_EQ(Box(0)->text(), QStringLiteral("山田 太郎"));
    Click(Button("cmdDecision"));

    EXPECT_EQ(Committed(0, 0), Padded(u"山田 太郎"));
    EXPECT_EQ(Committed(0, 3), Padded(u"〒100-0001"));
    EXPECT_EQ(Committed(1, 1), Padded(u"鈴木，花子"));
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(app.Caption(), kCaption + QStringLiteral("(更新)"));
    // One redraw, from the decision: the two tab changes before it asked for none.
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.empty());
}

// Each action that takes the boxes into the working copy refuses a comma and a character that a
// label file cannot hold, in item 5, before anything is stored.
TEST_F(TextEditFixture, AForbiddenCharacterInItem5RefusesEveryActionAndStoresNothing) {
    struct Text {
        const char16_t* typed;
        const char16_t* message;
    };
    // The emoji is two QChars in a QString, so its message must name the whole pair and not one
    // half.
    const Text texts[] = {
        {u"東京都,港区", u"項目に\",\"の記号を入力することはできません"},
        {u"서울", u"項目に\"서\"の文字を入力することはできません"},
        {u"ab😀", u"項目に\"😀\"の文字を入力することはできません"},
        {u"😀,", u"項目に\",\"の記号を入力することはできません"},  // the comma is named first
    };
    const char* actions[] = {"tab", "cmdUpdate", "cmdDecision", "cmdCommonItem_0"};
    for (const Text& t : texts) {
        for (const char* action : actions) {
            SCOPED_TRACE(testing::Message()
                         << action << " " << QString::fromUtf16(t.typed).toStdString());
            // The App and the message list outlive a pass, so the list, the flag and the caption
            // are reset before a new dialog is opened.
            messages.shown.clear();
            app.DataChanged = 0;
            SetUntitledCaption(app);
            Open();
            bool copyOpened = false;
            modals.On<ItemCopyDialog>([&](ItemCopyDialog&) { copyOpened = true; });
            // Four good texts stand before the bad one. A dialog that stored box by box until it
            // met the bad character would leave them in the working copy, which is checked below.
            for (int i = 0; i < 4; ++i) Type(i, QStringLiteral("項目%1").arg(i));
            // Set directly, because Type sends one QChar at a time and would split the emoji.
            Box(4)->setText(QString::fromUtf16(t.typed));
            // Moves the focus off the bad box, so that finding it there afterwards proves the
            // refusal put it back.
            Box(0)->setFocus();
            if (std::string(action) == "tab")
                EXPECT_FALSE(Tabs()->RequestChange(2));
            else
                Click(dialog->findChild<QPushButton*>(QLatin1String(action)));

            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0],
                      (MessageBox{QString::fromUtf16(t.message), MsgButtons::Ok, MsgIcon::None, 0,
                                  QStringLiteral("Yorimaru for Win")}));
            EXPECT_EQ(dialog->focusWidget(), Box(4));
            EXPECT_EQ(Box(4)->text(), QString::fromUtf16(t.typed));
            for (int i = 0; i < 4; ++i) EXPECT_EQ(Working(0, i), Padded(u"")) << i;
            EXPECT_EQ(Committed(0, 0), Padded(u""));
            EXPECT_EQ(Tabs()->currentIndex(), 0);
            EXPECT_EQ(app.DataChanged, 0);
            EXPECT_EQ(app.Caption(), kCaption);
            EXPECT_EQ(refreshed, 0);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_FALSE(copyOpened);
        }
    }
}

TEST_F(TextEditFixture, CancelAfterATabSwitchCommitsNothingButTheDocumentStaysMarked) {
    Open();
    Type(2, QStringLiteral("株式会社"));
    // The change takes the typed text into the working copy, and that alone sets the changed flag
    // to -1, before anything is committed.
    ASSERT_TRUE(Tabs()->RequestChange(5));
    EXPECT_EQ(app.DataChanged, -1);
    Type(0, QStringLiteral("typed and dropped"));
    Click(Button("cmdCancel"));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Committed(0, 2), Padded(u""));
    // Cancelling does not take the flag back, and the mark stands in the caption once.
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(ModifiedMarks(), 1);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(TextEditFixture, UpdateWithoutAChangeRedrawsAndKeepsTheDialogOnItsTab) {
    Committed(2, 0) = Padded(u"佐藤");
    Open();
    ASSERT_TRUE(Tabs()->RequestChange(2));
    EXPECT_EQ(Box(0)->text(), QStringLiteral("佐藤"));
    // Compared after trimming, this equals the stored text, so the update below marks no change
    // but still asks for a redraw.
    Type(0, QStringLiteral("佐藤  "));  // the same text once trimmed
    Click(Button("cmdUpdate"));
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(app.Caption(), kCaption);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Tabs()->currentIndex(), 2);

    Type(1, QStringLiteral("様"));
    Click(Button("cmdUpdate"));
    EXPECT_EQ(Committed(2, 1), Padded(u"様"));
    EXPECT_EQ(ModifiedMarks(), 1);
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TextEditFixture, EveryWayOfClosingRemembersThePlace) {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        app.TextEditPosLeft = 1500;
        app.TextEditPosTop = 1200;
        Open();
        EXPECT_EQ(dialog->pos(), QPoint(TwipsToPxX(1500), TwipsToPxY(1200)));
        // A different place for each way, so a value left by an earlier pass cannot match. At 96
        // dpi a pixel is 15 twips: way 2 moves to (132, 72) and expects 1980 and 1080.
        dialog->move(130 + way, 70 + way);
        switch (way) {
            case 0:
                Click(Button("cmdCancel"));
                break;
            case 1:
                dialog->close();
                break;  // the close box
            case 2:
                QTest::keyClick(Box(0), Qt::Key_Escape);
                break;
            case 3:
                Click(Button("cmdDecision"));
                break;
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FLOAT_EQ(app.TextEditPosLeft, float((130 + way) * tx));
        EXPECT_FLOAT_EQ(app.TextEditPosTop, float((70 + way) * ty));
    }
}

TEST_F(TextEditFixture, EnterInATextBoxConfirms) {
    Open();
    Type(0, QStringLiteral("Enter"));
    QTest::keyClick(Box(0), Qt::Key_Return);
    EXPECT_EQ(Committed(0, 0), Padded(u"Enter"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(TextEditFixture, APlaceOffEveryScreenOpensOnThePrimaryScreen) {
    app.TextEditPosLeft = -900000;
    app.TextEditPosTop = 5000000;
    Open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame includes the title bar, so the whole window must fit, not just its inside.
    EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
}

TEST_F(TextEditFixture, HelpShowsTopic11) {
    Open();
    Click(Button("cmdHelp"));
    EXPECT_EQ(help.calls, std::vector<std::string>{"topic 11"});
}

TEST_F(TextEditFixture, TheRowsScrollInTwipsAndAFocusedRowComesIntoSight) {
    Open();
    auto* bar = dialog->findChild<QScrollBar*>(QStringLiteral("vscItem"));
    auto* rows = dialog->findChild<QWidget*>(QStringLiteral("picItemScroll"));
    ASSERT_TRUE(bar && rows);
    const QWidget* window = rows->parentWidget();  // the inside of picItem
    const double ty = TwipsPerPixelY(dialog.get());
    EXPECT_EQ(bar->minimum(), 0);
    // The range is the rows' height less the part in sight, both in twips. With 15 twips to a
    // pixel, a window 200 pixels high shows 3000 and leaves 1470 to scroll.
    EXPECT_EQ(bar->maximum(), qRound(4470 - window->height() * ty));
    EXPECT_GT(bar->maximum(), 0);  // the ten rows do not fit
    EXPECT_EQ(bar->singleStep(), 300);
    EXPECT_EQ(bar->pageStep(), 1500);
    EXPECT_EQ(bar->geometry().right(), window->width() - 1);
    EXPECT_EQ(bar->height(), window->height());
    // picItem stands on the page under the tabs, 150 twips in from the left of the page's inside.
    auto* picItem = dialog->findChild<QWidget*>(QStringLiteral("picItem"));
    ASSERT_TRUE(picItem);
    const QRect page = picItem->parentWidget()->rect();
    EXPECT_GT(picItem->y(), Tabs()->geometry().bottom());
    EXPECT_TRUE(page.contains(picItem->geometry()));
    EXPECT_NEAR(picItem->x() * TwipsPerPixelX(dialog.get()), 150, 2 * TwipsPerPixelX(dialog.get()));

    // The rows move up as the value grows: 300 twips at 15 to a pixel puts their top at -20.
    bar->setValue(300);
    EXPECT_EQ(rows->y(), -TwipsToPxY(300, dialog.get()));
    bar->setValue(0);
    // Qt delivers focus events in the active window, and the scrolling to a focused row depends on
    // the focus arriving.
    dialog->activateWindow();
    Box(9)->setFocus();
    const QRect shown = window->rect();
    // A box's geometry is relative to the moving rows; adding their position gives its place in
    // the window.
    EXPECT_TRUE(shown.contains(Box(9)->geometry().translated(rows->pos()))) << rows->y();
    Box(0)->setFocus();
    EXPECT_TRUE(shown.contains(Box(0)->geometry().translated(rows->pos()))) << rows->y();
}

// An address copied from a letter comes with its line breaks; a box holds one line, as each item
// of the label file does, so the breaks arrive as blanks and the text can be saved.
TEST_F(TextEditFixture, APastedTextWithLineBreaksArrivesOnOneLine) {
    Open();
    // Holds all three kinds of break. The pair \r\n must give one blank, not two, and the \r at
    // the end gives one that committing trims off.
    QGuiApplication::clipboard()->setText(QStringLiteral("〒100-0001\r\n東京都千代田区\n1-1\r"));
    Box(0)->setFocus();
    QTest::keyClick(Box(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box(0)->text(), QStringLiteral("〒100-0001 東京都千代田区 1-1 "));
    EXPECT_EQ(Box(0)->cursorPosition(), Box(0)->text().size());
    Type(1, QStringLiteral("ab"));
    // Between a and b: three characters go in after the first, so the cursor ends at 1 + 3 = 4.
    Box(1)->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
    QTest::keyClick(Box(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box(1)->text(), QStringLiteral("ax yb"));
    EXPECT_EQ(Box(1)->cursorPosition(), 4);
    dialog->Decide();
    EXPECT_EQ(Committed(0, 0), PadItemText(QStringLiteral("〒100-0001 東京都千代田区 1-1")));
    EXPECT_EQ(Committed(0, 1), PadItemText(QStringLiteral("ax yb")));
}

// Entering a box leaves its text as it is: the cursor at the end, nothing selected, whether the
// dialog opens on it or Tab or Shift+Tab brings the focus.
TEST_F(TextEditFixture, EnteringABoxSelectsNothing) {
    // Both boxes need a text, as an empty one could show neither a selection nor a misplaced
    // cursor.
    for (int item : {0, 1}) Committed(0, item) = PadItemText(QStringLiteral("山田 太郎"));
    Open();
    // QApplication::focusWidget() is null while no window of the program is active, so the checks
    // have to wait for it.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto entered = [&](int item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(QApplication::focusWidget(), Box(item));
        EXPECT_FALSE(Box(item)->hasSelectedText()) << Box(item)->selectedText().toStdString();
        EXPECT_EQ(Box(item)->cursorPosition(), Box(item)->text().size());
    };
    entered(0);
    // Other controls may stand between the two boxes, so up to four presses are allowed; if box 1
    // is not reached, entered fails.
    for (int k = 0; k < 4 && QApplication::focusWidget() != Box(1); ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    entered(1);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier.
    for (int k = 0; k < 4 && QApplication::focusWidget() != Box(0); ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    entered(0);
}

// A tab character pasted from a table arrives as a blank, as a line break does.
TEST_F(TextEditFixture, APastedTabArrivesAsABlank) {
    Open();
    // One tab inside the text and one at its end: both become blanks in the box, and the last is
    // trimmed when committed.
    QGuiApplication::clipboard()->setText(QStringLiteral("山田\t太郎\t"));
    Box(2)->setFocus();
    QTest::keyClick(Box(2), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box(2)->text(), QStringLiteral("山田 太郎 "));
    dialog->Decide();
    EXPECT_EQ(Committed(0, 2), PadItemText(QStringLiteral("山田 太郎")));
}

TEST_F(TextEditFixture, F1ShowsTopic11) {
    Open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // The key goes to the focused control, as a real press does, and has to find its way from
    // there to the dialog's help.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(help.calls, std::vector<std::string>{"topic 11"});
}

// Tab goes from box to box and to the buttons; the tab strip's scroll arrows take no place in it.
TEST_F(TextEditFixture, TheTabStripsScrollArrowsAreNotInTheTabOrder) {
    Open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start);
    // Walks the tab order until it comes round to the start; the limit ends the loop if it never
    // does.
    for (int k = 0; k < 40; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        // The arrows are known by being tool buttons whose parent is the strip itself.
        EXPECT_FALSE(now->parentWidget() == Tabs() && qobject_cast<QToolButton*>(now)) << k;
        if (now == start) break;
    }
}
