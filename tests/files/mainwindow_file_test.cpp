// The file commands as a user meets them: through the ﾌｧｲﾙ menu of the main window, with
// scripted message boxes and file dialogs.

#include "files/filecommands.h"
#include "files/filetestsupport.h"
#include "files/labelfile.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

// The caption of a document that has no file. A modified document's caption is this text with
// "(更新)" directly after it, so tests append that suffix themselves.
const QString kUntitled = QStringLiteral("無題 - Yorimaru for Win");
// The style is matched by its exact text, full-width letters and runs of blanks included.
// NewBuildsTheStoredDefaultDocument relies on it giving a sheet of 2 labels.
const QString kGB956 = QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)");

// The expected prompt as a whole value. Tests compare it with == against what was shown, so a
// change to its buttons, icon or title fails them just as a change of wording does.
MessageBox SaveChangesBox() {
    return {QStringLiteral("データが変更されています、保存しますか？"), MsgButtons::YesNoCancel,
            MsgIcon::Question, 0, QStringLiteral("Yorimaru for Win")};
}

// The window works on `app` and on the fakes of FakeServices, and tests read both directly after a
// command. `w` is declared after `app` and the fakes belong to a base class, so the window is
// destroyed first and they outlive it.
struct FileCommands : ::testing::Test, FakeServices {
    App app;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> w;

    // The window is loaded but not shown; tests that need visibility call show() themselves. A
    // constructor cannot use ASSERT_TRUE, which returns from the function, so a failed Load is
    // recorded here and the test body still runs.
    FileCommands() {
        w = std::make_unique<MainWindow>(app, services);
        EXPECT_TRUE(w->Load());
    }
    // Entry 0 is the dialog of the current window only while `made` holds no older one, so a test
    // that builds a second window has to clear `made` first. Answers are used in the order they
    // were pushed.
    ScriptedCommonDialog& Dialog() { return *dialogs.made.at(0); }
    // Files go to the temporary folder, which is deleted together with the fixture. No file is
    // created here.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Finds the action by object name at any depth below the window, and gives null if there is
    // none.
    QAction* Action(const char* name) { return w->findChild<QAction*>(QLatin1String(name)); }
    // The command has run to its end when this returns, message boxes and file dialogs included,
    // so their answers must be scripted beforehand. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void Trigger(const char* name) {
        QAction* a = Action(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
    // An edit, as the dialogs make one.
    void Edit() {
        // Item texts are kept padded with blanks, which is why tests that read one back trim it
        // before comparing.
        app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("編集した項目"));
        // Changing the text alone leaves the document unmodified. This call sets DataChanged to -1
        // and brings the "(更新)" mark into the caption.
        MarkDataChanged(app);
    }
    // The keyboard focus somewhere other than picPaper, to see whether a command moves it.
    QWidget* FocusElsewhere() {
        // focusWidget() of a window reports the child that last received setFocus(), even while
        // the window is hidden or inactive, so the focus checks also work in tests that never show
        // it.
        QWidget* other = w->findChild<QScrollArea*>(QStringLiteral("previewArea"));
        other->setFocusPolicy(Qt::StrongFocus);
        other->setFocus();
        return other;
    }
};

}  // namespace

