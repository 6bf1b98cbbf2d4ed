// The peak memory of the running program with a full document at 200 %: frmMain built offscreen
// on an empty settings store, a full label file read into it (30 labels x 10 items of 60 Japanese
// characters, thick rounded frames, dash-dot cutting lines), the zoom set to 200 % through the
// zoom menu's handler, the window shown and painted; then one print run into a PDF. Prints the
// process's peak resident set (VmHWM) after each step.
#include "documents.h"
#include "files/labelfile.h"
#include "procstatus.h"
#include "render/fonts.h"
#include "render/printsheet.h"
#include "services.h"
#include "ui/main/mainwindow.h"
#include "ui/services/qtprinter.h"
#include "ui/widgets/paperwidget.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

using namespace yorimaru;
using bench::StatusKiB;

namespace {

void Report(const char* step) {
    std::printf("%-44s VmHWM %7ld KiB   VmRSS %7ld KiB\n", step, StatusKiB("VmHWM"),
                StatusKiB("VmRSS"));
}

void Settle() {
    for (int n = 0; n < 5; ++n) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    RegisterFontSubstitutions();
    Report("application and fonts");

    App app;
    bench::QuietServices quiet;
    MainWindow w(app, quiet.services);
    if (!w.Load()) {
        std::fprintf(stderr, "the load sequence refused to start\n");
        return 1;
    }
    w.ShowLoaded();
    Settle();
    Report("window shown, empty sheet at 75 %");

    const LabelFileBytes file = WriteLabelFile(bench::FullDocument(kItemTextLength, 3));
    const LabelFileRead read = ReadLabelFile(app, file.bytes);
    if (!read.ok()) {
        std::fprintf(stderr, "the full document was refused\n");
        return 1;
    }
    SetLabelCountFromStyle(app, app.LabelStyle);
    w.RefreshPreview();
    w.ZoomItemClicked(3);
    Settle();
    const QImage& image = w.paper()->Image();
    std::printf("preview image %d x %d px (%lld KiB), file %lld bytes\n", image.width(),
                image.height(), static_cast<long long>(image.sizeInBytes() / 1024),
                static_cast<long long>(file.bytes.size()));
    Report("full document at 200 %");

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
    QtPrinter qt(printer);
    if (!PrintSheet(SheetViewOf(app), &qt)) {
        std::fprintf(stderr, "the print run failed\n");
        return 1;
    }
    Report("after printing the sheet into a PDF");
    return 0;
}
