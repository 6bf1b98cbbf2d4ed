/*
 * Drives the item settings dialog as a user would and checks the boxes, the edit copy, the
 * document, the stored defaults and the redraws. ItemSetting opens the dialog and runs the given
 * steps while it is up; what the steps leave behind is checked after it returns. Leaving a tab
 * moves the row values to app.EditLabelSettings and may mark the document, while cmdUpdate and
 * cmdDecision commit to app.LabelSettings and redraw. The last part also covers the font style and
 * number text helpers that the boxes depend on.
 */
#include "fixture.h"

#include "document/fontstyle.h"
#include "ui/widgets/onscreen.h"
#include "ui/widgets/twips.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

// Styles are addressed by their place in the table, so these tests depend on the order and label
// counts of the first entries: 0, 1 and 2 have twelve labels and 3 has two.
const QString& StyleName(int i) { return SheetStyles()[i].name; }

struct ItemSettingTest : SettingsFixture {
    void SetUp() override { Start(); }
    static QLineEdit* Upper(ItemSettingDialog& d, int i) { return d.rows[i].txtUpperLineStartPoi; }
    static QLineEdit* Left(ItemSettingDialog& d, int i) { return d.rows[i].txtLeftLineStartPoi; }
    // Chooses entry `index` of cmbStyle as a user does.
    static void ChooseStyle(ItemSettingDialog& d, int index) {
        // Qt emits activated only for a user's own choice, not for setCurrentIndex, so the helper
        // has to emit it as well. The index is set first, so a handler already sees the new entry.
        d.cmbStyle->setCurrentIndex(index);
        emit d.cmbStyle->activated(index);
    }
    static QStringList TabTexts(ItemSettingDialog& d) {
        QStringList t;
        for (int k = 0; k < d.tabItemSetting->count(); ++k) t << d.tabItemSetting->tabText(k);
        return t;
    }
};

TEST_F(ItemSettingTest, TheMenuItemsComeBeforeTheZoomMenu) {
    auto* other = Child<QMenu>(main.get(), QStringLiteral("mnuOther"));
    auto* zoom = Child<QMenu>(main.get(), QStringLiteral("mnuOtherZoom"));
    const QList<QAction*> actions = other->actions();
    // Stops here on a wrong count, because the lines below index the list up to 5.
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("mnuOtherItem"));
    EXPECT_EQ(actions[0]->text(), QStringLiteral("項目の設定(&S)..."));
    EXPECT_EQ(actions[1]->objectName(), QStringLiteral("mnuOtherCorrect"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("位置の補正(&C)..."));
    EXPECT_EQ(actions[2]->objectName(), QStringLiteral("mnuOtherRole"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("項目の役割(&R)..."));
    EXPECT_EQ(actions[3]->objectName(), QStringLiteral("mnuOtherSheetStyle"));
    EXPECT_EQ(actions[3]->text(), QStringLiteral("用紙の登録(&P)..."));
    EXPECT_EQ(actions[4]->objectName(), QStringLiteral("mnuOtherPostcodes"));
    EXPECT_EQ(actions[4]->text(), QStringLiteral("郵便番号データの読み込み(&Y)..."));
    EXPECT_EQ(actions[5], zoom->menuAction());
    // The driver is queued before the trigger, since triggering shows a modal dialog and returns
    // only after that dialog has closed.
    drivers.push_back(
        [](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("frmItemSetting")); });
    actions[0]->trigger();
    drivers.push_back(
        [](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("frmPosCorrect")); });
    actions[1]->trigger();
    drivers.push_back([](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("frmItemRole")); });
    actions[2]->trigger();
    drivers.push_back(
        [](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("frmSheetStyle")); });
    actions[3]->trigger();
    // Four of the five dialog entries were triggered; the postcode entry is checked by name and
    // text only.
    EXPECT_EQ(shownModal, 4);
}