// Order matters here as well as content: the two arrays below are parallel to the menu's actions,
// and the separator takes a place of its own, index 4, with an empty caption.
TEST_F(FileCommands, TheFileMenu) {
    QMenu* menu = w->findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_TRUE(menu);
    const QList<QAction*> items = menu->actions();
    // Stops the test before the loop and the fixed indexes below could run past the end of a
    // shorter menu.
    ASSERT_EQ(items.size(), 6);
    const char* names[] = {"mnuFileNewFile", "mnuFileOpen",  "mnuFileSave",
                           "mnuFileSample",  "mnuFileLine1", "mnuFileExit"};
    const QString captions[] = {QStringLiteral("ラベルファイルを新規に作成する(&N)"),
                                QStringLiteral("ラベルファイルを開く(&O)..."),
                                QStringLiteral("ラベルファイルの保存(&S)..."),
                                QStringLiteral("見本を開く(はがきの宛名面)(&M)"),
                                QString(),
                                QStringLiteral("Yorimaru の終了(&X)")};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i]->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(items[i]->text(), captions[i]);
    }
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(items[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(items[0]->shortcut().isEmpty());
}

TEST_F(FileCommands, SavingAnUntitledDocumentAsksForANameAndShowsItInTheCaption) {
    Edit();
    ASSERT_EQ(w->windowTitle(), kUntitled + QStringLiteral("(更新)"));
    FocusElsewhere();
    // The mixed case tells two results apart: the caption shows the name in capitals, while
    // FilePath and FileTitle keep it as chosen.
    const QString path = Path("Meibo.dat");
    // Scripted before the command, because the dialog is answered while Trigger is still running.
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(path));
    Trigger("mnuFileSave");

    ASSERT_EQ(Dialog().uses.size(), 1u);
    // Refers to an entry of `uses`, so it is read before the next command adds another use to that
    // list.
    const DialogUse& use = Dialog().uses[0];
    EXPECT_EQ(use.kind, "save");
    EXPECT_EQ(use.title, QStringLiteral("ラベルファイルの保存"));
    EXPECT_EQ(use.flags, 6);
    EXPECT_EQ(use.defaultExt, QStringLiteral(".dat"));
    EXPECT_EQ(use.filter, QStringLiteral("Data file (*.dat)|*.dat"));
    EXPECT_EQ(use.fileName, QString());  // untitled: no name preset

    // Writing the document again gives the expected bytes, which holds only if saving leaves the
    // document itself unchanged.
    EXPECT_EQ(FileBytes(path), WriteLabelFile(app).bytes);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MEIBO.DAT - Yorimaru for Win"));
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(app.FilePath, path);
    EXPECT_EQ(app.FileTitle, QStringLiteral("Meibo.dat"));
    // FocusElsewhere moved the focus away, so this shows that the command brought it back to the
    // paper.
    EXPECT_EQ(w->focusWidget(), w->paper());
    EXPECT_TRUE(messages.shown.empty());  // Save never asks first
    // Each start of the busy state must have been matched by an end; a depth above 0 would leave
    // the program looking busy after the command.
    EXPECT_EQ(busy.depth, 0);

    // The next save starts from the file's path.
    Dialog().script.push_back(ScriptedCommonDialog::Cancel());
    Trigger("mnuFileSave");
    EXPECT_EQ(Dialog().uses[1].fileName, path);
}

// Cancelling the dialog must leave no trace: DataChanged stays at -1, its modified value, no path
// is taken over, no message appears and the folder remains empty.
TEST_F(FileCommands, ACancelledSaveChangesNothing) {
    Edit();
    const QString caption = w->windowTitle();
    Dialog().script.push_back(ScriptedCommonDialog::Cancel());
    Trigger("mnuFileSave");
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(app.FilePath, QString());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

#ifdef Q_OS_UNIX
// The limit makes the write itself fail after a usable name was chosen. The old content must
// survive, so a save may not begin by emptying the target file.
TEST_F(FileCommands, ASaveThatFailsKeepsTheOldFileAndTheModifiedState) {
    const QString path = Path("meibo.dat");
    const QByteArray old = FixtureBytes("full_document.dat");
    PutFile(path, old);
    Edit();
    const QString caption = w->windowTitle();
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(path));
    {
        // The limit lasts only for this block, so the checks afterwards run without it. The
        // document has to need more than 4096 bytes, or the save would succeed.
        FileSizeLimit full(4096);
        Trigger("mnuFileSave");
    }
    EXPECT_EQ(FileBytes(path), old);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Yorimaru for Win"));
    EXPECT_TRUE(messages.shown[0].text.startsWith(QDir::toNativeSeparators(path)));
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(w->windowTitle(), caption);
    // FilePath is therefore no proof that the document was ever stored there; DataChanged still
    // being -1 is what tells that the changes are unsaved.
    EXPECT_EQ(app.FilePath, path);  // the next save starts from the chosen name
    EXPECT_EQ(w->focusWidget(), w->paper());
}
#endif

