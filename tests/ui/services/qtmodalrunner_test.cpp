#include "ui/services/qtmodalrunner.h"

#include "support/modaldriver.h"

#include <gtest/gtest.h>
#include <QDialog>

using namespace yorimaru;

namespace {

// The runner shows the dialog modally, waits for it to close and gives back what closed it.
TEST(QtModalRunner, ShowsTheDialogModallyAndReturnsTheValueItClosedWith) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmAbout"));
    bool wasModal = false;
    test::WhenShown<QDialog>([&](QDialog* d) {
        wasModal = d->isModal() && QApplication::activeModalWidget() == d;
        d->done(7);
    });
    QtModalRunner runner;
    EXPECT_EQ(runner.Run(dialog), 7);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
