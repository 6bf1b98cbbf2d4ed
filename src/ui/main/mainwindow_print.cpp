#include "ui/main/mainwindow.h"

#include "platform/busypointer.h"
#include "platform/messages.h"
#include "render/printsheet.h"
#include "ui/main/paperwidget.h"

#include <QAction>
#include <QMenu>

namespace yorimaru {

namespace {
const QString kPrintConfirm = QStringLiteral("印刷を開始します、よろしいですか？");
const QString kPrinterProblem = QStringLiteral("プリンタに問題があります.");
const QString kPrinterProblemTitle = QStringLiteral("YORIMARU");
}  // namespace

void MainWindow::BuildPrintMenu() {
    mnuPrintSetting = mnuPrint->addAction(QStringLiteral("プリンタの設定(&S)..."));
    mnuPrintSetting->setObjectName(QStringLiteral("mnuPrintSetting"));
    connect(mnuPrintSetting, &QAction::triggered, this, [this] { ShowPrinterSetup(); });
    mnuPrintPrint = mnuPrint->addAction(QStringLiteral("印刷(&P)"));
    mnuPrintPrint->setObjectName(QStringLiteral("mnuPrintPrint"));
    mnuPrintPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnuPrintPrint, &QAction::triggered, this, [this] { PrintCommand(); });
}

void MainWindow::PrintCommand() {
    if (ShowMessage(*services_.messages, kPrintConfirm, MsgButtons::OkCancel, MsgIcon::Question, 0) != MsgAnswer::Ok)
        return;
    bool printed = false;
    {
        BusyScope busy(*services_.busy);
        printed = PrintSheet(SheetViewOf(app_), services_.printer);
    }
    // A failure in any stage, or no printer at all: the run has been abandoned.
    if (!printed) {
        MessageBox box;
        box.text = kPrinterProblem;
        box.buttons = MsgButtons::Ok;
        box.icon = MsgIcon::Exclamation;
        box.title = kPrinterProblemTitle;
        services_.messages->Show(box);
    }
    picPaper->setFocus();
}

void MainWindow::ShowPrinterSetup() {
    if (CommonDialog1) {
        CommonDialog1->DialogTitle = QStringLiteral("プリンタの設定");
        CommonDialog1->Flags = cdlPDPrintSetup;
        // Cancel, or a failing dialog, ends the command silently; nothing is redrawn.
        CommonDialog1->ShowPrinter();
    }
    picPaper->setFocus();
}

}  // namespace yorimaru