TEST_F(FileCommands, OpeningReadsTheFileAndShowsIt) {
    const QString path = Path("full_document.dat");
    PutFile(path, FixtureBytes("full_document.dat"));
    app.MainViewZoomType = 3;  // a zoom not yet laid out: Open lays it out
    // Taken just before the command, so that the check for `draws + 1` proves one single redraw
    // for both the new document and the new zoom.
    const int draws = w->DrawCount();
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(path));
    Trigger("mnuFileOpen");

    ASSERT_EQ(Dialog().uses.size(), 1u);
    const DialogUse& use = Dialog().uses[0];
    EXPECT_EQ(use.kind, "open");
    EXPECT_EQ(use.title, QStringLiteral("ラベルファイルを開く"));
    EXPECT_EQ(use.flags, 2099204);
    EXPECT_EQ(use.defaultExt, QStringLiteral(".dat"));
    EXPECT_EQ(use.filter, QStringLiteral("Data file (*.dat)|*.dat"));

    // The same bytes read straight into a fresh App give the expected document. Difference returns
    // a text that is empty when both are equal, so a failure prints what differs.
    App expected;
    ReadLabelFile(expected, FixtureBytes("full_document.dat"));
    EXPECT_EQ(Difference(DocumentOf(app), DocumentOf(expected)), "");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("FULL_DOCUMENT.DAT - Yorimaru for Win"));
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(app.LabelCount, 12);
    EXPECT_EQ(w->DrawCount(), draws + 1);
    // Zoom type 3 was only set in the field above. That ViewZoom is now 2 and PrevViewZoomType 3
    // shows that opening applied it.
    EXPECT_EQ(app.ViewZoom, 2);
    EXPECT_EQ(app.PrevViewZoomType, 3);
    EXPECT_EQ(w->focusWidget(), w->paper());
    EXPECT_EQ(busy.depth, 0);

    // The open dialog shows the name the last use left; Save starts from FilePath.
    Dialog().script.push_back(ScriptedCommonDialog::Cancel());
    Trigger("mnuFileOpen");
    EXPECT_EQ(Dialog().uses[1].fileName, path);
}

// A damaged file is read as far as it goes over the document that was open; the user is told
// which lines were missing or damaged, and the mixture counts as modified.
TEST_F(FileCommands, ADamagedFileIsReportedAndMarksTheDocumentModified) {
    const QString full = Path("full_document.dat");
    PutFile(full, FixtureBytes("full_document.dat"));
    QList<QByteArray> lines = SplitCrLf(FixtureBytes("worked_example.dat")).mid(0, 40);
    lines[4] += "\rx";  // a stray CR in the text line of label 3
    const QString cut = Path("cut.dat");
    PutFile(cut, JoinCrLf(lines));
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(full));
    Trigger("mnuFileOpen");
    ASSERT_TRUE(messages.shown.empty());
    // Taken after the complete file was opened, so values that the cut file fails to supply can be
    // recognised as that file's and not as defaults.
    const Document before = DocumentOf(app);
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(cut));
    Trigger("mnuFileOpen");

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0],
        (MessageBox{QStringLiteral("ファイルの一部が欠けているか、壊れています (行 5, 41-62)."
                                   "\n\n読み込めなかった値は、開く前の内容のままです. "
                                   "内容を確かめてから保存してください."),
                    MsgButtons::Ok, MsgIcon::Exclamation, 0, QStringLiteral("Yorimaru for Win")}));
    // What is on screen now matches neither file, so it must count as unsaved, although it has
    // just been opened.
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CUT.DAT - Yorimaru for Win(更新)"));
    // Label 9 and later keep the settings of the document before.
    EXPECT_EQ(app.LabelSettings[9], before.settings[9]);
    // The counterpart of the check on label 9: label 0's settings line was present and did replace
    // the old values.
    EXPECT_NE(app.LabelSettings[0], before.settings[0]);
    // Opening another document now asks first.
    messages.script = {MsgAnswer::Cancel};
    Trigger("mnuFileOpen");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], SaveChangesBox());
}

