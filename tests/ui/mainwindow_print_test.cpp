/*
 * Runs the window's print commands against a scripted printer that records its operations as text,
 * and checks what is asked, what reaches the paper and what is reported on failure. A test
 * prepares the services, builds and loads the window with Open(), triggers an action and then
 * reads the records: the messages shown, the printer's operations and the busy counters. Where a
 * test first moves the focus away, the command must bring it back to the paper. Messages and
 * operations add up over a test, so later checks count from the earlier runs.
 */
#include "platform/messages.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/pictures.h"
#include "support/scriptedprinter.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace yorimaru;

namespace {

struct PrintCommandFixture : ::testing::Test, test::FakeServices {
    App app;
    test::ScriptedPrinter printer;
    std::unique_ptr<MainWindow> w;

    // The printer must be in the services before Open() hands them to the window; a test that
    // wants none sets the pointer to null and then calls Open().
    PrintCommandFixture() { services.printer = &printer; }
    void Open() {
        w = std::make_unique<MainWindow>(app, services);
        ASSERT_TRUE(w->Load());
    }
    QAction* Action(const char* name) { return w->findChild<QAction*>(QLatin1String(name)); }
    // The form is made able to take the focus and then given it, so a later check that the paper
    // has the focus shows that the command put it there.
    void GiveFocusElsewhere() {
        w->form()->setFocusPolicy(Qt::StrongFocus);
        w->form()->setFocus();
    }
};

// The 0 is the default button, here the first, OK. The question about replacing a file has 1, its
// second button, No.
const MessageBox kConfirm{QStringLiteral("印刷を開始します、よろしいですか？"),
                          MsgButtons::OkCancel, MsgIcon::Question, 0,
                          QStringLiteral("Yorimaru for Win")};

}  // namespace

TEST_F(PrintCommandFixture, ThePrintMenu) {
    Open();
    auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuPrint"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("印刷(&P)"));
    const QList<QAction*> items = menu->actions();
    // Fatal on a difference, since the items are taken by index below.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("mnuPrintSetting"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("プリンタの設定(&S)..."));
    EXPECT_TRUE(items[0]->shortcut().isEmpty());
    EXPECT_EQ(items[1]->objectName(), QStringLiteral("mnuPrintPrint"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("印刷(&P)"));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("mnuPrintCalibration"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("補正用の試し印刷(&T)..."));
    EXPECT_EQ(items[3]->objectName(), QStringLiteral("mnuPrintList"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("住所録から印刷(&L)..."));
    EXPECT_TRUE(items[3]->shortcut().isEmpty());
}

// The calibration sheet is printed through the same print path: asked first, the correction of
// the document applied, one page; a failure is reported as printing reports it.
TEST_F(PrintCommandFixture, TheCalibrationSheetIsAskedForAndPrintedAsPrintingIs) {
    app.PosCorrectX = 2;
    app.PosCorrectY = -1;
    Open();
    app.LabelStyle = SheetStyles()[3].name;  // GB956: label 1 at 431, 1803
    SetLabelCountFromStyle(app, app.LabelStyle);
    // Set once more because loading the window and changing the style come in between; the values
    // that count are those in force when the sheet is printed.
    app.PosCorrectX = 2;
    app.PosCorrectY = -1;
    GiveFocusElsewhere();
    messages.script = {MsgAnswer::Cancel};
    Action("mnuPrintCalibration")->trigger();
    EXPECT_TRUE(printer.Ops().isEmpty());
    // The script held one answer, which the first run has used up. This run gets the fake's own
    // answer, which lets the printing go on.
    Action("mnuPrintCalibration")->trigger();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], kConfirm);
    const QStringList ops = printer.Ops();
    EXPECT_EQ(ops.count(QStringLiteral("page")), 1);
    EXPECT_EQ(ops.last(), QStringLiteral("end"));
    // The correction is in millimetres at 56.7 twips each: 431 + 2 x 56.7 = 544.4 across and 1803
    // - 56.7 = 1746.3 down. The last two numbers are the opposite corner, moved by the same
    // amounts.
    EXPECT_TRUE(ops.contains(QStringLiteral("box 544.4 1746.3 5295.4 4144.3")))
        << ops.filter(QStringLiteral("box")).join(u'\n').toStdString();
    EXPECT_EQ(w->focusWidget(), w->paper());
    EXPECT_EQ(busy.depth, 0);

    services.printer = nullptr;
    Open();
    w->CalibrationPrintCommand(0, 0);
    // Two questions from the runs above, then this run's question and its report, which is
    // therefore at index 3.
    ASSERT_EQ(messages.shown.size(), 4u);
    EXPECT_EQ(messages.shown[3].text, QStringLiteral("プリンタに問題があります."));
    EXPECT_EQ(messages.shown[3].title, QStringLiteral("YORIMARU"));
}

