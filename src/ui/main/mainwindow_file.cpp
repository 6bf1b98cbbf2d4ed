// The ﾌｧｲﾙ(&F) menu of frmMain: New, Open, Save and Exit, and the save prompt on closing.

#include "files/filecommands.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <QAction>
#include <QMenu>

namespace yorimaru {

namespace {

// Stands in for a missing dialog object: every dialog is cancelled at once.
class NoCommonDialog final : public CommonDialog {
public:
    bool ShowOpen() override { return false; }
    bool ShowSave() override { return false; }
    bool ShowPrinter() override { return false; }
    bool ShowFont() override { return false; }
    bool ShowColor() override { return false; }
};

}  // namespace

void MainWindow::BuildFileMenu() {
    auto add = [this](const char* name, const QString& caption) {
        QAction* a = mnuFile->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuFileNewFile = add("mnuFileNewFile", QStringLiteral("ラベルファイルを新規に作成する(&N)"));
    mnuFileOpen = add("mnuFileOpen", QStringLiteral("ラベルファイルを開く(&O)..."));
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = add("mnuFileSave", QStringLiteral("ラベルファイルの保存(&S)..."));
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileLine1 = mnuFile->addSeparator();
    mnuFileLine1->setObjectName(QStringLiteral("mnuFileLine1"));
    mnuFileExit = add("mnuFileExit", QStringLiteral("Yorimaru の終了(&X)"));

    connect(mnuFileNewFile, &QAction::triggered, this, [this] { FileNewFileClicked(); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { FileOpenClicked(); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { FileSaveClicked(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { close(); });
}

CommonDialog& MainWindow::FileDialog() {
    static NoCommonDialog none;
    return CommonDialog1 ? *CommonDialog1 : none;
}

void MainWindow::FileNewFileClicked() {
    if (!MayDiscardDocument(app_, services_, FileDialog())) return;
    NewLabelFile(app_, services_, [this] { RefreshPreview(); });
    picPaper->setFocus();
}

void MainWindow::FileOpenClicked() {
    if (!MayDiscardDocument(app_, services_, FileDialog())) return;
    OpenLabelFile(app_, services_, FileDialog(), [this] { RefreshPreview(); });
    picPaper->setFocus();
}

void MainWindow::FileSaveClicked() {
    SaveLabelFile(app_, services_, FileDialog());
    picPaper->setFocus();
}

bool MainWindow::SaveChangesBeforeClosing() {
    return MayDiscardDocument(app_, services_, FileDialog());
}

}  // namespace yorimaru
