// The commands of the item settings, the position correction and the item roles.
#include "ui/main/mainwindow.h"

#include "platform/busypointer.h"
#include "platform/commondialog.h"
#include "platform/messages.h"
#include "platform/modalrunner.h"
#include "platform/services.h"
#include "ui/widgets/paperwidget.h"

#include "ui/correct/poscorrectdialog.h"
#include "ui/settings/itemroledialog.h"
#include "ui/settings/itemsettingdialog.h"
#include "ui/settings/sheetstyledialog.h"

#include <QAction>
#include <QMenu>

namespace yorimaru {

// Each entry goes in before the same anchor, so the entries appear in the order of the
// insertAction calls. With a null anchor, insertAction appends, which lets the zoom menu be built
// later and still come after them. mnuOther must exist already.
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
    // Kept in no member: the window owns the action as its parent, and the lambda below is its
    // only handler.
    auto* sheetStyles = new QAction(QStringLiteral("用紙の登録(&P)..."), this);
    sheetStyles->setObjectName(QStringLiteral("mnuOtherSheetStyle"));
    mnuOther->insertAction(before, sheetStyles);
    connect(sheetStyles, &QAction::triggered, this, [this] {
        SheetStyleDialog dialog(this, services_);
        // Cancel skips the recount and the redraw, but the focus goes back to the paper either
        // way.
        if (services_.modals->Run(dialog) == QDialog::Accepted) {
            // A style of the document may have changed its labels, or be gone.
            SetLabelCountFromStyle(app_, app_.LabelStyle);
            // Comes after the recount, so that the preview is drawn with the new number of labels.
            RefreshPreview();
        }
        picPaper->setFocus();
    });
    mnuOtherPostcodes = new QAction(QStringLiteral("郵便番号データの読み込み(&Y)..."), this);
    mnuOtherPostcodes->setObjectName(QStringLiteral("mnuOtherPostcodes"));
    mnuOther->insertAction(before, mnuOtherPostcodes);
    connect(mnuOtherPostcodes, &QAction::triggered, this, &MainWindow::OtherLoadPostcodes);
    connect(mnuOtherItem, &QAction::triggered, this, &MainWindow::OtherItem);
    connect(mnuOtherCorrect, &QAction::triggered, this, &MainWindow::OtherCorrect);
    connect(mnuOtherRole, &QAction::triggered, this, &MainWindow::OtherRole);
}

void MainWindow::OtherItem() {
    // The dialog lives on the stack and its callbacks use this window, so Run has to last until
    // the dialog is closed.
    ItemSettingDialog dialog(app_, services_, this, [this] { RefreshPreview(); });
    dialog.Postcodes = &postcodes_;
    // The test print takes the x and y passed by the dialog, not app_.PosCorrectX and
    // app_.PosCorrectY, so values can be tried out before they are stored.
    dialog.PrintCalibration = [this](int16_t x, int16_t y) { CalibrationPrintCommand(x, y); };
    dialog.Open();
    services_.modals->Run(dialog);
    picPaper->setFocus();
}

void MainWindow::OtherCorrect() {
    PosCorrectDialog dialog(app_, services_, this, this);
    dialog.PrintCalibration = [this](int16_t x, int16_t y) { CalibrationPrintCommand(x, y); };
    dialog.Open();
    // The result is not looked at and nothing is redrawn here, unlike in OtherRole.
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

namespace {

// The reader's texts end their sentences with "。" or not at all; the program's boxes end each
// with ".".
QString InBoxStyle(QString text) {
    // Empty lines are dropped and the full stops replaced first, so no line gets two: "A。\n\nB"
    // becomes "A." and "B", then "A.\nB.". An empty text stays empty.
    QStringList lines = text.replace(u'。', u'.').split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        if (!line.endsWith(u'.')) line += u'.';
    return lines.join(u'\n');
}

}  // namespace

void MainWindow::OtherLoadPostcodes() {
    // Made on first use and then kept apart from CommonDialog1, so the fields set here never
    // disturb the label file's dialog, and this one can remember its own last choice.
    if (!postcodeFileDialog_ && services_.makeCommonDialog)
        postcodeFileDialog_ = services_.makeCommonDialog();
    if (!postcodeFileDialog_) return;
    CommonDialog& d = *postcodeFileDialog_;
    d.DialogTitle = QStringLiteral("郵便番号データの読み込み");
    d.Filter = QStringLiteral("郵便番号データ (*.csv)|*.csv|すべてのファイル (*.*)|*.*");
    d.DefaultExt.clear();
    d.Flags = cdlOFNAllowMultiselect | cdlOFNFileMustExist | cdlOFNPathMustExist |
              cdlOFNHideReadOnly | cdlOFNLongNames;
    // The object outlives the command: a list left from the last run would otherwise be taken for
    // the new choice if a dialog fills in FileName alone.
    d.FileNames.clear();
    if (!d.ShowOpen()) {
        picPaper->setFocus();
        return;
    }
    QStringList files = d.FileNames;
    // Accepts a dialog that reports a single file in FileName only; FileNames takes precedence
    // when both are set.
    if (files.isEmpty() && !d.FileName.isEmpty()) files.append(d.FileName);
    if (files.isEmpty()) {
        picPaper->setFocus();
        return;
    }
    PostcodeImport result;
    {
        // Declared before the scope that refers to it, so it is destroyed after it. The block
        // closes before the message box below, which therefore doesn't appear under the busy
        // pointer.
        NoBusyPointer none;
        BusyScope busy(services_.busy ? *services_.busy : static_cast<BusyPointer&>(none));
        result = ImportPostcodes ? ImportPostcodes(files) : PostcodeImport{};
    }
    // A failed import leaves the table in use untouched, and the preview with it. The table is
    // replaced before the redraw, so barcodes are drawn from the new data.
    if (result.ok) {
        // Every later barcode, lookup and check uses the loaded table.
        postcodes_.Replace(result.data);
        RefreshPreview();
    }
    if (services_.messages) {
        // The first line gives the outcome and the importer's own message follows on the next,
        // after a success as well as a failure.
        const QString text = result.ok ? QStringLiteral("郵便番号データを読み込みました.\n") +
                                             InBoxStyle(result.message)
                                       : QStringLiteral("郵便番号データを読み込めませんでした.\n") +
                                             InBoxStyle(result.message);
        ShowMessage(*services_.messages, text, MsgButtons::Ok,
                    result.ok ? MsgIcon::Information : MsgIcon::Exclamation);
    }
    picPaper->setFocus();
}

}  // namespace yorimaru