TEST_F(PrintCommandFixture, OkPrintsOnePageAndFocusesThePaper) {
    Open();
    app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("山田 太郎"));
    GiveFocusElsewhere();
    // Loading the window has already drawn the preview and may have used the busy state, so both
    // counts are taken here and only the difference is checked.
    const int draws = w->DrawCount();
    const int busyBefore = busy.begins;
    Action("mnuPrintPrint")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], kConfirm);
    const QStringList ops = printer.Ops();
    EXPECT_EQ(ops.count(QStringLiteral("page")), 1);
    EXPECT_EQ(ops.last(), QStringLiteral("end"));
    // The quotes are part of the search, so a text printed with anything before or after it would
    // not be found.
    EXPECT_TRUE(ops.filter(QStringLiteral("\"山田 太郎\"")).size() == 1);
    EXPECT_EQ(test::ScriptedPrinter::Stages(ops) >= 3, true);  // frames, dot marks, items
    EXPECT_EQ(w->focusWidget(), w->paper());
    EXPECT_EQ(w->DrawCount(), draws);  // printing leaves the preview as it is
    EXPECT_EQ(busy.begins, busyBefore + 1);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(PrintCommandFixture, CancelPrintsNothing) {
    Open();
    messages.script = {MsgAnswer::Cancel};
    w->PrintCommand();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(printer.Ops().isEmpty());
}

TEST_F(PrintCommandFixture, WithoutAPrinterTheProblemIsReported) {
    services.printer = nullptr;
    Open();
    GiveFocusElsewhere();
    w->PrintCommand();
    // The question comes first even when there is no printer; the problem is found only after OK.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("プリンタに問題があります."));
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[1].title, QStringLiteral("YORIMARU"));
    EXPECT_EQ(w->focusWidget(), w->paper());
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(PrintCommandFixture, AFailingStageIsReportedOnceTheRunIsAbandoned) {
    Open();
    // The printer works through the first stage and fails from the second on, so the run is given
    // up when part of the sheet has already been drawn. It must then end in "abort" with no page
    // recorded, and the busy state must still be closed.
    printer.failWhen = [](const QStringList& ops) {
        return test::ScriptedPrinter::Stages(ops) >= 2;
    };
    GiveFocusElsewhere();
    const int busyBefore = busy.begins;
    w->PrintCommand();
    EXPECT_EQ(busy.begins, busyBefore + 1);
    EXPECT_EQ(busy.depth, 0);
    ASSERT_EQ(messages.shown.size(), 2u);
    const MessageBox problem{QStringLiteral("プリンタに問題があります."), MsgButtons::Ok,
                             MsgIcon::Exclamation, 0, QStringLiteral("YORIMARU")};
    EXPECT_EQ(messages.shown[1], problem);
    EXPECT_EQ(printer.Ops().last(), QStringLiteral("abort"));
    EXPECT_FALSE(printer.Ops().contains(QStringLiteral("page")));
    EXPECT_EQ(w->focusWidget(), w->paper());
}

TEST_F(PrintCommandFixture, PrinterSetUpThroughTheWindowsDialog) {
    Open();
    // The window has made its one common dialog by now, so the script can be given to it only
    // after Open().
    ASSERT_EQ(dialogs.made.size(), 1u);
    dialogs.made[0]->script = {test::ScriptedCommonDialog::Cancel()};
    GiveFocusElsewhere();
    const int draws = w->DrawCount();
    Action("mnuPrintSetting")->trigger();
    ASSERT_EQ(dialogs.made[0]->uses.size(), 1u);
    const test::DialogUse& use = dialogs.made[0]->uses[0];
    EXPECT_EQ(use.kind, "printer");
    EXPECT_EQ(use.title, QStringLiteral("プリンタの設定"));
    EXPECT_EQ(use.flags, 64);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(w->DrawCount(), draws);
    EXPECT_EQ(w->focusWidget(), w->paper());
}

