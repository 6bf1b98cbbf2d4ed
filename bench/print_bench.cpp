#include "documents.h"
#include "render/printsheet.h"
#include "services.h"
#include "ui/services/qtprinter.h"

#include <benchmark/benchmark.h>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

using namespace yorimaru;

namespace {

// One print run of a full sheet (12 labels x 10 items of 20 Japanese characters, thick rounded
// frames, dash-dot cutting lines) through the print command's printer, a high-resolution
// QPrinter, here writing a PDF file.
void BM_PrintSheetIntoAPdf(benchmark::State& state) {
    const App app = bench::FullDocument(20, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QtPrinter qt(printer);
    for (auto _ : state) {
        if (!PrintSheet(SheetViewOf(app), &qt)) {
            state.SkipWithError("the print run failed");
            break;
        }
    }
    state.SetLabel(QStringLiteral("%1 dpi, %2 KiB")
                       .arg(printer.resolution())
                       .arg(QFileInfo(path).size() / 1024)
                       .toStdString());
}
BENCHMARK(BM_PrintSheetIntoAPdf)->Unit(benchmark::kMillisecond);

}  // namespace
