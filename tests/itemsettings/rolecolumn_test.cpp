/*
 * Tests the role list that ends each row of the item settings. The roles belong to the design and
 * not to a label, so a pick has to show on every tab, stay out of app.Design.Roles until 決定 or 更新,
 * and agree with what the separate 項目の役割 dialog shows. Most tests start from a design whose item 1
 * is the postcode, pick roles in the open dialog, then compare three views of them: the rows on
 * screen, the array in the document and the ten boxes of the role dialog. Other tests check that
 * the column fits its row and that copying settings leaves the roles alone.
 */
#include "fixture.h"

#include "ui/settings/itemroledialog.h"

#include <QLabel>
#include <QScrollBar>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct RoleColumnTest : SettingsFixture {
    void SetUp() override {
        Start();
        // Written straight into the document and not through a dialog, so the window still counts
        // as unchanged; the cancel test relies on this when it expects DataChanged to be 0.
        app.Design.Roles[0] = ItemRole::Postcode;
    }

    // Picks entry `index` of a list with the keyboard, as a user does.
    static void Pick(QComboBox* list, int index) {
        list->setFocus();
        // Home makes the count start at entry 0 whatever was selected before. ItemRole::Name is
        // entry 8, so eight Down keys follow and 氏名 is selected.
        QTest::keyClick(list, Qt::Key_Home);
        for (int n = 0; n < index; ++n) QTest::keyClick(list, Qt::Key_Down);
        // A failed ASSERT leaves only this function; the calling test goes on with the wrong entry
        // selected.
        ASSERT_EQ(list->currentIndex(), index);
    }

    // Runs その他 > 項目の役割 and returns what its ten boxes show; the dialog is cancelled.
    QStringList RolesInTheRoleDialog() {
        QStringList shown;
        // Queued before the command, because the dialog is opened and closed within OtherRole();
        // by the time that returns, the list has been filled.
        drivers.push_back([&](QDialog& d) {
            auto* r = dynamic_cast<ItemRoleDialog*>(&d);
            ASSERT_TRUE(r);
            for (QComboBox* box : r->cmbItemRole) shown << box->currentText();
            Click(r->cmdCancel);
        });
        main->OtherRole();
        return shown;
    }

    // Reads the open dialog's rows, so picks that are not yet committed are included, unlike in
    // app.Design.Roles.
    static QStringList Shown(const ItemSettingDialog& d) {
        QStringList shown;
        for (const auto& r : d.rows) shown << r.cmbItemRole->currentText();
        return shown;
    }
};

QStringList Roles(std::initializer_list<const char16_t*> names) {
    QStringList l;
    for (const char16_t* n : names) l << QString::fromUtf16(n);
    return l;
}

// One entry for each item number, in order: the state SetUp leaves, with item 1 as the postcode.
const QStringList kPostcodeOnly = Roles(
    {u"郵便番号", u"なし", u"なし", u"なし", u"なし", u"なし", u"なし", u"なし", u"なし", u"なし"});
// The same after 氏名 is picked for item 3, which is index 2 in the rows and in Roles.
const QStringList kWithName = Roles(
    {u"郵便番号", u"なし", u"氏名", u"なし", u"なし", u"なし", u"なし", u"なし", u"なし", u"なし"});

}  // namespace

TEST_F(RoleColumnTest, EachRowEndsWithTheRoleOfItsNumberUnderACaptionThatSaysItIsShared) {
    ItemSetting([&](ItemSettingDialog& d) {
        QLabel* header = nullptr;
        QLabel* shared = nullptr;
        for (QLabel* l : d.picItemScroll->findChildren<QLabel*>()) {
            if (l->text() == QStringLiteral("役割")) header = l;
            if (l->text() == QStringLiteral("全ﾗﾍﾞﾙ共通")) shared = l;
        }
        ASSERT_TRUE(header);
        ASSERT_TRUE(shared);
        for (int i = 0; i < kItemMax; ++i) {
            QComboBox* list = Child<QComboBox>(&d, QStringLiteral("cmbItemRole_%1").arg(i));
            // The number in the object name must be the row's index, or a lookup by name would
            // reach another item's list.
            ASSERT_EQ(list, d.rows[i].cmbItemRole);
            QStringList entries;
            for (int e = 0; e < list->count(); ++e) entries << list->itemText(e);
            // The order matters as well as the texts: the tests and both dialogs' lists use
            // int(ItemRole) as the entry index, so a moved entry would give an item another role.
            EXPECT_EQ(entries, Roles({u"なし", u"郵便番号", u"住所1", u"住所2", u"住所3", u"会社名",
                                      u"部署", u"役職", u"氏名", u"連名", u"差出人"}));
            const QRect g = list->geometry();
            EXPECT_EQ(g.left(), header->x());
            // After the scale's unit, clear of the scroll bar, on the line of the row's lists.
            EXPECT_GT(g.left(), d.rows[i].lblItemBoxScaleUnit->geometry().right());
            EXPECT_GT(g.left(), d.rows[i].cmbItemDraw->geometry().right());
            // The geometry is relative to the list's parent, so the right edge is mapped into
            // picItem before it is compared with the scroll bar.
            EXPECT_LT(list->mapTo(d.picItem, QPoint(g.width(), 0)).x(), d.vscItem->x());
            EXPECT_EQ(g.top(), d.rows[i].cmbItemDraw->geometry().top());
            EXPECT_GE(g.width(), list->sizeHint().width()) << "the entries are cut";
        }
        EXPECT_LT(header->geometry().bottom(), shared->y());
        EXPECT_LT(shared->geometry().bottom(), d.rows[0].cmbItemRole->y());
        EXPECT_EQ(Shown(d), kPostcodeOnly);
        EXPECT_EQ(d.rows[2].cmbItemRole->accessibleName(),
                  QStringLiteral("項目３の役割 (全ラベル共通)"));
        Click(d.cmdCancel);
    });
}