TEST_F(FileCommands, AFileThatIsNoLabelFileLeavesTheDocumentOnScreen) {
    const QString refused = Path("other.dat");
    // The blank after the version number is the point: "yorimaru Ver2.01" is a valid header, and
    // this one differs from it by that blank only.
    PutFile(refused, "yorimaru Ver2.01 \r\n");
    Edit();
    const Document before = DocumentOf(app);
    const QString caption = w->windowTitle();
    const int draws = w->DrawCount();
    // No lets the command go on to the file dialog without saving. The edits must still be there
    // afterwards, because nothing was read to replace them.
    messages.script = {MsgAnswer::No};
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(refused));
    Trigger("mnuFileOpen");

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0], SaveChangesBox());
    EXPECT_EQ(
        messages.shown[1].text,
        QStringLiteral("選択したファイルを読むことができません.\n\n古いバージョンのファイルか、"
                       "または Yorimaru for Win のファイルではありません."));
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(Difference(DocumentOf(app), before), "");
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(w->DrawCount(), draws);
    // The chosen path is taken over even though the file was refused, while the caption keeps the
    // old name. The next save dialog therefore starts from the refused file's name.
    EXPECT_EQ(app.FilePath, refused);

    Dialog().script.push_back(ScriptedCommonDialog::Cancel());
    Trigger("mnuFileSave");
    EXPECT_EQ(Dialog().uses.back().fileName, refused);
}

// Only the path and the blank line after it are compared, since the system's description that
// follows depends on platform and language.
TEST_F(FileCommands, AMissingFileIsReportedWithTheSystemsDescription) {
    const QString missing = Path("nothing here.dat");
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(missing));
    Trigger("mnuFileOpen");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QDir::toNativeSeparators(missing) +
                                                  QStringLiteral("\n\n")));
    EXPECT_EQ(w->windowTitle(), kUntitled);
}

#ifdef Q_OS_UNIX
// Opening a pipe for reading normally blocks until a writer appears, so an attempt to read this
// one like a file could hang the program. The command has to notice the file type and return.
TEST_F(FileCommands, APipeChosenInTheOpenDialogIsRefusedAsAFileThatCannotBeOpened) {
    const QString path = Path("pipe.dat");
    NamedPipe pipe(path);
    ASSERT_TRUE(pipe.ok());
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(path));
    Trigger("mnuFileOpen");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0],
        (MessageBox{QDir::toNativeSeparators(path) +
                        QStringLiteral("\n\n通常のファイルではないため、開くことができません."),
                    MsgButtons::Ok, MsgIcon::Critical, 0, QStringLiteral("Yorimaru for Win")}));
    EXPECT_EQ(w->windowTitle(), kUntitled);
    EXPECT_EQ(app.DataChanged, 0);
}
#endif