TEST_F(ItemSettingTest, OpensOnLabelOneWithTheDocumentsSettingsAndLists) {
    app.LabelSettings[0].FontSize[2] = 10.5f;
    app.LabelSettings[0].FontStyle[2] = 3;
    app.LabelSettings[0].FontColor[2] = 0x00FF8040;  // blue FF, green 80, red 40
    app.LabelSettings[0].Item[4] = 0;
    // The two line groups get opposite options: 0 enables its list and 1 disables it. Both list
    // indexes are the last valid ones, 6 of seven and 5 of six, and are shown either way.
    app.CuttingLine = 0;
    app.CuttingLineType = 6;
    app.RuledLine = 1;
    app.RuledLineLen = 5;
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("項目の設定"));
        // Whatever raised the busy state while the dialog was loading has to have lowered it again
        // before the user can act.
        EXPECT_EQ(busy.depth, 0);
        ASSERT_EQ(d.cmbStyle->count(), 5);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(d.cmbStyle->itemText(k), StyleName(k));
        EXPECT_EQ(d.cmbStyle->currentIndex(), 0);
        const QStringList cutting{
            QStringLiteral("\"＋\"を各ｺｰﾅｰに印刷する"), QStringLiteral("\"・\"を各ｺｰﾅｰに印刷する"),
            QStringLiteral("実線を印刷する"),           QStringLiteral("鎖線を印刷する"),
            QStringLiteral("点線を印刷する"),           QStringLiteral("一点鎖線を印刷する"),
            QStringLiteral("二点鎖線を印刷する")};
        const QStringList ruled{QStringLiteral("細線を印刷する"),
                                QStringLiteral("中線を印刷する"),
                                QStringLiteral("太線を印刷する"),
                                QStringLiteral("細線を印刷する(角を丸める)"),
                                QStringLiteral("中線を印刷する(角を丸める)"),
                                QStringLiteral("太線を印刷する(角を丸める)")};
        QStringList got;
        for (int k = 0; k < d.cmbCuttingLine->count(); ++k) got << d.cmbCuttingLine->itemText(k);
        EXPECT_EQ(got, cutting);
        got.clear();
        for (int k = 0; k < d.cmbRuledLine->count(); ++k) got << d.cmbRuledLine->itemText(k);
        EXPECT_EQ(got, ruled);
        EXPECT_TRUE(d.optCuttingLine[0]->isChecked());
        EXPECT_EQ(d.cmbCuttingLine->currentIndex(), 6);
        EXPECT_TRUE(d.cmbCuttingLine->isEnabled());
        EXPECT_TRUE(d.optRuledLine[1]->isChecked());
        EXPECT_EQ(d.cmbRuledLine->currentIndex(), 5);
        EXPECT_FALSE(d.cmbRuledLine->isEnabled());

        ASSERT_EQ(d.tabItemSetting->count(), 12);
        EXPECT_EQ(d.tabItemSetting->tabText(0), QStringLiteral("№1"));
        EXPECT_EQ(d.tabItemSetting->tabToolTip(0),
                  QStringLiteral("1枚目のラベルの編集を行ないます."));
        // Later tabs have a blank before the number, in the text and in the tooltip, while the
        // first has none. The texts are compared exactly, so the blank matters.
        EXPECT_EQ(d.tabItemSetting->tabText(11), QStringLiteral("№ 12"));
        EXPECT_EQ(d.tabItemSetting->tabToolTip(11),
                  QStringLiteral(" 12枚目のラベルの編集を行ないます."));
        EXPECT_EQ(d.tabItemSetting->currentIndex(), 0);

        const auto& r = d.rows[2];
        // Row indexes start at 0 and item numbers at 1. The single digit is full width and the 10
        // is half width.
        EXPECT_EQ(r.chkItem->text(), QStringLiteral("項目３"));
        EXPECT_EQ(d.rows[9].chkItem->text(), QStringLiteral("項目10"));
        EXPECT_EQ(r.chkItem->objectName(), QStringLiteral("chkItem_2"));
        EXPECT_TRUE(r.chkItem->isChecked());
        EXPECT_EQ(r.lblFontName->text(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_EQ(r.lblFontSize->text(), QStringLiteral("10.5"));
        EXPECT_EQ(r.lblFontStyle->text(), QStringLiteral("Bold Italic"));
        EXPECT_EQ(r.picFontColor->background(), QColor(0x40, 0x80, 0xFF));
        EXPECT_EQ(Upper(d, 2)->text(), QStringLiteral("10"));
        EXPECT_EQ(Left(d, 2)->text(), QStringLiteral("2"));
        EXPECT_EQ(d.rows[3].lblFontStyle->text(), QStringLiteral("Italic"));
        // Item 5 is not printed: its six value boxes are off, its Copy button is not.
        EXPECT_FALSE(d.rows[4].chkItem->isChecked());
        EXPECT_FALSE(d.rows[4].lblFontName->isEnabled());
        EXPECT_FALSE(Left(d, 4)->isEnabled());
        EXPECT_TRUE(d.rows[4].cmdCommonItem->isEnabled());
        EXPECT_TRUE(d.rows[3].lblFontName->isEnabled());
        Click(d.cmdHelp);
        Click(d.cmdCancel);
    });
    // The whole list is compared, so one click on help has to give exactly one call, and
    // cancelling adds none.
    EXPECT_EQ(help.calls, std::vector<std::string>{"topic 13"});
    EXPECT_EQ(app.DataChanged, 0);
}

