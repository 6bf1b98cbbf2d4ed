/*
 * Opens the item role dialog directly on an App, without the main window, and checks that its
 * lists start from app.Design and that cmdDecision writes them back. Open has to run before the
 * lists are read or changed, as it fills them from the design. The document is marked only when a
 * confirmed choice differs from the design.
 */
#include "ui/settings/itemroledialog.h"

#include "support/testservices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct ItemRoleTest : ::testing::Test, FakeServices {
    App app;
    void SetUp() override {
        SetUntitledCaption(app);
        // One role differs from the default, so a list that ignored the design would show up as
        // wrong.
        app.Design.Roles[0] = ItemRole::Postcode;
    }
};

TEST_F(ItemRoleTest, OpensWithTheDesignsRoles) {
    ItemRoleDialog d(app, services, nullptr);
    d.Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("項目の役割"));
    EXPECT_EQ(d.lblItemRole[9]->text(), QStringLiteral("項目10"));
    EXPECT_EQ(d.cmbItemRole[0]->currentText(), QStringLiteral("郵便番号"));
    EXPECT_EQ(d.cmbItemRole[1]->currentText(), QStringLiteral("なし"));
    EXPECT_EQ(d.cmbItemRole[1]->count(), kItemRoleCount);
    EXPECT_EQ(d.cmbHonorific->currentText(), QStringLiteral("様"));
}

TEST_F(ItemRoleTest, DecisionWritesTheChoicesAndMarksTheDocument) {
    ItemRoleDialog d(app, services, nullptr);
    d.Open();
    // Enum values serve as list positions here, so the order of the list entries has to follow the
    // order of the enum.
    d.cmbItemRole[4]->setCurrentIndex(int(ItemRole::Name));
    d.cmbHonorific->setCurrentIndex(int(Honorific::Sensei));
    QTest::mouseClick(d.cmdDecision, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(app.Design.Roles[4], ItemRole::Name);
    EXPECT_EQ(app.Design.Roles[0], ItemRole::Postcode);
    EXPECT_EQ(app.Design.NameHonorific, Honorific::Sensei);
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_TRUE(app.Caption().endsWith(kModifiedMark));
}

TEST_F(ItemRoleTest, UnchangedOrCancelledLeavesTheDocumentUnmarked) {
    {
        ItemRoleDialog d(app, services, nullptr);
        d.Open();
        // Confirming untouched lists writes back equal values, which must not count as a change.
        QTest::mouseClick(d.cmdDecision, Qt::LeftButton);
    }
    {
        ItemRoleDialog d(app, services, nullptr);
        d.Open();
        // A real difference is needed here, or the cancel would prove nothing.
        d.cmbItemRole[2]->setCurrentIndex(int(ItemRole::Company));
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(app.Design.Roles[2], ItemRole::None);
    EXPECT_EQ(app.DataChanged, 0);
}

}  // namespace
