#include "ui/main/mainwindow.h"

#include "platform/busypointer.h"
#include "platform/messages.h"
#include "platform/modalrunner.h"
#include "render/calibration.h"
#include "render/printsheet.h"
#include "ui/lists/listprintdialog.h"
#include "ui/widgets/paperwidget.h"

#include <QAction>
#include <QMenu>

namespace yorimaru {

namespace {
const QString kPrintConfirm = QStringLiteral("印刷を開始します、よろしいですか？");
}  // namespace

void MainWindow::BuildPrintMenu() {
    mnuPrintSetting = mnuPrint->addAction(QStringLiteral("プリンタの設定(&S)..."));
    mnuPrintSetting->setObjectName(QStringLiteral("mnuPrintSetting"));
    connect(mnuPrintSetting, &QAction::triggered, this, [this] { ShowPrinterSetup(); });
    mnuPrintPrint = mnuPrint->addAction(QStringLiteral("印刷(&P)"));
    mnuPrintPrint->setObjectName(QStringLiteral("mnuPrintPrint"));
    mnuPrintPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnuPrintPrint, &QAction::triggered, this, [this] { PrintCommand(); });
    mnuPrintCalibration = mnuPrint->addAction(QStringLiteral("補正用の試し印刷(&T)..."));
    mnuPrintCalibration->setObjectName(QStringLiteral("mnuPrintCalibration"));
    connect(mnuPrintCalibration, &QAction::triggered, this,
            [this] { CalibrationPrintCommand(app_.PosCorrectX, app_.PosCorrectY); });
    mnuPrintList = mnuPrint->addAction(QStringLiteral("住所録から印刷(&L)..."));
    mnuPrintList->setObjectName(QStringLiteral("mnuPrintList"));
    connect(mnuPrintList, &QAction::triggered, this, [this] { PrintListCommand(); });
}

void MainWindow::PrintListCommand() {
    ListPrintDialog dialog(app_, services_, this);
    dialog.Open();
    services_.modals->Run(dialog);
    picPaper->setFocus();
}

void MainWindow::PrintCommand() {
    ConfirmAndPrint([this] { return PrintSheet(SheetViewOf(app_), services_.printer); });
}

void MainWindow::CalibrationPrintCommand(int16_t correctX, int16_t correctY) {
    ConfirmAndPrint([this, correctX, correctY] {
        SheetView view = SheetViewOf(app_);
        view.posCorrectX = correctX;
        view.posCorrectY = correctY;
        return PrintCalibrationSheet(view, services_.printer);
    });
}

void MainWindow::ConfirmAndPrint(const std::function<bool()>& print) {
    if (ShowMessage(*services_.messages, kPrintConfirm, MsgButtons::OkCancel, MsgIcon::Question,
                    0) != MsgAnswer::Ok)
        return;
    bool printed = false;
    {
        BusyScope busy(*services_.busy);
        printed = print();
    }
    // A failure in any stage, or no printer at all: the run has been abandoned.
    if (!printed) ShowPrinterProblem(*services_.messages);
    picPaper->setFocus();
}

void MainWindow::ShowPrinterSetup() {
    if (CommonDialog1) {
        CommonDialog1->DialogTitle = QStringLiteral("プリンタの設定");
        CommonDialog1->Flags = cdlPDPrintSetup;
        // Cancel, or a failing dialog, ends the command silently; nothing is redrawn. A print
        // queue chosen is remembered for the next start.
        if (CommonDialog1->ShowPrinter() && !CommonDialog1->PrinterName.isEmpty() &&
            services_.settings)
            SavePrinterName(*services_.settings, CommonDialog1->PrinterName);
    }
    picPaper->setFocus();
}

}  // namespace yorimaru
