// The commands of the item settings, the position correction and the item roles.
#include "ui/main/mainwindow.h"

#include "platform/modalrunner.h"
#include "ui/widgets/paperwidget.h"

#include "ui/correct/poscorrectdialog.h"
#include "ui/settings/itemroledialog.h"
#include "ui/settings/itemsettingdialog.h"
#include "ui/settings/sheetstyledialog.h"

#include <QAction>
#include <QMenu>

namespace yorimaru {

void MainWindow::BuildSettingsMenu() {
    // Before the zoom menu, wherever that is built.
    QAction* before = mnuOtherZoom ? mnuOtherZoom->menuAction() : nullptr;
    mnuOtherItem = new QAction(QStringLiteral("項目の設定(&S)..."), this);
    mnuOtherItem->setObjectName(QStringLiteral("mnuOtherItem"));
    mnuOther->insertAction(before, mnuOtherItem);
    mnuOtherCorrect = new QAction(QStringLiteral("位置の補正(&C)..."), this);
    mnuOtherCorrect->setObjectName(QStringLiteral("mnuOtherCorrect"));
    mnuOther->insertAction(before, mnuOtherCorrect);
    mnuOtherRole = new QAction(QStringLiteral("項目の役割(&R)..."), this);
    mnuOtherRole->setObjectName(QStringLiteral("mnuOtherRole"));
    mnuOther->insertAction(before, mnuOtherRole);
    auto* sheetStyles = new QAction(QStringLiteral("用紙の登録(&P)..."), this);
    sheetStyles->setObjectName(QStringLiteral("mnuOtherSheetStyle"));
    mnuOther->insertAction(before, sheetStyles);
    connect(sheetStyles, &QAction::triggered, this, [this] {
        SheetStyleDialog dialog(this, services_);
        if (services_.modals->Run(dialog) == QDialog::Accepted) {
            // A style of the document may have changed its labels, or be gone.
            SetLabelCountFromStyle(app_, app_.LabelStyle);
            RefreshPreview();
        }
        picPaper->setFocus();
    });
    connect(mnuOtherItem, &QAction::triggered, this, &MainWindow::OtherItem);
    connect(mnuOtherCorrect, &QAction::triggered, this, &MainWindow::OtherCorrect);
    connect(mnuOtherRole, &QAction::triggered, this, &MainWindow::OtherRole);
}

void MainWindow::OtherItem() {
    ItemSettingDialog dialog(app_, services_, this, [this] { RefreshPreview(); });
    dialog.OpenPostcodes = OpenPostcodes;
    dialog.PrintCalibration = [this](int16_t x, int16_t y) { CalibrationPrintCommand(x, y); };
    dialog.Open();
    services_.modals->Run(dialog);
    picPaper->setFocus();
}

void MainWindow::OtherCorrect() {
    PosCorrectDialog dialog(app_, services_, this, this);
    dialog.PrintCalibration = [this](int16_t x, int16_t y) { CalibrationPrintCommand(x, y); };
    dialog.Open();
    services_.modals->Run(dialog);
    picPaper->setFocus();
}

// The roles change what the preview shows (the honorific of the name), so it is drawn again.
void MainWindow::OtherRole() {
    ItemRoleDialog dialog(app_, services_, this);
    dialog.Open();
    if (services_.modals->Run(dialog) == QDialog::Accepted) RefreshPreview();
    picPaper->setFocus();
}

}  // namespace yorimaru