TEST_F(ItemSettingTest, AChangeSeenAtATabSwitchMarksTheDocumentEvenAfterCancel) {
    // Label 2 gets a value of its own, so the box text proves that the switch loaded label 2 and
    // did not leave label 1's text standing.
    app.LabelSettings[1].UpperLineStartPoi[0] = 33;
    const LabelSettingArray before = app.LabelSettings;
    const int draws = main->DrawCount();
    ItemSetting([&](ItemSettingDialog& d) {
        TypeInto(Upper(d, 0), QStringLiteral("7"));
        EXPECT_EQ(app.DataChanged, 0);
        ASSERT_TRUE(d.tabItemSetting->RequestChange(1));
        EXPECT_EQ(d.ItemSettingLabelIndex(), 1);
        EXPECT_EQ(Upper(d, 0)->text(), QStringLiteral("33"));
        EXPECT_EQ(app.DataChanged, -1);
        EXPECT_EQ(app.EditLabelSettings[0].UpperLineStartPoi[0], 7);
        // Going back reads the edit copy, not the document, so the typed 7 is still there although
        // nothing has been committed.
        ASSERT_TRUE(d.tabItemSetting->RequestChange(0));
        EXPECT_EQ(Upper(d, 0)->text(), QStringLiteral("7"));
        Click(d.cmdCancel);
    });
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Yorimaru for Win(更新)"));
    EXPECT_EQ(app.LabelSettings, before);
    // A mark alone does not redraw. The drawing follows the committed settings, and those did not
    // change.
    EXPECT_EQ(main->DrawCount(), draws);
}

TEST_F(ItemSettingTest, SwitchingTabsWithoutAChangeMarksNothing) {
    ItemSetting([&](ItemSettingDialog& d) {
        // Each switch takes up the rows of the label being left. Reading texts back into numbers
        // and styles must give equal values, or merely looking at a label would mark the document.
        for (int t : {3, 11, 0}) ASSERT_TRUE(d.tabItemSetting->RequestChange(t));
        // A style choice is held by the dialog until a commit, so cancelling drops it without a
        // mark.
        ChooseStyle(d, 1);
        Click(d.cmdCancel);
    });
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Yorimaru for Win"));
    EXPECT_EQ(app.LabelStyle, StyleName(0));
}

TEST_F(ItemSettingTest, TheTwoLabelStyleGivesTwoTabsAndKeepsTheOtherLabels) {
    // Labels 5 and 29 lie beyond the two tabs of the new style, and 29 even beyond the twelve of
    // the old one. Their values show that a commit does not trim or reset labels without a tab.
    app.LabelSettings[5].FontName[3] = QStringLiteral("ＭＳ 明朝");
    app.LabelSettings[29].LeftLineStartPoi[9] = 17.25f;
    const int draws = main->DrawCount();
    ItemSetting([&](ItemSettingDialog& d) {
        // Tab 7 will not exist after the style change, so the rebuild has to move both the
        // selection and the label index back to 0.
        ASSERT_TRUE(d.tabItemSetting->RequestChange(7));
        ChooseStyle(d, 3);
        EXPECT_EQ(TabTexts(d), (QStringList{QStringLiteral("№1"), QStringLiteral("№ 2")}));
        EXPECT_EQ(d.tabItemSetting->tabToolTip(1),
                  QStringLiteral(" 2枚目のラベルの編集を行ないます."));
        EXPECT_EQ(d.tabItemSetting->currentIndex(), 0);
        EXPECT_EQ(d.ItemSettingLabelIndex(), 0);
        EXPECT_EQ(d.ItemSettingLabelCount(), 2);
        EXPECT_EQ(d.LastSelectedStyle(), StyleName(3));
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelStyle, StyleName(3));
    EXPECT_EQ(app.LabelCount, 2);
    EXPECT_EQ(app.LabelSettings[5].FontName[3], QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(app.LabelSettings[29].LeftLineStartPoi[9], 17.25f);
    // One commit gives one redraw, even though style, label count and settings are written
    // together.
    EXPECT_EQ(main->DrawCount(), draws + 1);
    // The next opening shows the committed style with its two tabs.
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.cmbStyle->currentIndex(), 3);
        EXPECT_EQ(d.tabItemSetting->count(), 2);
        Click(d.cmdCancel);
    });
}

