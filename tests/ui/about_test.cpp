/*
 * Opens the about dialog over a plain owner and checks its captions, its place and the two keys
 * that close it. The centring is checked before show(), so Open() alone must have placed the
 * dialog; the frame's size is checked only once the window is exposed, when the platform has given
 * it a title bar.
 */
#include "ui/main/aboutdialog.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace yorimaru;

TEST(AboutDialog, ShowsNameVersionAndClosesWithOkOrEsc) {
    QWidget owner;
    owner.setGeometry(200, 150, 600, 400);
    AboutDialog about;
    about.Open(&owner, QStringLiteral("Ver 2.01"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Yorimaru for Win のバージョン情報"));
    EXPECT_EQ(about.lblAppname->text(), QStringLiteral("Yorimaru for Win"));
    EXPECT_EQ(about.lblAppVersion->text(), QStringLiteral("Ver 2.01"));
    EXPECT_FALSE(about.lblCopyright->text().isEmpty());
    EXPECT_FALSE(about.ImgAboutIcon->pixmap().isNull());
    EXPECT_EQ(about.lblAppVersion->pos(), QPoint(TwipsToPxX(1170), TwipsToPxY(585)));
    // Centred over its owner.
    EXPECT_NEAR(about.frameGeometry().center().x(), owner.frameGeometry().center().x(), 2);
    EXPECT_NEAR(about.frameGeometry().center().y(), owner.frameGeometry().center().y(), 2);

    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The size of the design is the frame's, title bar included, as the platform tells it.
    EXPECT_EQ(about.frameGeometry().size(), QSize(TwipsToPxX(6240), TwipsToPxY(2055)));
    EXPECT_LT(about.height(), TwipsToPxY(2055));
    EXPECT_TRUE(about.cmdOk->isDefault());
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    // Escape has hidden the dialog, so it is shown once more; the result read at the end is then
    // Return's.
    about.show();
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}