// The chosen print queue is remembered by name for the next start; a cancelled set-up and one
// that chose a file leave the remembered queue as it was, and the first run remembers none.
TEST_F(PrintCommandFixture, TheChosenPrinterIsRememberedByName) {
    Open();
    auto remembered = [&] {
        return store.Get(kAppName, kSettingsSection, QStringLiteral("PrinterName"));
    };
    EXPECT_EQ(remembered(), QString());
    // Makes one step of a dialog script: it sets the printer's name and accepts. The name is
    // captured by copy because the step runs long after this call has returned. An empty name
    // stands for a set-up that chose a file.
    auto choose = [](const QString& name) {
        return [name](CommonDialog& d) {
            d.PrinterName = name;
            return true;
        };
    };
    dialogs.made[0]->script = {choose(QStringLiteral("Office_Laser")),
                               test::ScriptedCommonDialog::Cancel(), choose(QString())};
    Action("mnuPrintSetting")->trigger();
    EXPECT_EQ(remembered(), QStringLiteral("Office_Laser"));
    // Uses up the other two steps, the cancelled one and the one with an empty name.
    for (int k = 0; k < 2; ++k) Action("mnuPrintSetting")->trigger();
    EXPECT_EQ(dialogs.made[0]->uses.size(), 3u);
    EXPECT_EQ(remembered(), QStringLiteral("Office_Laser"));
    EXPECT_EQ(LoadPrinterName(store), QStringLiteral("Office_Laser"));
}

TEST_F(PrintCommandFixture, ThePreviewShowsFramesAndTexts) {
    Open();  // first start: generic style, thin frames, dot marks, empty items, 75 %
    const QImage& img = w->paper()->Image();
    const double tpp = TwipsPerPixelY(w.get());
    // The top side of label 0's frame at 150 twips x 0.75.
    const int frameRow = int(150 * 0.75 / tpp);
    EXPECT_GT(test::DarkPixels(img, QRect(40, frameRow - 1, 20, 3)), 10);
    // With the same 15 twips per pixel, 213.4 x 0.75 = 160.05 twips gives pixel 10 both across and
    // down, inside the frame, so an empty item leaves this area without a dark pixel.
    const QRect firstItem(int(213.4 * 0.75 / tpp), int(213.4 * 0.75 / tpp), 80, 14);
    EXPECT_EQ(test::DarkPixels(img, firstItem), 0);

    app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("山田 太郎"));
    // The text was written straight into the App, so the redraw has to be asked for.
    w->RefreshPreview();
    EXPECT_GT(test::DarkPixels(w->paper()->Image(), firstItem), 40);
}

// 印刷 > 住所録から印刷: the address list dialog over the committed document; its print run is one
// job with the design's own texts where no column goes, the document is left as it was, and the
// choices are remembered beside the keys of the first run.
TEST_F(PrintCommandFixture, TheAddressListCommandPrintsTheListOnTheDesign) {
    Open();
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 223);
    app.LabelTexts[1].ItemText[2] = PadItemText(QStringLiteral("様"));
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "name,zip\r\n\xe5\xb1\xb1\xe7\x94\xb0 \xe5\xa4\xaa\xe9\x83\x8e,100-0001\r\n");  // 山田
                                                                                            // 太郎
    }
    GiveFocusElsewhere();
    // The checks inside the handler run only if a dialog opens; this flag makes the test fail when
    // none does.
    bool shown = false;
    modals.On<QDialog>([&](QDialog& d) {
        shown = true;
        EXPECT_EQ(d.objectName(), QStringLiteral("frmListPrint"));
        // The list dialog's own common dialog is the newest made. Its script needs two steps in
        // this order: the file for the list button, then a plain acceptance for the print button.
        test::ScriptedCommonDialog& own = *dialogs.made.back();
        own.script.push_back(test::ScriptedCommonDialog::ChooseFile(list));
        own.script.push_back([](CommonDialog&) { return true; });
        // Positions count from 1, so the list's one record goes to the label at index 1. Its own
        // text set above is then printed beside the name and the postcode.
        d.findChild<QSpinBox*>(QStringLiteral("spnStartPos"))->setValue(2);
        d.findChild<QPushButton*>(QStringLiteral("cmdListFile"))->click();
        d.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    });
    Action("mnuPrintList")->trigger();
    EXPECT_TRUE(shown);
    const QStringList ops = printer.Ops();
    EXPECT_EQ(ops.count(QStringLiteral("page")), 1);
    EXPECT_EQ(ops.last(), QStringLiteral("end"));
    EXPECT_EQ(ops.filter(QStringLiteral("\"山田 太郎\"")).size(), 1);
    EXPECT_EQ(ops.filter(QStringLiteral("\"100-0001\"")).size(), 1);
    EXPECT_EQ(ops.filter(QStringLiteral("\"様\"")).size(), 1);
    // The record's texts went to the printer only: label 0 is still empty and the document doesn't
    // count as changed.
    EXPECT_EQ(app.LabelTexts[0].ItemText[0].trimmed(), QString());
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(w->focusWidget(), w->paper());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(busy.depth, 0);
    const auto keys = store.Section(kAppName, kSettingsSection);
    EXPECT_EQ(keys.size(), 229);  // the first run's 223 and the list dialog's six
    EXPECT_EQ(keys.value(QStringLiteral("ListFilePath")), list);
    EXPECT_EQ(keys.value(QStringLiteral("ListStartPos")), QStringLiteral("2"));
}

