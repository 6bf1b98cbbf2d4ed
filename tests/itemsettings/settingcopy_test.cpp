/*
 * Checks that the settings of one item row can be copied to the same item of the sheet's other
 * labels or to the other items of the same label. Each test opens the item settings dialog, queues
 * a driver for the copy dialog, and then clicks the row's cmdCommonItem, which opens it. Changes
 * are looked for in app.EditLabelSettings while the settings dialog is open, and in
 * app.LabelSettings once cmdDecision or cmdCancel has closed it. The message boxes gather in
 * messages.shown, so their order and number are checked too.
 */
#include "fixture.h"

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct SettingCopyTest : SettingsFixture {
    void SetUp() override { Start(); }
    // n is the item number as the user sees it, counted from 1: a copy from rows[4] asks about
    // item 5.
    MessageBox Question(int n, const char16_t* where) const {
        return {
            QStringLiteral("項目 %1 に入力されている設定情報を、%2に複写します、よろしいですか？")
                .arg(n)
                .arg(QString::fromUtf16(where)),
            MsgButtons::OkCancel, MsgIcon::Question, 0, kAppName};
    }
    MessageBox Report(int n, const char16_t* where) const {
        return {QStringLiteral("項目 %1 の設定情報を、%2に複写しました.")
                    .arg(n)
                    .arg(QString::fromUtf16(where)),
                MsgButtons::Ok, MsgIcon::Exclamation, 0, kAppName};
    }
};