TEST_F(ItemSettingTest, AStyleAddedToTheTableIsListedAndGivesItsLabelCount) {
    // The last value is the label count, which the tab count below has to match.
    const SheetStyle five{
        QStringLiteral("試験用  Ａ５ ５面"), 8392, 11907, true, 400, 900, 4900, 2600, 2, 3, 5};
    ASSERT_TRUE(AddSheetStyle(five));
    // The style table outlives this test, and another test expects exactly five entries, so the
    // guard takes the style out again on whichever path the test ends.
    const auto remove = qScopeGuard([&] { RemoveSheetStyle(five.name); });
    ItemSetting([&](ItemSettingDialog& d) {
        ASSERT_EQ(d.cmbStyle->count(), int(SheetStyles().size()));
        // An added style goes to the end, which leaves the positions used with StyleName
        // unchanged.
        const int last = d.cmbStyle->count() - 1;
        EXPECT_EQ(d.cmbStyle->itemText(last), five.name);
        ChooseStyle(d, last);
        EXPECT_EQ(d.tabItemSetting->count(), 5);
        EXPECT_EQ(d.tabItemSetting->tabText(4), QStringLiteral("№ 5"));
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelStyle, five.name);
    EXPECT_EQ(app.LabelCount, 5);
}

TEST_F(ItemSettingTest, ChoosingTheShownStyleAgainKeepsTheTabs) {
    ItemSetting([&](ItemSettingDialog& d) {
        // A tab other than the first is selected, because a rebuild returns to tab 0. Still being
        // on tab 4 afterwards shows that no rebuild took place.
        ASSERT_TRUE(d.tabItemSetting->RequestChange(4));
        ChooseStyle(d, 0);
        EXPECT_EQ(d.tabItemSetting->currentIndex(), 4);
        EXPECT_EQ(d.ItemSettingLabelIndex(), 4);
        EXPECT_EQ(d.tabItemSetting->count(), 12);
        // Another 12-label style rebuilds them: back to label 1.
        ChooseStyle(d, 2);
        // Both styles have twelve labels, so the count alone cannot tell whether a rebuild is due;
        // the change of style decides it.
        EXPECT_EQ(d.tabItemSetting->currentIndex(), 0);
        EXPECT_EQ(d.tabItemSetting->count(), 12);
        Click(d.cmdCancel);
    });
    EXPECT_EQ(app.LabelStyle, StyleName(0));
    EXPECT_EQ(app.LabelCount, 12);
}

TEST_F(ItemSettingTest, AnUnknownStyleShowsEntryOneTabAndAnyChoiceRebuilds) {
    // Styles are matched by their exact name, so a single missing blank makes this one unknown.
    app.LabelStyle = QStringLiteral("汎用 Ａ４-全面タック用 宛名ラベル");  // one blank short
    app.LabelCount = 0;
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.cmbStyle->currentIndex(), 0);
        // A label count of 0 still gives one tab, so there is always a label for the rows to show
        // here.
        EXPECT_EQ(TabTexts(d), QStringList{QStringLiteral("№1")});
        // Entry 0 is already displayed, but only as the fallback for an unknown name. Choosing it
        // is therefore a real change, unlike choosing a known style again.
        ChooseStyle(d, 0);
        EXPECT_EQ(d.tabItemSetting->count(), 12);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelStyle, StyleName(0));
    EXPECT_EQ(app.LabelCount, 12);
}

TEST_F(ItemSettingTest, UpdateTwiceAddsOneMarkAndStaysOpen) {
    const int draws = main->DrawCount();
    ItemSetting([&](ItemSettingDialog& d) {
        // The window is really shown, since the checks on isVisible would otherwise say nothing
        // about whether the update closed it.
        d.show();
        Click(d.cmdUpdate);
        Click(d.cmdUpdate);
        EXPECT_TRUE(d.isVisible());
        // The caption is compared whole, so a second mark appended by the second update would fail
        // here.
        EXPECT_EQ(Caption(), QStringLiteral("無題 - Yorimaru for Win(更新)"));
        // An update redraws even if nothing was edited, so two clicks add two draws.
        EXPECT_EQ(main->DrawCount(), draws + 2);
        // Later differences are against what was just committed.
        TypeInto(Left(d, 1), QStringLiteral("9"));
        Click(d.cmdUpdate);
        EXPECT_EQ(app.LabelSettings[0].LeftLineStartPoi[1], 9);
        Click(d.cmdCancel);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(app.LabelSettings[0].LeftLineStartPoi[1], 9);  // the cancel keeps what was updated
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(ItemSettingTest, PositionBoxesTakeThreeDigitsAndNothingElse) {
    ItemSetting([&](ItemSettingDialog& d) {
        QLineEdit* box = Upper(d, 3);
        EXPECT_EQ(box->text(), QStringLiteral("14"));
        // The focus event is sent directly, so the test does not depend on the window being
        // active. Taking the focus selects the whole text, and the next digit typed replaces it.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &in);
        EXPECT_EQ(box->selectedText(), QStringLiteral("14"));
        // Only the 5 is accepted, and it replaces the selected 14. The letter, the point and the
        // minus sign are dropped, so neither fractions nor negative values can be typed.
        QTest::keyClicks(box, QStringLiteral("a5.-"));
        EXPECT_EQ(box->text(), QStringLiteral("5"));
        // Backspace is refused like the other keys that are not digits, so the 5 stays.
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), QStringLiteral("5"));
        // After the 5 there is room for 6 and 7; the third digit fills the box and 8 and 9 are
        // dropped.
        QTest::keyClicks(box, QStringLiteral("6789"));
        EXPECT_EQ(box->text(), QStringLiteral("567"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);  // no pasting either
        EXPECT_EQ(box->text(), QStringLiteral("567"));
        // Delete and the arrows still edit.
        QTest::keyClick(box, Qt::Key_Home);
        // With the cursor at the start, Delete takes the first digit and 567 becomes 67. Two more
        // empty the box.
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), QStringLiteral("67"));
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), QString());
        // A fraction from a file is shown whole although it is longer than three characters.
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].UpperLineStartPoi[3], 0);  // emptied: 0
    app.LabelSettings[0].LeftLineStartPoi[0] = 12.75f;
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(Left(d, 0)->text(), QStringLiteral("12.75"));
        // The limit of three applies to typing only. The untouched text 12.75 is read back as the
        // same number, so confirming does not cut a fraction down.
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].LeftLineStartPoi[0], 12.75f);
}

