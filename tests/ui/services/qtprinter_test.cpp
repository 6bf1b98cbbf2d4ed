#include "ui/services/qtprinter.h"
#include "files/filetestsupport.h"
#include "files/labelfile.h"
#include "platform/messages.h"
#include "render/printsheet.h"
#include "render/surface.h"
#include "settings/settingsops.h"
#include "support/fakes.h"
#include "support/modaldriver.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/services/qtcommondialog.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

using namespace yorimaru;

namespace {

// The pages of a PDF that Qt wrote: one page object each.
int PdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

App SheetWithEverything() {
    App app;
    SetBuiltInItemDefaults(app);  // generic style, thin frames, dot marks
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.MainViewZoomType = 2;
    for (int k = 0; k < 12; ++k)
        app.LabelTexts[k].ItemText[0] = PadItemText(QStringLiteral("宛名 %1").arg(k));
    return app;
}

struct QtPrinterFixture : ::testing::Test {
    QTemporaryDir dir;
    QPrinter printer;
    const App sheet = SheetWithEverything();
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

}  // namespace

TEST_F(QtPrinterFixture, ARunWithThreeStagesGivesOnePage) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("sheet.pdf"));
    QtPrinter qt(printer);
    ASSERT_TRUE(PrintSheet(SheetViewOf(sheet), &qt));
    EXPECT_EQ(PdfPages(Path("sheet.pdf")), 1);

    // The printer serves the next run as well.
    printer.setOutputFileName(Path("again.pdf"));
    ASSERT_TRUE(PrintSheet(SheetViewOf(sheet), &qt));
    EXPECT_EQ(PdfPages(Path("again.pdf")), 1);
}

// A run cancelled while it prints into a file leaves no file of the pages printed so far; the
// printer serves the next run.
TEST_F(QtPrinterFixture, AnAbortedRunIntoAFileLeavesNoFile) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("cut.pdf"));
    QtPrinter qt(printer);
    PrintSheetPage(SheetViewOf(sheet), qt);
    PrintSheetPage(SheetViewOf(sheet), qt);
    qt.Abort();
    EXPECT_FALSE(QFileInfo::exists(Path("cut.pdf")));

    printer.setOutputFileName(Path("next.pdf"));
    ASSERT_TRUE(PrintSheet(SheetViewOf(sheet), &qt));
    EXPECT_EQ(PdfPages(Path("next.pdf")), 1);
}

TEST_F(QtPrinterFixture, NowhereToPrintIsAPrinterProblemAndIsForgottenAfterwards) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    // With a print system running, Qt sends such a job to the default printer instead.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        GTEST_SKIP() << "a print system takes the job";
    QtPrinter qt(printer);
    EXPECT_FALSE(PrintSheet(SheetViewOf(sheet), &qt));
    EXPECT_FALSE(qt.Failed());

    printer.setOutputFileName(Path("later.pdf"));
    EXPECT_TRUE(PrintSheet(SheetViewOf(sheet), &qt));
    EXPECT_EQ(PdfPages(Path("later.pdf")), 1);
}

TEST_F(QtPrinterFixture, AnUnknownPrinterNameFailsAsTheJobStarts) {
    printer.setPrinterName(QStringLiteral("no such printer"));
    if (printer.outputFormat() != QPrinter::NativeFormat) GTEST_SKIP() << "no print system";
    // Some print systems put their default printer in place of a name they do not know.
    if (printer.printerName() != QStringLiteral("no such printer") || printer.isValid())
        GTEST_SKIP() << "the print system chose a printer of its own";
    QtPrinter qt(printer);
    EXPECT_FALSE(PrintSheet(SheetViewOf(sheet), &qt));
}