TEST_F(RoleColumnTest, NameForItemThreeGoesIntoTheDocumentWithTheDecision) {
    ItemSetting([&](ItemSettingDialog& d) {
        Pick(d.rows[2].cmbItemRole, int(ItemRole::Name));
        // Nothing reaches the document before the decision.
        EXPECT_EQ(app.Design.Roles[2], ItemRole::None);
        Click(d.cmdDecision);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(app.Design.Roles[2], ItemRole::Name);
    EXPECT_EQ(app.Design.Roles[0], ItemRole::Postcode);
    // DataChanged is -1 after a committed change; after a cancelled one it is still 0.
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_TRUE(Caption().endsWith(kModifiedMark));
    EXPECT_EQ(RolesInTheRoleDialog(), kWithName);
    // Opened again, the item settings show it too.
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(Shown(d), kWithName);
        Click(d.cmdCancel);
    });
}

TEST_F(RoleColumnTest, CancelKeepsTheOldRoleAndUpdateCommitsItAtOnce) {
    ItemSetting([&](ItemSettingDialog& d) {
        Pick(d.rows[2].cmbItemRole, int(ItemRole::Name));
        // One role is added and another cleared, so the cancel has to discard both kinds of
        // change.
        Pick(d.rows[0].cmbItemRole, int(ItemRole::None));
        Click(d.cmdCancel);
    });
    EXPECT_EQ(app.Design.Roles[2], ItemRole::None);
    EXPECT_EQ(app.Design.Roles[0], ItemRole::Postcode);
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_FALSE(Caption().endsWith(kModifiedMark));
    EXPECT_EQ(RolesInTheRoleDialog(), kPostcodeOnly);

    ItemSetting([&](ItemSettingDialog& d) {
        Pick(d.rows[2].cmbItemRole, int(ItemRole::Name));
        Click(d.cmdUpdate);
        // Checked while the dialog is still open: 更新 commits without closing it.
        EXPECT_EQ(app.Design.Roles[2], ItemRole::Name);
        EXPECT_TRUE(Caption().endsWith(kModifiedMark));
        // A cancel after 更新 leaves what it committed.
        Pick(d.rows[2].cmbItemRole, int(ItemRole::Company));
        Click(d.cmdCancel);
    });
    EXPECT_EQ(app.Design.Roles[2], ItemRole::Name);
}