TEST_F(ItemSettingTest, ADisabledLineListStillCommitsItsIndex) {
    ItemSetting([&](ItemSettingDialog& d) {
        // The index is set before the option switches the list off. Disabling blocks the user but
        // keeps the selection, so 4 is still committed.
        d.cmbCuttingLine->setCurrentIndex(4);
        Click(d.optCuttingLine[1]);
        EXPECT_FALSE(d.cmbCuttingLine->isEnabled());
        d.cmbRuledLine->setCurrentIndex(3);
        Click(d.optRuledLine[1]);
        // Going to option 1 and back shows that the list is enabled again and that index 3
        // survives being disabled.
        Click(d.optRuledLine[0]);
        EXPECT_TRUE(d.cmbRuledLine->isEnabled());
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.CuttingLine, 1);
    EXPECT_EQ(app.CuttingLineType, 4);
    EXPECT_EQ(app.RuledLine, 0);
    EXPECT_EQ(app.RuledLineLen, 3);
}

TEST_F(ItemSettingTest, AnUntickedRowKeepsItsValuesAndIsCommittedUnprinted) {
    ItemSetting([&](ItemSettingDialog& d) {
        Click(d.rows[6].chkItem);
        // The six value boxes go off together. The tick box has to stay on so the row can be
        // ticked again.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d.rows[6].lblFontName, d.rows[6].lblFontSize, d.rows[6].lblFontStyle,
                 d.rows[6].picFontColor, Upper(d, 6), Left(d, 6)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d.rows[6].chkItem->isEnabled());
        EXPECT_TRUE(d.rows[6].cmdCommonItem->isEnabled());
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].Item[6], 0);
    // This is the row's starting value, not a cleared one: rows 2 and 3 start at 10 and 14, and
    // four more per row gives 26 for row 6.
    EXPECT_EQ(app.LabelSettings[0].UpperLineStartPoi[6], 26);
    EXPECT_EQ(app.LabelSettings[0].FontName[6], QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST_F(ItemSettingTest, TickedDefaultMakesTheNextNewDocumentUseTheseSettings) {
    ItemSetting([&](ItemSettingDialog& d) {
        ChooseStyle(d, 1);
        // The last label and, below, the last row are edited, so a store that stopped one short at
        // either end would be caught.
        ASSERT_TRUE(d.tabItemSetting->RequestChange(11));
        TypeInto(Left(d, 9), QStringLiteral("44"));
        Click(d.optRuledLine[1]);
        Click(d.chkSettingDefault);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(Got(key::SetLabelStyle), StyleName(1));
    // A label's ten row values are stored as one comma-separated text, in row order. Row 9 is the
    // tenth, so the 44 comes last.
    EXPECT_EQ(Got(key::PerLabel(QStringLiteral("SetLeftLineStartPoi("), 11)),
              QStringLiteral("2,2,2,2,2,2,2,2,2,44"));
    EXPECT_EQ(Got(key::SetRuledLine), QStringLiteral("1"));
    const LabelSettingArray committed = app.LabelSettings;
    // The style is cleared so that its return can come only from the stored defaults and not from
    // what the old document left behind.
    app.LabelStyle.clear();
    NewDocument();
    EXPECT_EQ(app.LabelStyle, StyleName(1));
    EXPECT_EQ(app.LabelSettings, committed);
    EXPECT_EQ(app.LabelSettings[11].LeftLineStartPoi[9], 44);
    EXPECT_EQ(app.RuledLine, 1);
}

TEST_F(ItemSettingTest, TickedDefaultThatCannotBeWrittenSaysSoEachTime) {
    const QString why =
        QStringLiteral("/home/u/.config/Yorimaru for Win.ini\n\nNo space left on device");
    // The failure stays in force for both runs below, and each run has to report it.
    store.FailFlushes(why);
    for (int run = 0; run < 2; ++run) {
        // Emptied for each run, so the count of one below means one message per failure, neither
        // repeated nor suppressed after the first.
        messages.shown.clear();
        ItemSetting([&](ItemSettingDialog& d) {
            Click(d.chkSettingDefault);
            Click(d.cmdDecision);
        });
        ASSERT_EQ(messages.shown.size(), 1u) << "run " << run;
        const MessageBox& box = messages.shown[0];
        EXPECT_EQ(box.text,
                  QStringLiteral("設定ファイルに書き込むことができませんでした.\n\n") + why +
                      QStringLiteral(
                          "\n\n変更した設定は保存されていません. 設定ファイルは元のままです."));
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.title, QStringLiteral("Yorimaru for Win"));
    }
}

TEST_F(ItemSettingTest, UntickedDefaultStoresNothing) {
    // Counted before the dialog opens, because the set-up may already have saved. Only the
    // difference matters.
    const int saves = store.SaveCount();
    ItemSetting([&](ItemSettingDialog& d) {
        ChooseStyle(d, 2);
        Click(d.cmdUpdate);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(store.SaveCount(), saves);
    // The document now has style 2, but the stored default is still the one from before.
    EXPECT_EQ(Got(key::SetLabelStyle), StyleName(0));
}

TEST_F(ItemSettingTest, ThePlaceIsRememberedHoweverItCloses) {
    // The place is kept in twips and the window moves in pixels, so each pixel value is multiplied
    // by the twips per pixel of its axis.
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    app.ItemSettingPosLeft = float(40 * tx);
    app.ItemSettingPosTop = float(30 * ty);
    int way = 0;
    for (way = 0; way < 3; ++way) {
        ItemSetting([&](ItemSettingDialog& d) {
            // Each run has to open where the one before was closed: run 0 opens at 40,30 and moves
            // to 50,40, run 1 opens there and moves to 60,50, and run 2 opens at 60,50.
            EXPECT_EQ(d.pos(), QPoint(40 + way * 10, 30 + way * 10));
            d.move(50 + way * 10, 40 + way * 10);
            if (way == 0) Click(d.cmdCancel);
            if (way == 1) Click(d.cmdDecision);
            if (way == 2) {
                // QDialog turns a close into a rejection only while it is visible, so it has to be
                // shown first.
                d.show();
                d.close();  // the close box
            }
        });
        EXPECT_FLOAT_EQ(app.ItemSettingPosLeft, float((50 + way * 10) * tx));
        EXPECT_FLOAT_EQ(app.ItemSettingPosTop, float((40 + way * 10) * ty));
    }
}

TEST_F(ItemSettingTest, AtTheFirstRunsPlaceTheDialogOpensCentredOnTheScreen) {
    // The first run stores the place centred for the design width, and keeps storing it.
    const QString firstRun = Got(key::ItemSettingPos);
    App builtIn;
    SetBuiltInItemSettingPos(builtIn, PrimaryScreenTwips());
    // Checks the starting point: without the built-in place, the centring below would not be what
    // is tested.
    ASSERT_FLOAT_EQ(app.ItemSettingPosLeft, builtIn.ItemSettingPosLeft);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_NEAR(d.x() + d.width() / 2.0, screen.width() / 2.0, 3.0);  // frame pixels
        // Only the width is centred afresh; the top is the stored value converted to pixels.
        EXPECT_EQ(d.y(), TwipsToPxY(builtIn.ItemSettingPosTop));
        Click(d.cmdCancel);
    });
    EXPECT_EQ(Got(key::ItemSettingPos), firstRun);
    // Where it was closed it opens again.
    const QPoint closedAt(TwipsToPxX(app.ItemSettingPosLeft), TwipsToPxY(app.ItemSettingPosTop));
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.pos(), closedAt);
        Click(d.cmdCancel);
    });
}

