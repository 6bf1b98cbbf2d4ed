#include "ui/services/qtprinter.h"
#include "render/printsheet.h"
#include "render/surface.h"
#include "settings/settingsops.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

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
