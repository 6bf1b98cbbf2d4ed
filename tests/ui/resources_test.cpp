#include <gtest/gtest.h>
#include <QIcon>
#include <QPixmap>

// The icon is compiled into the ui library; a static library drops resources that nothing
// links in, and the windows would show a blank icon.
TEST(Resources, TheProgramIconIsBuiltIn) {
    const QPixmap icon(QStringLiteral(":/icons/yorimaru-64.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(64, 64));
}