TEST_F(ItemSettingTest, APlaceOffEveryScreenOpensOnThePrimaryScreen) {
    // Both values are far outside any desktop, one on each side, so neither axis can be right by
    // chance.
    app.ItemSettingPosLeft = -900000;
    app.ItemSettingPosTop = 4000000;
    ItemSetting([&](ItemSettingDialog& d) {
        // The centre is tested and not the whole frame, because the dialog may be larger than a
        // small screen.
        EXPECT_TRUE(
            QGuiApplication::primaryScreen()->availableGeometry().contains(d.geometry().center()));
        Click(d.cmdCancel);
    });
}

TEST_F(ItemSettingTest, TheRowPanelScrollsAndATabSwitchKeepsTheScroll) {
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.vscItem->value(), 0);
        // The scroll bar counts in twips, so the visible height is converted before it is taken
        // from 5910. The rest is how far the rows can move.
        const double inner = d.picItem->height() * TwipsPerPixelY();
        EXPECT_NEAR(d.vscItem->maximum(), 5910 - inner, 0.5);
        EXPECT_EQ(d.vscItem->singleStep(), 300);
        EXPECT_EQ(d.vscItem->pageStep(), 1500);
        d.vscItem->setValue(1500);
        // Scrolling down moves the row panel up, hence the minus sign. The twips become pixels
        // only here.
        EXPECT_EQ(d.picItemScroll->y(), -TwipsToPxY(1500));
        ASSERT_TRUE(d.tabItemSetting->RequestChange(2));
        EXPECT_EQ(d.vscItem->value(), 1500);
        Click(d.cmdCancel);
    });
}

