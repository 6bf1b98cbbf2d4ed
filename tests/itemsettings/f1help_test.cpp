#include "fixture.h"

#include <QApplication>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

// Shows a window in front, as the user has it, and presses F1 in it.
void PressF1In(QWidget& w) {
    w.show();
    w.activateWindow();
    // A dialog counts as active while its owner is; wait until the dialog itself has the keyboard.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(target, Qt::Key_F1);
}

struct F1HelpTest : SettingsFixture {
    void SetUp() override { Start(); }
};

}  // namespace

// F1 opens the help contents in the main window and each dialog's own topic in the dialog.
TEST_F(F1HelpTest, F1OpensTheHelpOfTheWindowInFront) {
    PressF1In(*main);
    EXPECT_EQ(help.calls, std::vector<std::string>{"contents"});

    help.calls.clear();
    drivers.push_back(Correcting([&](PosCorrectDialog& p) {
        PressF1In(p);
        p.reject();
    }));
    ItemSetting([&](ItemSettingDialog& d) {
        PressF1In(d);
        EXPECT_EQ(help.calls, std::vector<std::string>{"topic 13"});
        Click(d.cmdCorrect);  // the position correction over the item settings
        d.reject();
    });
    EXPECT_EQ(help.calls, (std::vector<std::string>{"topic 13", "topic 14"}));

    help.calls.clear();
    PosCorrect([&](PosCorrectDialog& p) {
        PressF1In(p);
        p.reject();
    });
    EXPECT_EQ(help.calls, std::vector<std::string>{"topic 14"});
}