// New must take its values from the settings store. The test stores unusual values, then covers
// them in `app` by opening another file, so finding them again after New proves where they came
// from.
TEST_F(FileCommands, NewBuildsTheStoredDefaultDocument) {
    // Defaults stored by the settings dialogs since start-up.
    app.LabelStyle = kGB956;
    app.LabelSettings[1].FontSize[3] = 10.5f;
    app.CuttingLineType = 4;
    SaveDefaultItemSettings(app, store);
    app.PosCorrectX = -3;
    app.PosCorrectY = 7;
    SavePosCorrect(app, store);
    // A copy, made while `app` still holds what was stored; opening full_document.dat below
    // overwrites these settings.
    App defaults = app;

    // A titled, modified document on screen.
    const QString path = Path("a.dat");
    PutFile(path, FixtureBytes("full_document.dat"));
    Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(path));
    Trigger("mnuFileOpen");
    Edit();
    messages.script = {MsgAnswer::No};
    // Counted after the opening and the edit, so the one extra draw expected below belongs to New
    // alone.
    const int draws = w->DrawCount();
    Trigger("mnuFileNewFile");

    // Comparing the whole list also proves that opening the file before the edit showed no
    // message.
    EXPECT_EQ(messages.shown, std::vector<MessageBox>{SaveChangesBox()});
    EXPECT_EQ(app.LabelStyle, kGB956);
    // The test never sets the count: 2 follows from the stored style, where the opened file had
    // 12.
    EXPECT_EQ(app.LabelCount, 2);
    EXPECT_EQ(app.LabelSettings, defaults.LabelSettings);
    EXPECT_EQ(app.CuttingLineType, 4);
    EXPECT_EQ(app.PosCorrectX, -3);
    EXPECT_EQ(app.PosCorrectY, 7);
    for (const LabelText& t : app.LabelTexts) EXPECT_EQ(t, LabelText{});
    EXPECT_EQ(w->windowTitle(), kUntitled);
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(app.FilePath, QString());
    EXPECT_EQ(app.FileTitle, QString());
    EXPECT_EQ(w->DrawCount(), draws + 1);
    EXPECT_EQ(w->focusWidget(), w->paper());
    EXPECT_EQ(busy.depth, 0);
}

// New, Open and closing are run in turn on an unmodified document. The one dialog use shows that
// Open went straight to its file dialog.
TEST_F(FileCommands, AnUnmodifiedDocumentIsReplacedWithoutAQuestion) {
    Trigger("mnuFileNewFile");
    Dialog().script.push_back(ScriptedCommonDialog::Cancel());
    Trigger("mnuFileOpen");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Dialog().uses.size(), 1u);
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(messages.shown.empty());
}