TEST_F(RoleColumnTest, TheRoleIsTheSameOnEveryTabAndGreysWithItsRow) {
    ItemSetting([&](ItemSettingDialog& d) {
        Pick(d.rows[2].cmbItemRole, int(ItemRole::Name));
        // Tabs count from 0, so this is label 4, the one whose settings are in LabelSettings[3].
        ASSERT_TRUE(d.tabItemSetting->RequestChange(3));
        EXPECT_EQ(d.rows[2].cmbItemRole->currentText(), QStringLiteral("氏名"));
        EXPECT_TRUE(d.rows[2].cmbItemRole->isEnabled());
        Click(d.rows[2].chkItem);  // item 3 not printed on label 4
        EXPECT_FALSE(d.rows[2].cmbItemRole->isEnabled());
        // Greying the list must not clear it: the role still holds for the labels that print the
        // item.
        EXPECT_EQ(d.rows[2].cmbItemRole->currentText(), QStringLiteral("氏名"));
        ASSERT_TRUE(d.tabItemSetting->RequestChange(0));
        EXPECT_TRUE(d.rows[2].cmbItemRole->isEnabled());
        EXPECT_EQ(Shown(d), kWithName);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.Design.Roles[2], ItemRole::Name);
    // The print flag is kept for each label, so item 3 is off on label 4 and still on for label 1.
    EXPECT_EQ(app.LabelSettings[3].Item[2], 0);
    EXPECT_EQ(app.LabelSettings[0].Item[2], 1);
}

// Each list of a row is wide enough for its longest entry, so that a choice is never shown cut.
TEST_F(RoleColumnTest, NoListOfARowCutsItsLongestEntry) {
    ItemSetting([&](ItemSettingDialog& d) {
        for (const auto& r : d.rows)
            for (QComboBox* list :
                 {r.cmbWritingDirection, r.cmbFitMode, r.cmbItemDraw, r.cmbItemRole}) {
                // A combo box's size hint by default allows for its longest entry, so a list no
                // narrower than the hint cuts none.
                EXPECT_GE(list->width(), list->sizeHint().width())
                    << list->objectName().toStdString();
                EXPECT_GE(list->height(), list->sizeHint().height())
                    << list->objectName().toStdString();
            }
        // And the lists stand apart.
        const auto& r = d.rows[0];
        // right() is the last pixel inside a widget, so a strict comparison means that the
        // neighbours do not overlap.
        EXPECT_LT(r.cmbWritingDirection->geometry().right(), r.cmbFitMode->x());
        EXPECT_LT(r.cmbFitMode->geometry().right(), r.cmbItemDraw->x());
        EXPECT_LT(r.cmbItemDraw->geometry().right(), r.txtItemBoxScale->x());
        EXPECT_LT(r.lblItemBoxScaleUnit->geometry().right(), r.cmbItemRole->x());
        Click(d.cmdCancel);
    });
}

// The settings copy copies a label's settings: the roles, which are the design's, stay with their
// item numbers, both shown and committed.
TEST_F(RoleColumnTest, TheSettingsCopyLeavesTheRolesAlone) {
    ItemSetting([&](ItemSettingDialog& d) {
        Pick(d.rows[2].cmbItemRole, int(ItemRole::Name));
        // 33 is the marker that shows the copies took place; without it, unchanged roles would
        // prove nothing.
        TypeInto(d.rows[0].txtUpperLineStartPoi, QStringLiteral("33"));
        // The copy dialog runs inside the click on cmdCommonItem, so its driver has to be queued
        // first.
        drivers.push_back(Copying([&](SettingCopyDialog& c) { Click(c.cmdItemCopy); }));
        Click(d.rows[0].cmdCommonItem);
        EXPECT_EQ(d.rows[5].txtUpperLineStartPoi->text(), QStringLiteral("33"));
        // Had the role gone along with row 1's settings, 郵便番号 would now stand in other rows too.
        EXPECT_EQ(Shown(d), kWithName);
        drivers.push_back(Copying([&](SettingCopyDialog& c) { Click(c.cmdLabelCopy); }));
        Click(d.rows[2].cmdCommonItem);
        EXPECT_EQ(Shown(d), kWithName);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].UpperLineStartPoi[5], 33);
    // The value made both steps: typed for item 1, copied to item 3 by the item copy, then taken
    // from item 3 of label 1 to label 8 by the label copy.
    EXPECT_EQ(app.LabelSettings[7].UpperLineStartPoi[2], 33);
    EXPECT_EQ(RolesInTheRoleDialog(), kWithName);
}

// A role changed in 項目の役割 is what the item settings show and keep: one array, no copy.
TEST_F(RoleColumnTest, TheRoleDialogsChoiceIsWhatTheItemSettingsShowAndKeep) {
    drivers.push_back([&](QDialog& d) {
        auto* r = dynamic_cast<ItemRoleDialog*>(&d);
        ASSERT_TRUE(r);
        r->cmbItemRole[4]->setCurrentIndex(int(ItemRole::Address1));
        Click(r->cmdDecision);
    });
    main->OtherRole();
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.rows[4].cmbItemRole->currentText(), QStringLiteral("住所1"));
        Pick(d.rows[6].cmbItemRole, int(ItemRole::Sender));
        Click(d.cmdDecision);
    });
    // Item 5 was not touched in the item settings; their decision must keep the role given in the
    // other dialog and not write an older one over it.
    EXPECT_EQ(app.Design.Roles[4], ItemRole::Address1);
    EXPECT_EQ(app.Design.Roles[6], ItemRole::Sender);
    EXPECT_EQ(app.Design.Roles[0], ItemRole::Postcode);
}