// 印刷 and 補正用の試し印刷 print on the paper of the document's style: A4 for the A4 styles,
// 100 x 148 mm for GB956 (twips of the sheet-style table).
TEST_F(PrintCommandFixture, EachPrintIsOnThePaperOfTheStyle) {
    Open();
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        app.LabelStyle = SheetStyles()[size_t(style)].name;
        SetLabelCountFromStyle(app, app.LabelStyle);
        // At 56.7 twips per millimetre, 100 x 148 gives 5670 x 8391.6, rounded to 8392, and A4's
        // 210 x 297 gives 11907 x 16839.9, rounded to 16840.
        const QString paper =
            style == 3 ? QStringLiteral("paper 5670 8392") : QStringLiteral("paper 11907 16840");
        // Cleared in each round, so the list holds just the papers of this style's two prints.
        printer.papers.clear();
        messages.script = {MsgAnswer::Ok, MsgAnswer::Ok};
        Action("mnuPrintPrint")->trigger();
        Action("mnuPrintCalibration")->trigger();
        EXPECT_EQ(printer.papers, QStringList(2, paper));
    }
}

// A print without the print dialog that would write a file says which, and asks before it
// replaces one that is there (No, the default, keeps it).
TEST_F(PrintCommandFixture, PrintingIntoAFileNamesItAndAsksBeforeReplacingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    printer.outputFile = path;
    Open();
    messages.script = {MsgAnswer::Ok};
    Action("mnuPrintPrint")->trigger();
    // One box only: the question that names the file takes the place of the usual one.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              (MessageBox{QStringLiteral("ファイル %1 に印刷します、よろしいですか？")
                              .arg(QDir::toNativeSeparators(path)),
                          MsgButtons::OkCancel, MsgIcon::Question, 0,
                          QStringLiteral("Yorimaru for Win")}));
    EXPECT_EQ(printer.Ops().count(QStringLiteral("end")), 1);

    // The file is put there by hand, so that the next print finds one to replace.
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("%PDF- kept");
    kept.close();
    const MessageBox replace{
        QStringLiteral("ファイル %1 は既に存在します.\n上書きして印刷しますか？")
            .arg(QDir::toNativeSeparators(path)),
        MsgButtons::YesNo, MsgIcon::Question, 1, QStringLiteral("Yorimaru for Win")};
    messages.script = {MsgAnswer::No, MsgAnswer::Yes};
    Action("mnuPrintCalibration")->trigger();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], replace);
    // The operations add up over the test, so the count staying at 1 means that No printed
    // nothing; Yes then brings it to 2.
    EXPECT_EQ(printer.Ops().count(QStringLiteral("end")), 1);  // nothing printed
    Action("mnuPrintCalibration")->trigger();
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[2], replace);
    EXPECT_EQ(printer.Ops().count(QStringLiteral("end")), 2);
}