// At start-up the printer chosen last time is used while it is installed, else the default.
TEST(RememberedPrinter, UsedWhileInstalledElseTheDefault) {
    const QStringList installed{QStringLiteral("Office_Laser"), QStringLiteral("Label_Printer")};
    struct Case {
        QString remembered;
        QString systemDefault;
        QString used;
    };
    const Case cases[] = {
        {QStringLiteral("Label_Printer"), QStringLiteral("Office_Laser"),
         QStringLiteral("Label_Printer")},
        {QStringLiteral("Label_Printer"), QString(),
         QStringLiteral("Label_Printer")},  // no default queue
        {QStringLiteral("Gone"), QStringLiteral("Office_Laser"), QStringLiteral("Office_Laser")},
        {QString(), QStringLiteral("Office_Laser"), QStringLiteral("Office_Laser")},
        {QStringLiteral("Gone"), QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrinterToUse(c.remembered, installed, c.systemDefault), c.used)
            << c.remembered.toStdString();

    // A remembered queue this system does not have leaves the printer as it is.
    QPrinter printer;
    const QString before = printer.printerName();
    UseRememberedPrinter(printer, QStringLiteral("No such queue 4711"));
    EXPECT_EQ(printer.printerName(), before);
}

namespace {

QString RenderTool() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../tools/render/yorimaru-render"));
}

// Runs a program to its end; its standard output, or nothing when it failed.
QByteArray RunProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(30000) || !p.waitForFinished(60000) ||
        p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The first page of a PDF as poppler reads it: its size and its words, in points from the
// page's top-left corner.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};
PdfPage ReadPdfPage(const QString& pdf) {
    const QString xhtml = QString::fromUtf8(
        RunProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                    QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")}));
    PdfPage page;
    static const QRegularExpression pageTag(
        QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re"));
    if (const auto m = pageTag.match(xhtml); m.hasMatch()) {
        page.width = m.captured(1).toDouble();
        page.height = m.captured(2).toDouble();
    }
    static const QRegularExpression wordTag(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    for (auto it = wordTag.globalMatch(xhtml); it.hasNext();) {
        const auto m = it.next();
        page.words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                              m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return page;
}

// A one-sheet document of `style` with an address in label 1 and a name in the last label.
App AddressSheet(int style) {
    App app;
    SetBuiltInItemDefaults(app);
    app.LabelStyle = SheetStyles()[size_t(style)].name;
    SetLabelCountFromStyle(app, app.LabelStyle);
    const auto put = [&app](int k, int i, const QString& text, float top, float left) {
        app.LabelTexts[k].ItemText[i] = PadItemText(text);
        LabelSetting& s = app.LabelSettings[k];
        s.Item[i] = 1;
        s.FontName[i] = QStringLiteral("ＭＳ ゴシック");
        s.FontSize[i] = 12;
        s.UpperLineStartPoi[i] = top;
        s.LeftLineStartPoi[i] = left;
    };
    put(0, 0, QStringLiteral("Tokyo-Chiyoda 1-1"), 5, 8);
    put(app.LabelCount - 1, 1, QStringLiteral("Yamada-Taro"), 20, 30);
    app.PosCorrectX = 1;
    app.PosCorrectY = 2;
    return app;
}

}  // namespace

// The print command prints on the sheet's paper from its very corner, as yorimaru-render writes
// its PDF: the same paper size and every word at the same place (poppler's pdftotext -bbox on
// both files), for the A4 and the postcard-sized styles, the sheet and its calibration page. The
// printer starts as a user's would: on A4, from the corner of its printable area.
TEST(QtPrinterPlacement, TheProgramsPdfMatchesYorimaruRender) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        FAIL() << "pdftotext is missing: scripts/setup installs poppler-utils";
    struct Case {
        int style;
        bool calibration;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{3, true}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " calibration " << c.calibration);
        QTemporaryDir dir;
        test::FakeServices fake;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(false);
        printer.setOutputFileName(dir.filePath(QStringLiteral("program.pdf")));
        QtPrinter qt(printer);
        fake.services.printer = &qt;
        App app;
        MainWindow w(app, fake.services);
        ASSERT_TRUE(w.Load());
        app = AddressSheet(c.style);
        const QString design = dir.filePath(QStringLiteral("design.dat"));
        ASSERT_EQ(WriteLabelFileTo(app, design).kind, LabelFileError::Kind::None);

        fake.messages.script = {MsgAnswer::Ok};
        if (c.calibration)
            w.CalibrationPrintCommand(app.PosCorrectX, app.PosCorrectY);
        else
            w.PrintCommand();
        ASSERT_EQ(fake.messages.shown.size(), 1u) << fake.messages.shown.back().text.toStdString();

        QStringList args{QStringLiteral("pdf")};
        if (c.calibration) args << QStringLiteral("--calibration");
        args << design << dir.filePath(QStringLiteral("tool.pdf"));
        QProcess tool;
        tool.start(RenderTool(), args);
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

        const PdfPage ours = ReadPdfPage(dir.filePath(QStringLiteral("program.pdf")));
        const PdfPage theirs = ReadPdfPage(dir.filePath(QStringLiteral("tool.pdf")));
        const SheetStyle& style = SheetStyles()[size_t(c.style)];
        EXPECT_NEAR(ours.width, style.paperWidth / 20.0, 1.0);
        EXPECT_NEAR(ours.height, style.paperHeight / 20.0, 1.0);
        EXPECT_NEAR(ours.width, theirs.width, 0.01);
        EXPECT_NEAR(ours.height, theirs.height, 0.01);
        ASSERT_GE(theirs.words.size(), c.calibration ? 8u : 2u);
        ASSERT_EQ(ours.words.size(), theirs.words.size());
        for (size_t i = 0; i < ours.words.size(); ++i) {
            SCOPED_TRACE(theirs.words[i].text.toStdString());
            EXPECT_EQ(ours.words[i].text, theirs.words[i].text);
            // A quarter of a point (0.09 mm): the two differ in resolution only.
            EXPECT_NEAR(ours.words[i].xMin, theirs.words[i].xMin, 0.25);
            EXPECT_NEAR(ours.words[i].yMin, theirs.words[i].yMin, 0.25);
        }
    }
}

namespace {

// Chooses "print to file" into `path` in the print dialog that is about to open, and accepts.
void PrintToFileInDialog(const QString& path) {
    test::WhenShown<QPrintDialog>([path](QPrintDialog* dlg) {
        // Where a print system runs, its queues come first in the list; "print to file" is last.
        if (auto* printers = dlg->findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1);
        dlg->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

}  // namespace

// A list printed into a file through the print dialog; afterwards 印刷 (no print dialog) prints
// where prints went before that run, never into the list's file: with no printer at all that is
// a printer problem, with a file chosen in the printer set-up that file, named in the question.
TEST(QtPrinterPlacement, AFileChosenForAListRunIsNotWrittenByTheNextPrint) {
    for (const bool setUpFile : {false, true}) {
        SCOPED_TRACE(setUpFile ? "a file chosen in the set-up" : "no printer");
        QTemporaryDir dir;
        const QString mailing = dir.filePath(QStringLiteral("mailing.pdf"));
        const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
        test::FakeServices fake;
        QPrinter printer(QPrinter::HighResolution);
        if (printer.outputFormat() == QPrinter::NativeFormat)
            GTEST_SKIP() << "a print system takes the job";
        printer.setOutputFileName(setUpFile ? chosen : QString());
        QtPrinter qt(printer);
        fake.services.printer = &qt;
        fake.services.makeCommonDialog = [&printer] {
            return std::make_unique<QtCommonDialog>(&printer);
        };
        App app;
        MainWindow w(app, fake.services);
        ASSERT_TRUE(w.Load());
        app = AddressSheet(1);

        {  // the list's run: three sheets into mailing.pdf, in a window of its own
            std::unique_ptr<CommonDialog> listDialog = fake.services.makeCommonDialog();
            listDialog->Flags = 0;
            listDialog->Min = 1;
            listDialog->Max = 3;
            listDialog->FromPage = 1;
            listDialog->ToPage = 3;
            PrintToFileInDialog(mailing);
            ASSERT_TRUE(listDialog->ShowPrinter());
            for (int sheet = 0; sheet < 3; ++sheet) PrintSheetPage(SheetViewOf(app), qt);
            ASSERT_TRUE(FinishPrintRun(qt));
        }
        ASSERT_EQ(PdfPages(mailing), 3);
        const QByteArray list = [&] {
            QFile f(mailing);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        fake.messages.script = {MsgAnswer::Ok};
        w.PrintCommand();
        QFile after(mailing);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), list);  // the list's file as the run left it
        if (setUpFile) {
            ASSERT_EQ(fake.messages.shown.size(), 1u);
            EXPECT_EQ(fake.messages.shown[0].text,
                      QStringLiteral("ファイル %1 に印刷します、よろしいですか？")
                          .arg(QDir::toNativeSeparators(chosen)));
            EXPECT_EQ(PdfPages(chosen), 1);
        } else {
            ASSERT_EQ(fake.messages.shown.size(), 2u);
            EXPECT_EQ(fake.messages.shown[0].text,
                      QStringLiteral("印刷を開始します、よろしいですか？"));
            EXPECT_EQ(fake.messages.shown[1].text, QStringLiteral("プリンタに問題があります."));
        }
    }
}

// Printed into a PDF file, the text reads back as drawn (Noto Sans CJK shares the glyph of 田
// with the radical ⽥), the fonts carry subset tags, and the PDF names the document and the
// program.
TEST_F(QtPrinterFixture, APdfFilesTextReadsBackAsDrawn) {
    App app = sheet;
    app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("山田 太郎 𠮷"));
    app.LabelSettings[0].FontName[0] = QStringLiteral("Noto Sans CJK JP");
    app.FilePath = QStringLiteral("/somewhere/年賀状.dat");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("sheet.pdf"));
    QtPrinter qt(printer);
    qt.SetTitle([&app] { return DocumentTitle(app); });
    ASSERT_TRUE(PrintSheet(SheetViewOf(app), &qt));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                             Path("sheet.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
    const QString got = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(got.split(u'\n').contains(QStringLiteral("山田 太郎 𠮷"))) << got.toStdString();

    QProcess fonts, info;
    fonts.start(QStringLiteral("pdffonts"), {Path("sheet.pdf")});
    info.start(QStringLiteral("pdfinfo"), {Path("sheet.pdf")});
    ASSERT_TRUE(fonts.waitForFinished(60000) && info.waitForFinished(60000));
    const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(fontList.contains(
        QRegularExpression(QStringLiteral("\\n[A-Z]{6}\\+NotoSansCJKjp-Regular "))))
        << fontList.toStdString();
    const QString about = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(about.contains(QRegularExpression(QStringLiteral("Title:\\s+年賀状\\n"))))
        << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral("Yorimaru for Win Ver 2.01"))) << about.toStdString();
}

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The names in a folder, hidden ones too: a temporary file left behind shows here.
QStringList Names(const QTemporaryDir& dir) {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A file a user saved before: not a PDF of this program, so that any rewrite shows.
const QByteArray kOldFile = "%PDF-1.4\r\n% the user's own file, kept\r\n%%EOF\r\n";

}  // namespace

// A run into a file that is there leaves the file as it was until the whole job is written,
// then replaces it in one step (its permissions kept); the folder holds no other file.
TEST_F(QtPrinterFixture, AGoodRunReplacesAFileThatIsThereOnlyAtItsEnd) {
    const QString path = Path("labels.pdf");
    Put(path, kOldFile);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QtPrinter qt(printer);
    ASSERT_TRUE(PrintSheetPage(SheetViewOf(sheet), qt));
    ASSERT_TRUE(PrintSheetPage(SheetViewOf(sheet), qt));
    EXPECT_EQ(Bytes(path), kOldFile);  // two pages printed, the job not ended
    EXPECT_EQ(qt.OutputFile(), QFileInfo(path).absoluteFilePath());
    ASSERT_TRUE(FinishPrintRun(qt));
    EXPECT_EQ(PdfPages(path), 2);
    EXPECT_TRUE(Bytes(path).trimmed().endsWith("%%EOF"));
    EXPECT_EQ(
        QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(Names(dir), QStringList{u"labels.pdf"_qs});
    EXPECT_EQ(printer.outputFileName(), path);  // the printer is left on the file asked for
}

// A run cancelled while it prints into a file that is there leaves that file byte for byte and
// no temporary file; the printer serves the next run.
TEST_F(QtPrinterFixture, AnAbortedRunKeepsTheFileThatWasThere) {
    const QString path = Path("labels.pdf");
    Put(path, kOldFile);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QtPrinter qt(printer);
    PrintSheetPage(SheetViewOf(sheet), qt);
    PrintSheetPage(SheetViewOf(sheet), qt);
    qt.Abort();
    EXPECT_EQ(Bytes(path), kOldFile);
    EXPECT_EQ(Names(dir), QStringList{u"labels.pdf"_qs});
    EXPECT_EQ(printer.outputFileName(), path);

    ASSERT_TRUE(PrintSheet(SheetViewOf(sheet), &qt));
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_EQ(Names(dir), QStringList{u"labels.pdf"_qs});
}

// A printer let go in the middle of a job leaves no temporary file behind.
TEST_F(QtPrinterFixture, AJobNeverEndedLeavesTheFileAsItWas) {
    const QString path = Path("labels.pdf");
    Put(path, kOldFile);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
        QtPrinter qt(printer);
        PrintSheetPage(SheetViewOf(sheet), qt);
    }
    EXPECT_EQ(Bytes(path), kOldFile);
    EXPECT_EQ(Names(dir), QStringList{u"labels.pdf"_qs});
}

// A file that cannot be replaced (a folder of that name) fails as the job starts and loses
// nothing.
TEST_F(QtPrinterFixture, AFolderOfTheFilesNameIsAPrinterProblem) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"labels.pdf"_qs));
    Put(Path("labels.pdf/inside.txt"), "kept");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("labels.pdf"));
    QtPrinter qt(printer);
    EXPECT_FALSE(PrintSheet(SheetViewOf(sheet), &qt));
    EXPECT_EQ(Bytes(Path("labels.pdf/inside.txt")), "kept");
    EXPECT_EQ(Names(dir), QStringList{u"labels.pdf"_qs});
}

