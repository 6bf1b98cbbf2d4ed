#include "ui/main/mainwindow.h"

#include "platform/messages.h"
#include "render/printsheet.h"
#include "ui/main/paperwidget.h"

#include <QAction>
#include <QMenu>

namespace yorimaru {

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
    if (ShowMessage(*services_.messages, QStringLiteral("印刷を開始します、よろしいですか？"), MsgButtons::OkCancel,
                    MsgIcon::Question, 0) != MsgAnswer::Ok)
        return;
    PrintSheet(app_, services_.printer, *services_.messages, *services_.busy);
    picPaper->setFocus();
}

void MainWindow::ShowPrinterSetup() {
    if (CommonDialog1) {
        CommonDialog1->DialogTitle = QStringLiteral("プリンタの設定");
        CommonDialog1->Flags = 64;
        // Cancel, or a failing dialog, ends the command silently; nothing is redrawn. A print
        // queue chosen is remembered for the next start.
        if (CommonDialog1->ShowPrinter() && !CommonDialog1->PrinterName.isEmpty() &&
            services_.settings)
            SavePrinterName(*services_.settings, CommonDialog1->PrinterName);
    }
    picPaper->setFocus();
}

}  // namespace yorimaru