TEST_F(ItemSettingTest, ValuesOutsideTheListsAreShownAndKeptUnlessChanged) {
    LabelSetting& s = app.LabelSettings[0];
    // Neither 0 nor 1: the row is treated as not printed, but the 2 itself has to survive.
    s.Item[1] = 2;
    s.FontStyle[2] = 7;
    s.FontColor[3] = int32_t(0x80000008);  // a system colour of the older release
    // Matches neither option, so neither is selected and the list is off. The 9 below is past the
    // last index, 6, and the -1 before the first, so both lists show no entry.
    app.CuttingLine = 5;
    app.CuttingLineType = 9;
    app.RuledLine = 0;
    app.RuledLineLen = -1;
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_FALSE(d.rows[1].chkItem->isChecked());
        EXPECT_FALSE(d.rows[1].lblFontName->isEnabled());
        EXPECT_EQ(d.rows[2].lblFontStyle->text(), QString());
        // Only the three low bytes are shown, here red 8. The top byte is lost on the screen, so
        // the stored value must not be rebuilt from the box.
        EXPECT_EQ(d.rows[3].picFontColor->background(), QColor(8, 0, 0));
        EXPECT_FALSE(d.optCuttingLine[0]->isChecked());
        EXPECT_FALSE(d.optCuttingLine[1]->isChecked());
        EXPECT_FALSE(d.cmbCuttingLine->isEnabled());
        EXPECT_EQ(d.cmbCuttingLine->currentIndex(), -1);
        EXPECT_EQ(d.cmbRuledLine->currentIndex(), -1);
        // A tab switch sees only the style box, whose empty text is stored as Regular.
        ASSERT_TRUE(d.tabItemSetting->RequestChange(1));
        // The 2 looks the same as 0 in the tick box. Writing back the box's state regardless would
        // turn it into 0, so a value is replaced only when the user changed what is shown.
        EXPECT_EQ(app.EditLabelSettings[0].Item[1], 2);
        EXPECT_EQ(app.EditLabelSettings[0].FontColor[3], int32_t(0x80000008));
        EXPECT_EQ(app.EditLabelSettings[0].FontStyle[2], 0);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].Item[1], 2);
    EXPECT_EQ(app.LabelSettings[0].FontColor[3], int32_t(0x80000008));
    EXPECT_EQ(app.CuttingLine, 5);
    EXPECT_EQ(app.CuttingLineType, 9);
    EXPECT_EQ(app.RuledLineLen, -1);
    // What the user then picks goes in.
    ItemSetting([&](ItemSettingDialog& d) {
        // Only the option is changed, so the list, still without a selection, leaves the 9 as it
        // is.
        Click(d.optCuttingLine[1]);
        d.cmbRuledLine->setCurrentIndex(2);
        // The 2 was shown unticked, so one click ticks the row and now stores 1.
        Click(d.rows[1].chkItem);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.CuttingLine, 1);
    EXPECT_EQ(app.CuttingLineType, 9);
    EXPECT_EQ(app.RuledLineLen, 2);
    EXPECT_EQ(app.LabelSettings[0].Item[1], 1);
}