TEST_F(SettingCopyTest, ToTheOtherLabelsOfTheTwoLabelStyleOnly) {
    ItemSetting([&](ItemSettingDialog& d) {
        // The style chosen in the dialog counts, not yet the document's.
        d.cmbStyle->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test emits it by hand.
        emit d.cmbStyle->activated(3);
        TypeInto(d.rows[4].txtUpperLineStartPoi, QStringLiteral("55"));
        // The driver has to be queued before the click on cmdCommonItem below, because the copy
        // dialog is opened and answered within that click.
        drivers.push_back(Copying([&](SettingCopyDialog& c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("複写先の指定"));
            EXPECT_EQ(c.SettingCopyItemIndex(), 4);
            EXPECT_EQ(c.parentWidget(), &d);
            // Centred over the settings dialog; the 2 pixels, x and y together, leave room for
            // rounding halves.
            EXPECT_LE((c.frameGeometry().center() - d.frameGeometry().center()).manhattanLength(),
                      2);
            EXPECT_EQ(busy.depth, 0);
            Click(c.cmdLabelCopy);
            EXPECT_EQ(c.result(), QDialog::Accepted);
        }));
        Click(d.rows[4].cmdCommonItem);
        EXPECT_EQ(app.EditLabelSettings[0].UpperLineStartPoi[4], 55);
        EXPECT_EQ(app.EditLabelSettings[1].UpperLineStartPoi[4], 55);
        // Untouched upper positions are 2 + 4 * index, so index 4 still has 18 and index 3 has 14.
        // Label index 2 lies outside the two-label style and keeps its value.
        EXPECT_EQ(app.EditLabelSettings[2].UpperLineStartPoi[4], 18);
        EXPECT_EQ(app.EditLabelSettings[0].UpperLineStartPoi[3], 14);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(messages.shown,
              (std::vector<MessageBox>{Question(5, u"他のラベル"), Report(5, u"他のラベル")}));
    EXPECT_EQ(app.LabelSettings[1].UpperLineStartPoi[4], 55);
    EXPECT_EQ(app.LabelSettings[2].UpperLineStartPoi[4], 18);
    EXPECT_EQ(app.LabelSettings[29].UpperLineStartPoi[4], 18);
}

TEST_F(SettingCopyTest, AnUnprintedSourceMakesEveryItemOfTheLabelUnprinted) {
    ItemSetting([&](ItemSettingDialog& d) {
        ASSERT_TRUE(d.tabItemSetting->RequestChange(2));
        // The row starts out printed, so a single click clears its print flag.
        Click(d.rows[1].chkItem);
        drivers.push_back(Copying([&](SettingCopyDialog& c) { Click(c.cmdItemCopy); }));
        Click(d.rows[1].cmdCommonItem);
        for (int i = 0; i < kItemMax; ++i) {
            const auto& r = d.rows[i];
            EXPECT_FALSE(r.chkItem->isChecked()) << i;
            EXPECT_FALSE(r.lblFontName->isEnabled()) << i;
            EXPECT_FALSE(r.txtLeftLineStartPoi->isEnabled()) << i;
            // The copy button stays usable on an unprinted row, so such a row can still be a
            // source.
            EXPECT_TRUE(r.cmdCommonItem->isEnabled()) << i;
            // The position travels with the print flag: 2 + 4 * 1 = 6 from index 1 now stands in
            // every row.
            EXPECT_EQ(r.txtUpperLineStartPoi->text(), QStringLiteral("6"))
                << i;  // item 2's position
            EXPECT_EQ(app.EditLabelSettings[2].Item[i], 0);
        }
        // Copying to the other items stays within the shown label; the next one is still printed.
        EXPECT_EQ(app.EditLabelSettings[3].Item[0], 1);
        Click(d.cmdCancel);
    });
    EXPECT_EQ(messages.shown,
              (std::vector<MessageBox>{Question(2, u"他の項目"), Report(2, u"他の項目")}));
    // The copies went into the working copy only; the cancel dropped them.
    for (int i = 0; i < kItemMax; ++i) EXPECT_EQ(app.LabelSettings[2].Item[i], 1);
}

TEST_F(SettingCopyTest, CancelInTheQuestionKeepsTheDialogOpen) {
    // A snapshot of all the labels, to show at the end that the cancelled dialog left none of them
    // changed.
    const LabelSettingArray before = app.LabelSettings;
    ItemSetting([&](ItemSettingDialog& d) {
        TypeInto(d.rows[0].txtLeftLineStartPoi, QStringLiteral("8"));
        drivers.push_back(Copying([&](SettingCopyDialog& c) {
            // isVisible is true only for a shown window, so without this the later check that the
            // dialog stays open would mean nothing.
            c.show();
            // One Cancel for each of the two copy buttons clicked next.
            messages.script = {MsgAnswer::Cancel, MsgAnswer::Cancel};
            Click(c.cmdLabelCopy);
            Click(c.cmdItemCopy);
            EXPECT_TRUE(c.isVisible());
            EXPECT_EQ(messages.shown.size(), 2u);
            // The typed 8 has reached neither the other label nor another item; both still have 2.
            EXPECT_EQ(app.EditLabelSettings[1].LeftLineStartPoi[0], 2);
            EXPECT_EQ(app.EditLabelSettings[0].LeftLineStartPoi[5], 2);
            Click(c.cmdCancel);
            EXPECT_FALSE(c.isVisible());
        }));
        Click(d.rows[0].cmdCommonItem);
        EXPECT_EQ(messages.shown.size(), 2u);  // no report
        Click(d.cmdCancel);
    });
    // Opening the copy stored the shown label's rows and saw the change.
    EXPECT_EQ(app.DataChanged, -1);
    // The change flag is set, yet the typed 8 went no further than the working copy that cmdCancel
    // dropped.
    EXPECT_EQ(app.LabelSettings, before);
}

TEST_F(SettingCopyTest, TheTenthRowIsItemTenAndAnEmptyStyleCopiesAsRegular) {
    // Style 5 comes out of the copy as 0, shown as Regular. The loops below include index 9, so
    // the source row itself is held to this as well.
    app.LabelSettings[0].FontStyle[9] = 5;
    app.LabelSettings[0].FontName[9] = QStringLiteral("ＭＳ 明朝");
    ItemSetting([&](ItemSettingDialog& d) {
        drivers.push_back(Copying([&](SettingCopyDialog& c) { Click(c.cmdItemCopy); }));
        Click(d.rows[9].cmdCommonItem);
        for (int i = 0; i < kItemMax; ++i)
            EXPECT_EQ(d.rows[i].lblFontStyle->text(), QStringLiteral("Regular")) << i;
        Click(d.cmdDecision);
    });
    // Stops here if a message is lacking, since the next lines index into the list.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0], Question(10, u"他の項目"));
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("項目 10 ")));
    for (int i = 0; i < kItemMax; ++i) {
        EXPECT_EQ(app.LabelSettings[0].FontStyle[i], 0) << i;
        EXPECT_EQ(app.LabelSettings[0].FontName[i], QStringLiteral("ＭＳ 明朝")) << i;
        // The source's position, 2 + 4 * 9 = 38.
        EXPECT_EQ(app.LabelSettings[0].UpperLineStartPoi[i], 38) << i;
    }
}

TEST_F(SettingCopyTest, CancelButtonCopiesNothing) {
    ItemSetting([&](ItemSettingDialog& d) {
        // Queued first but run only when cmdCommonItem opens the copy dialog, so the value typed
        // on the next line is already in the row.
        drivers.push_back(Copying([&](SettingCopyDialog& c) { Click(c.cmdCancel); }));
        TypeInto(d.rows[7].txtUpperLineStartPoi, QStringLiteral("1"));
        Click(d.rows[7].cmdCommonItem);
        // The typed 1 stays out of the other label (2 + 4 * 7 = 30) and out of the neighbouring
        // item (2 + 4 * 6 = 26).
        EXPECT_EQ(app.EditLabelSettings[1].UpperLineStartPoi[7], 30);
        EXPECT_EQ(app.EditLabelSettings[0].UpperLineStartPoi[6], 26);
        Click(d.cmdCancel);
    });
    // Leaving by the cancel button asks no question and reports nothing.
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