// The save prompt before New, Open and closing: every answer, and Yes followed by each outcome
// of the save. A save that does not happen counts as Cancel, so the changes are never lost.
TEST_F(FileCommands, TheSavePromptBeforeNewOpenAndClosing) {
    enum class Command { New, Open, Close };
    enum class SaveBy { None, Saving, Cancelling, Failing };
    // goesOn tells whether the command itself is carried out: after No, and after Yes when the
    // file was really saved. Three commands with five outcomes each make the 15 cases.
    struct Case {
        Command command;
        MsgAnswer answer;
        SaveBy save;
        bool goesOn;
    };
    const Case cases[] = {
        {Command::New, MsgAnswer::Yes, SaveBy::Saving, true},
        {Command::New, MsgAnswer::Yes, SaveBy::Cancelling, false},
        {Command::New, MsgAnswer::Yes, SaveBy::Failing, false},
        {Command::New, MsgAnswer::No, SaveBy::None, true},
        {Command::New, MsgAnswer::Cancel, SaveBy::None, false},
        {Command::Open, MsgAnswer::Yes, SaveBy::Saving, true},
        {Command::Open, MsgAnswer::Yes, SaveBy::Cancelling, false},
        {Command::Open, MsgAnswer::Yes, SaveBy::Failing, false},
        {Command::Open, MsgAnswer::No, SaveBy::None, true},
        {Command::Open, MsgAnswer::Cancel, SaveBy::None, false},
        {Command::Close, MsgAnswer::Yes, SaveBy::Saving, true},
        {Command::Close, MsgAnswer::Yes, SaveBy::Cancelling, false},
        {Command::Close, MsgAnswer::Yes, SaveBy::Failing, false},
        {Command::Close, MsgAnswer::No, SaveBy::None, true},
        {Command::Close, MsgAnswer::Cancel, SaveBy::None, false},
    };
    const QString openPath = Path("open.dat");
    PutFile(openPath, FixtureBytes("worked_example.dat"));
    // Gives each case its own save path, so that a file left by an earlier case cannot pass for
    // this one's.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(c.command) << " answer "
                                        << int(c.answer) << " save " << int(c.save));
        // A fresh window and store for each case.
        w.reset();
        // The old window is gone by now, so none is alive while its document and services are
        // reset. Assigning to the members keeps their addresses, so references to them remain
        // valid.
        store = MemorySettingsStore();
        messages = ScriptedMessages();
        app = App();
        // Without this, Dialog() would go on returning the previous window's dialog, and the
        // answers scripted below would never reach the new one.
        dialogs.made.clear();
        w = std::make_unique<MainWindow>(app, services);
        ASSERT_TRUE(w->Load());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        Edit();
        // New and Open replace the document, so the edited state is copied now for the comparisons
        // after the command.
        const Document edited = DocumentOf(app);
        const QString caption = w->windowTitle();
        QWidget* focus = FocusElsewhere();
        // Emptied so that a value found later can only have been written by closing the window.
        store.Save(kAppName, kSettingsSection, key::MainPos, QString());

        const QString savePath = Path("saved") + QString::number(n++) + QStringLiteral(".dat");
        // Holds only the answer to the prompt. The error box of a failing save has just an OK
        // button and needs no entry here.
        messages.script = {c.answer};
        switch (c.save) {
            case SaveBy::None:
                break;
            case SaveBy::Saving:
                Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(savePath));
                break;
            case SaveBy::Cancelling:
                Dialog().script.push_back(ScriptedCommonDialog::Cancel());
                break;
            case SaveBy::Failing:
                // The folder does not exist, so the file cannot be created. This fails on every
                // platform, without the size limit used in the Unix-only test.
                Dialog().script.push_back(
                    ScriptedCommonDialog::ChooseFile(Path("no folder/x.dat")));
                break;
        }
        // Pushed after the save's answer because the save dialog comes first. If the command stops
        // at the prompt or at the save, this entry remains unused and disappears with the next
        // case's reset.
        if (c.command == Command::Open)
            Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(openPath));

        bool closed = false;
        switch (c.command) {
            case Command::New:
                Trigger("mnuFileNewFile");
                break;
            case Command::Open:
                Trigger("mnuFileOpen");
                break;
            case Command::Close:
                closed = w->close();
                break;
        }

        ASSERT_GE(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], SaveChangesBox());
        // A failing save adds its error box to the prompt; cancelling the save dialog is silent.
        EXPECT_EQ(messages.shown.size(), c.save == SaveBy::Failing ? 2u : 1u);
        // The saved file is read back and compared with the earlier copy, because by now `app` may
        // already hold the next document.
        if (c.save == SaveBy::Saving) {
            App saved;
            ReadLabelFile(saved, FileBytes(savePath));
            EXPECT_EQ(Difference(DocumentOf(saved), edited), "");
        }
        // The same holds whether the user cancelled the prompt, cancelled the save dialog or met a
        // failing save: document, caption and focus are as before, and the window stays open.
        if (!c.goesOn) {
            EXPECT_EQ(Difference(DocumentOf(app), edited), "");
            EXPECT_EQ(app.DataChanged, -1);
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_EQ(w->focusWidget(), focus);
            EXPECT_FALSE(closed);
            EXPECT_TRUE(w->isVisible());
            // The window position is stored only when the window really closes, so a close that
            // was refused must not write it.
            EXPECT_EQ(store.Get(kAppName, kSettingsSection, key::MainPos), QString());
            continue;
        }
        switch (c.command) {
            case Command::New:
                EXPECT_EQ(w->windowTitle(), kUntitled);
                EXPECT_EQ(app.LabelTexts[0], LabelText{});
                break;
            case Command::Open:
                EXPECT_EQ(w->windowTitle(), QStringLiteral("OPEN.DAT - Yorimaru for Win"));
                EXPECT_EQ(TrimBlanks(app.LabelTexts[0].ItemText[0]), QStringLiteral("〒100-0001"));
                break;
            case Command::Close:
                EXPECT_TRUE(closed);
                EXPECT_FALSE(w->isVisible());
                EXPECT_NE(store.Get(kAppName, kSettingsSection, key::MainPos), QString());
                break;
        }
        // Closing puts no new document on screen, so a cleared change flag and the focus on the
        // paper are expected of New and Open only.
        if (c.command != Command::Close) {
            EXPECT_EQ(app.DataChanged, 0);
            EXPECT_EQ(w->focusWidget(), w->paper());
        }
    }
}