TEST(FontStyle, NamesAndCodes) {
    // The code works as two bits: 1 for italic and 2 for bold, so bold italic is 3.
    const std::pair<int, const char*> named[] = {
        {0, "Regular"}, {1, "Italic"}, {2, "Bold"}, {3, "Bold Italic"}};
    for (const auto& [code, name] : named) {
        EXPECT_EQ(FontStyleName(code), QLatin1String(name));
        EXPECT_EQ(FontStyleCode(QLatin1String(name)), code);
    }
    for (int code : {-1, 4, 100}) EXPECT_EQ(FontStyleName(code), QString()) << code;
    // Names are matched exactly: case, a leading blank or a doubled blank makes them unknown.
    // Unknown gives 0, the same as Regular, so the code alone cannot tell the two apart.
    for (const char* text : {"bold", " Bold", "Bold  Italic", "BoldItalic", ""})
        EXPECT_EQ(FontStyleCode(QLatin1String(text)), 0) << text;
    EXPECT_EQ(FontStyleNameOf(true, false), QStringLiteral("Bold"));
    EXPECT_EQ(FontStyleNameOf(false, true), QStringLiteral("Italic"));
    // What the drawing, the overflow check and the font dialog take from a code or a name.
    const FontFace faces[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& [code, name] : named) {
        EXPECT_EQ(FontFaceOf(code), faces[code]) << name;
        EXPECT_EQ(FontFaceOf(QLatin1String(name)), faces[code]) << name;
        EXPECT_EQ(FontStyleNameOf(faces[code].bold, faces[code].italic), QLatin1String(name));
    }
    // Here an unknown code or name yields no face at all and not a regular one, so a caller can
    // leave its present flags alone, as the font dialog does for an empty style box.
    for (int code : {-1, 4, 100}) EXPECT_EQ(FontFaceOf(code), std::nullopt) << code;
    for (const char* text : {"bold", " Bold", "Bold  Italic", "BoldItalic", ""})
        EXPECT_EQ(FontFaceOf(QLatin1String(text)), std::nullopt) << text;
}

TEST(DecimalText, ShortestTextThatReadsBackTheSame) {
    // Whole numbers get no decimal point, and negative zero loses its sign, so equal values give
    // equal texts.
    const std::pair<float, const char*> cases[] = {{12, "12"},      {10.5f, "10.5"}, {0.5f, "0.5"},
                                                   {-3, "-3"},      {0, "0"},        {-0.0f, "0"},
                                                   {10.1f, "10.1"}, {999, "999"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(DecimalText(v), QLatin1String(text)) << text;
    // These have no exact binary form. The text needs enough digits to give the same float again,
    // or a value that was only shown and read back would look changed.
    for (float v : {10.1f, 1.0f / 3, 7.2f, 123456.7f, 0.001f})
        EXPECT_EQ(float(NumericValue(DecimalText(v))), v) << v;
    // Reading stops at the first character that does not belong to the number, and text without a
    // number counts as 0. An emptied position box is therefore committed as 0.
    EXPECT_EQ(NumericValue(QStringLiteral("12abc")), 12);
    EXPECT_EQ(NumericValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(NumericValue(QString()), 0);
}

}  // namespace

// Enter chooses the button that has the focus; only elsewhere does it choose "確定".
TEST_F(ItemSettingTest, EnterOnAFocusedButtonChoosesThatButton) {
    app.LabelSettings[0].UpperLineStartPoi[0] = 5;
    ItemSetting([&](ItemSettingDialog& d) {
        d.show();
        // A key acts on the focused button only in an active window, so the dialog is activated
        // before the focus is set.
        d.activateWindow();
        // The typed 9 differs from the document's 5, so an Enter that went to the confirming
        // button would show up as a committed 9.
        TypeInto(Upper(d, 0), QStringLiteral("9"));
        d.cmdCancel->setFocus();
        QTest::keyClick(d.cmdCancel, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(app.LabelSettings[0].UpperLineStartPoi[0], 5);
    // No tab was left and nothing was committed, so the edit was never compared and the document
    // is unmarked.
    EXPECT_EQ(app.DataChanged, 0);
    ItemSetting([&](ItemSettingDialog& d) {
        d.show();
        d.activateWindow();
        d.cmdUpdate->setFocus();
        QTest::keyClick(d.cmdUpdate, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());  // "更新" keeps the dialog open
        EXPECT_EQ(app.DataChanged, -1);
        // Queued before the key press, because Enter on the copy button opens a modal dialog that
        // has to be cancelled while the press is still being handled.
        drivers.push_back(Copying([](SettingCopyDialog& c) { Click(c.cmdCancel); }));
        d.rows[2].cmdCommonItem->setFocus();
        QTest::keyClick(d.rows[2].cmdCommonItem, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(shownModal, 3);  // the copy dialog was shown, after the two item settings dialogs
        // In a position box Enter confirms.
        Upper(d, 1)->setFocus();
        // A line edit has no action of its own for Enter that closes a dialog, so the key goes on
        // to the default button and the result is Accepted.
        QTest::keyClick(Upper(d, 1), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
}
