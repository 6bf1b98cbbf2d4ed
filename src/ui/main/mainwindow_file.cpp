// The ﾌｧｲﾙ(&F) menu of frmMain: New, Open, Save and Exit, and the save prompt on closing.

#include "files/filecommands.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// The open dialog for a file named on the command line: it chooses that file at once.
class GivenFile final : public CommonDialog {
public:
    // The path is made absolute against the current directory here, once, and cleaned:
    // "work/../a.dat" given in /home/u becomes /home/u/a.dat. A later change of directory can't
    // alter it.
    explicit GivenFile(const QString& path)
        : path_(QDir::cleanPath(QFileInfo(path).absoluteFilePath())) {}
    bool ShowOpen() override {
        // Fills the same two fields a real dialog fills on OK, so OpenLabelFile needs no special
        // case for a file named at start.
        FileName = path_;
        FileTitle = QFileInfo(path_).fileName();
        return true;
    }
    bool ShowSave() override { return false; }
    bool ShowPrinter() override { return false; }
    bool ShowFont() override { return false; }
    bool ShowColor() override { return false; }

private:
    QString path_;
};

}  // namespace

void MainWindow::BuildFileMenu() {
    // Puts each command at the end of mnuFile, so the order of the calls below is the order in the
    // menu. mnuFile must exist by then.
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
    mnuFileSample = add("mnuFileSample", QStringLiteral("見本を開く(はがきの宛名面)(&M)"));
    mnuFileLine1 = mnuFile->addSeparator();
    mnuFileLine1->setObjectName(QStringLiteral("mnuFileLine1"));
    mnuFileExit = add("mnuFileExit", QStringLiteral("Yorimaru の終了(&X)"));

    connect(mnuFileNewFile, &QAction::triggered, this, [this] { FileNewFileClicked(); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { FileOpenClicked(); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { FileSaveClicked(); });
    connect(mnuFileSample, &QAction::triggered, this, [this] { FileSampleClicked(); });
    // Exit only asks the window to close, so it takes the same way through the close event as the
    // window's own close button.
    connect(mnuFileExit, &QAction::triggered, this, [this] { close(); });
}

CommonDialog& MainWindow::FileDialog() {
    // Static because a reference to it is returned and must outlive this call. With it, callers
    // need no null check: without CommonDialog1, every Show call just reports a cancel.
    static NoCommonDialog none;
    return CommonDialog1 ? *CommonDialog1 : none;
}

void MainWindow::FileNewFileClicked() {
    // Asked before anything is touched: on false the command ends with the document, the preview
    // and the focus as they were.
    if (!MayDiscardDocument(app_, services_, FileDialog())) return;
    NewLabelFile(app_, services_, [this] { RefreshPreview(); });
    picPaper->setFocus();
}

void MainWindow::FileOpenClicked() {
    if (!MayDiscardDocument(app_, services_, FileDialog())) return;
    // One dialog object serves both steps, so whatever the save prompt left in its fields is still
    // there when the open dialog is shown.
    OpenLabelFile(app_, services_, FileDialog(), [this] { RefreshPreview(); });
    picPaper->setFocus();
}

bool MainWindow::OpenFileGivenAtStart(const QString& path) {
    GivenFile given(path);
    // No question about unsaved changes comes first, unlike in FileOpenClicked, so call this only
    // while there is no work to lose.
    const bool read = OpenLabelFile(app_, services_, given, [this] { RefreshPreview(); });
    // The file was chosen through the temporary object, so its name is handed to the lasting
    // dialog, which can then start from it.
    if (CommonDialog1) CommonDialog1->FileName = given.FileName;
    picPaper->setFocus();
    return read;
}

QStringList DefaultSampleFolders() {
    const QString exe = QCoreApplication::applicationDirPath();
    // In order of preference: for a program in /opt/y/bin these are /opt/y/bin/samples, then
    // /opt/y/share/yorimaru/samples.
    return {QDir::cleanPath(exe + QStringLiteral("/samples")),
            QDir::cleanPath(exe + QStringLiteral("/../share/yorimaru/samples"))};
}

// The sample design that ships with the program, opened as an untitled document: saving it asks
// for a name, so the shipped file is never written.
void MainWindow::FileSampleClicked() {
    if (!MayDiscardDocument(app_, services_, FileDialog())) return;
    QString path;
    // The first folder that holds the file wins. A directory of that name doesn't count, and path
    // stays empty when no folder has it.
    for (const QString& folder : SampleFolders) {
        const QString p = QDir(folder).filePath(QStringLiteral("nengajo.dat"));
        if (QFileInfo(p).isFile()) {
            path = p;
            break;
        }
    }
    if (path.isEmpty()) {
        ShowMessage(*services_.messages, QStringLiteral("見本のファイルが見つかりません"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // A failed read ends the command here, before the file name and caption are changed.
    if (!ReadLabelFile(app_, path, *services_.messages, *services_.busy)) return;
    // Must follow the read, as it works from the LabelStyle the document has by then.
    SetLabelCountFromStyle(app_, app_.LabelStyle);
    app_.FilePath.clear();
    app_.FileTitle.clear();
    app_.DataChanged = 0;
    SetUntitledCaption(app_);
    RefreshPreview();
    picPaper->setFocus();
}

void MainWindow::FileSaveClicked() {
    SaveLabelFile(app_, services_, FileDialog());
    picPaper->setFocus();
}

// The same question as before New and Open; false means the window has to stay open.
bool MainWindow::SaveChangesBeforeClosing() {
    return MayDiscardDocument(app_, services_, FileDialog());
}

}  // namespace yorimaru