#ifdef Q_OS_UNIX
// 印刷 and the test print into a file that is there, answered はい, replace it when the run is
// written whole; a run whose writes fail (a full disk) is a printer problem and leaves the file
// byte for byte, and no temporary file.
TEST(QtPrinterIntoAFile, TheMainWindowsRunsReplaceTheFileOnlyWhenWrittenWhole) {
    struct Case {
        bool calibration;
        bool diskFull;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "calibration " << c.calibration << " full disk " << c.diskFull);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"labels.pdf"_qs);
        Put(path, kOldFile);
        test::FakeServices fake;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QtPrinter qt(printer);
        fake.services.printer = &qt;
        App app;
        MainWindow w(app, fake.services);
        ASSERT_TRUE(w.Load());
        app = AddressSheet(0);

        fake.messages.script = {MsgAnswer::Yes, MsgAnswer::Ok};
        {
            std::optional<test::FileSizeLimit> full;
            if (c.diskFull) full.emplace(4096);
            if (c.calibration)
                w.CalibrationPrintCommand(app.PosCorrectX, app.PosCorrectY);
            else
                w.PrintCommand();
        }
        QStringList shown;
        for (const auto& m : fake.messages.shown) shown << m.text;
        QStringList expected{u"ファイル %1 は既に存在します.\n上書きして印刷しますか？"_qs.arg(
            QDir::toNativeSeparators(path))};
        if (c.diskFull) expected << u"プリンタに問題があります."_qs;
        EXPECT_EQ(shown, expected);
        if (c.diskFull)
            EXPECT_EQ(Bytes(path), kOldFile);
        else
            EXPECT_EQ(PdfPages(path), 1);
        EXPECT_EQ(Names(dir), QStringList{u"labels.pdf"_qs});
    }
}
#endif

// When the file written cannot be put in place at the end (a folder now has the file's name),
// the run is a printer problem, the folder stays as it is and no temporary file is left.
TEST_F(QtPrinterFixture, AFileThatCannotBePutInPlaceIsAPrinterProblem) {
    const QString path = Path("labels.pdf");
    Put(path, kOldFile);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QtPrinter qt(printer);
    ASSERT_TRUE(PrintSheetPage(SheetViewOf(sheet), qt));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"labels.pdf"_qs));
    Put(Path("labels.pdf/inside.txt"), "kept");
    EXPECT_FALSE(FinishPrintRun(qt));
    EXPECT_FALSE(qt.Failed());  // forgotten by the abort that ended the run
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(Bytes(Path("labels.pdf/inside.txt")), "kept");
    EXPECT_EQ(Names(dir), QStringList{u"labels.pdf"_qs});
    EXPECT_EQ(printer.outputFileName(), path);
}