TEST_F(FileCommands, ExitClosesTheWindowAfterThePrompt) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Edit();
    messages.script = {MsgAnswer::Cancel};
    Trigger("mnuFileExit");
    EXPECT_TRUE(w->isVisible());
    // Replaces the script, while `messages.shown` keeps growing; the total of 2 at the end means
    // one prompt for each attempt.
    messages.script = {MsgAnswer::No};
    Trigger("mnuFileExit");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(messages.shown.size(), 2u);
}

// ﾌｧｲﾙ > 見本 opens the shipped postcard design as an untitled document, its roles and drawing
// as designed; a second use after a change asks about the changes first.
TEST_F(FileCommands, TheSampleOpensUntitledWithItsRoles) {
    // Replaces the folders searched, so the sample comes from the source tree whatever is
    // installed on the machine.
    w->SampleFolders = {QStringLiteral(YORIMARU_FIXTURES "/../../data/samples")};
    Action("mnuFileSample")->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(app.LabelStyle, QStringLiteral("通常はがき"));
    EXPECT_EQ(app.LabelCount, 1);
    // With no path kept, the first save asks for a name instead of proposing the shipped sample
    // file.
    EXPECT_TRUE(app.FilePath.isEmpty());
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(app.Caption(), QStringLiteral("無題 - Yorimaru for Win"));
    using R = ItemRole;
    // The position in the array is the item number: item 0 is the postcode, item 3 the name, and
    // the last item has no role.
    EXPECT_EQ(app.Design.Roles,
              (std::array<R, kItemMax>{R::Postcode, R::Address1, R::Address2, R::Name, R::JointName,
                                       R::JointName, R::Sender, R::Sender, R::Sender, R::None}));
    EXPECT_EQ(app.Design.NameHonorific, Honorific::Sama);
    const LabelSetting& s = app.LabelSettings[0];
    // The postcode in the card's boxes, the address in 縦・漢数字, the name vertical.
    EXPECT_EQ(s.ItemDraw[0], kDrawPostcodeBoxes);
    // 44.3 has no exact float value, so the comparison allows a few units in the last place.
    EXPECT_FLOAT_EQ(s.LeftLineStartPoi[0], 44.3f);
    EXPECT_FLOAT_EQ(s.UpperLineStartPoi[0], 12.0f);
    EXPECT_EQ(s.WritingDirection[1], kVerticalKanjiDigits);
    EXPECT_EQ(s.WritingDirection[3], kVertical);
    EXPECT_TRUE(TrimBlanks(app.LabelTexts[0].ItemText[3]).endsWith(u'様'));
    // The sender's smaller boxes at the bottom left.
    EXPECT_EQ(s.ItemDraw[8], kDrawPostcodeBoxes);
    EXPECT_EQ(s.ItemBoxScale[8], 75);
    // Only the region is checked, not exact positions, so the sender's boxes can be shifted a
    // little in the design without breaking the test.
    EXPECT_LT(s.LeftLineStartPoi[8], 50);
    EXPECT_GT(s.UpperLineStartPoi[8], 100);

    // Without the file: said, and the document stays.
    w->SampleFolders = {QStringLiteral("/nonexistent-folder")};
    Action("mnuFileSample")->trigger();
    // Still the only message of the whole test, so the sample opened earlier did not count as
    // modified and no save prompt came up.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("見本のファイルが見つかりません"));
    EXPECT_EQ(app.LabelStyle, QStringLiteral("通常はがき"));
}
