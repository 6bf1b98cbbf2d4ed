#include "ui/services/qtprinter.h"

#include "document/app.h"
#include "document/sheetstyle.h"
#include "render/pdftext.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace yorimaru {

namespace {

class PrinterPage final : public PainterSurface {
public:
    explicit PrinterPage(QPrinter& printer) : PainterSurface(printer), printer_(printer) {}
    std::function<QString()> title;  // of each job

protected:
    bool BeginDevice(QPainter& painter, QPaintDevice& device) override {
        // Without a print queue Qt falls back to writing a PDF, which needs a file name.
        if (printer_.outputFormat() == QPrinter::NativeFormat ? !printer_.isValid()
                                                              : printer_.outputFileName().isEmpty())
            return false;
        RecordDrawnText(printer_.outputFormat() == QPrinter::PdfFormat);
        printer_.setCreator(kAppName + u' ' + kAppVersion);
        if (title) printer_.setDocName(title());
        return painter.begin(&device);
    }

private:
    QPrinter& printer_;
};

}  // namespace

QtPrinter::QtPrinter(QPrinter& printer)
    : PagedPrinter(std::make_unique<PrinterPage>(printer)), printer_(printer) {}

void QtPrinter::Abort() {
    writeFailed_ = false;
    const bool started = PageSurface().Active();
    if (started) printer_.abort();
    PagedPrinter::Abort();
    // Qt's PDF output cannot abort: ending the painter wrote the pages printed so far, which
    // are not the job the user asked for.
    if (started && printer_.outputFormat() == QPrinter::PdfFormat &&
        !printer_.outputFileName().isEmpty())
        QFile::remove(printer_.outputFileName());
}

QPageSize PaperSizeOf(const SheetStyle& style) {
    // The same page as yorimaru-render's PDF; it matches Qt's named paper within its tolerance.
    return QPageSize(PaperSizeMm(style), QPageSize::Millimeter);
}

void QtPrinter::UsePaperOf(const SheetStyle& style) {
    printer_.setFullPage(true);
    printer_.setPageOrientation(QPageLayout::Portrait);
    const QPageSize paper = PaperSizeOf(style);
    if (!printer_.pageLayout().pageSize().isEquivalentTo(paper)) printer_.setPageSize(paper);
}

QString QtPrinter::OutputFile() const {
    // A name set means a file, whatever the format (Qt's rule).
    if (printer_.outputFileName().isEmpty()) return {};
    return QFileInfo(printer_.outputFileName()).absoluteFilePath();
}

QString PrinterToUse(const QString& remembered, const QStringList& installed,
                     const QString& systemDefault) {
    return !remembered.isEmpty() && installed.contains(remembered) ? remembered : systemDefault;
}

void UseRememberedPrinter(QPrinter& printer, const QString& remembered) {
    if (remembered.isEmpty()) return;
    const QString name = PrinterToUse(remembered, QPrinterInfo::availablePrinterNames(),
                                      QPrinterInfo::defaultPrinterName());
    if (!name.isEmpty() && name != printer.printerName()) printer.setPrinterName(name);
}

void QtPrinter::SetTitle(std::function<QString()> title) {
    static_cast<PrinterPage&>(PageSurface()).title = std::move(title);
}

void QtPrinter::EndDoc() {
    writeFailed_ = false;
    const bool started = PageSurface().Active();
    PagedPrinter::EndDoc();
    if (started) AddTextToPdfFile();
}

void QtPrinter::AddTextToPdfFile() {
    if (printer_.outputFormat() != QPrinter::PdfFormat || printer_.outputFileName().isEmpty() ||
        Failed())
        return;
    if (!AddDrawnTextToPdfFile(printer_.outputFileName(), PageSurface().Drawn()))
        writeFailed_ = true;
}

bool QtPrinter::Failed() const {
    return PagedPrinter::Failed() || writeFailed_ ||
           (PageSurface().Active() && printer_.printerState() == QPrinter::Error);
}

}  // namespace yorimaru
