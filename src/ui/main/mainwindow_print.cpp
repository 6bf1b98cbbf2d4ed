#include "ui/main/mainwindow.h"

#include "platform/busypointer.h"
#include "platform/messages.h"
#include "platform/modalrunner.h"
#include "render/calibration.h"
#include "render/printer.h"
#include "render/printsheet.h"
#include "ui/lists/listprintdialog.h"
#include "ui/settings/itemroledialog.h"
#include "ui/widgets/paperwidget.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace yorimaru {

namespace {
const QString kPrintConfirm = QStringLiteral("印刷を開始します、よろしいですか？");

// Whether to print, asked before a print without the print dialog: which file it writes when the
// printer set-up chose one, and before replacing a file that is there.
bool ConfirmPrint(Messages& messages, const QString& outputFile) {
    if (outputFile.isEmpty())
        return ShowMessage(messages, kPrintConfirm, MsgButtons::OkCancel, MsgIcon::Question, 0) ==
               MsgAnswer::Ok;
    const QString shown = QDir::toNativeSeparators(outputFile);
    if (QFileInfo::exists(outputFile))
        return ShowMessage(messages,
                           QStringLiteral("ファイル %1 は既に存在します.\n"
                                          "上書きして印刷しますか？")
                               .arg(shown),
                           MsgButtons::YesNo, MsgIcon::Question, 1) == MsgAnswer::Yes;
    return ShowMessage(messages,
                       QStringLiteral("ファイル %1 に印刷します、よろしいですか？").arg(shown),
                       MsgButtons::OkCancel, MsgIcon::Question, 0) == MsgAnswer::Ok;
}

// Sets the printer's paper to the style's before a run.
void UsePaperOfView(Printer* printer, const SheetView& view) {
    if (printer && view.style) printer->UsePaperOf(*view.style);
}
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
    dialog.SetRolesEditor([this](App& app, QWidget* owner) {
        ItemRoleDialog roles(app, services_, owner);
        roles.Open();
        return services_.modals->Run(roles) == QDialog::Accepted;
    });
    dialog.SetBarcodeDrawer(DocumentView().drawBarcode);
    // The check of the records' postcodes asks for the table when it has postcodes to check (the
    // roles may be given in the dialog), even when no item is a barcode; not before.
    dialog.SetPostcodeSource([this] { return postcodes_.Table(); });
    dialog.Open();
    services_.modals->Run(dialog);
    picPaper->setFocus();
}

void MainWindow::PrintCommand() {
    ConfirmAndPrint([this] {
        const SheetView view = DocumentView();
        UsePaperOfView(services_.printer, view);
        return PrintSheet(view, services_.printer);
    });
}

void MainWindow::CalibrationPrintCommand(int16_t correctX, int16_t correctY) {
    ConfirmAndPrint([this, correctX, correctY] {
        SheetView view = SheetViewOf(app_);
        view.posCorrectX = correctX;
        view.posCorrectY = correctY;
        UsePaperOfView(services_.printer, view);
        return PrintCalibrationSheet(view, services_.printer);
    });
}

void MainWindow::ConfirmAndPrint(const std::function<bool()>& print) {
    if (!ConfirmPrint(*services_.messages,
                      services_.printer ? services_.printer->OutputFile() : QString()))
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
