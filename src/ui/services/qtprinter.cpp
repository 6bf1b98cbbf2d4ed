#include "ui/services/qtprinter.h"

#include "document/app.h"
#include "document/sheetstyle.h"
#include "render/pdftext.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace yorimaru {

namespace {

// Where a job into a PDF file writes: a temporary file beside the file asked for, in the same
// folder, so that the file is replaced in one rename once the whole job is written, and a job
// cancelled or failed leaves the file that was there as it was.
class JobFile {
public:
    // Points `printer` at a new temporary file for the file it is set to print into. False when
    // no such file can be made (a missing or read-only folder), or the file asked for is there
    // but cannot be replaced (a folder, a read-only file).
    bool Start(QPrinter& printer) {
        asSet_ = printer.outputFileName();
        const QFileInfo asked(asSet_);
        // A link is followed, as when the file itself was written: the link stays.
        const QFileInfo info =
            asked.isSymbolicLink() && asked.exists() ? QFileInfo(asked.canonicalFilePath()) : asked;
        if (info.exists() && (!info.isFile() || !info.isWritable())) return Forget();
        const QString folder = info.absolutePath() + u'/';
        const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        // The same extension as the file, so that the printer keeps its output format; a name
        // too long to take the mark falls back to the mark alone.
        for (const QString& pattern : {info.completeBaseName() + QStringLiteral("~XXXXXX") + suffix,
                                       QStringLiteral("~XXXXXX") + suffix}) {
            QTemporaryFile file(folder + pattern);
            file.setAutoRemove(false);
            if (!file.open()) continue;
            // A file replaced keeps its permissions; a new one gets a saved file's usual ones.
            file.setPermissions(info.exists()
                                    ? info.permissions()
                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                          QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
            temp_ = file.fileName();
            break;
        }
        if (temp_.isEmpty()) return Forget();
        target_ = info.absoluteFilePath();
        PointAt(printer, temp_);
        if (printer.outputFileName() == temp_) return true;
        Drop(printer);
        return false;
    }
    bool Active() const { return !temp_.isEmpty(); }
    const QString& Temp() const { return temp_; }
    // The file the job replaces.
    const QString& Target() const { return target_; }

    // Puts the temporary file in place of the file asked for, and the printer back on that
    // file. False when the rename failed: the file asked for then stays as it was.
    bool Replace(QPrinter& printer) {
        PointAt(printer, asSet_);
        // Replaces an existing file in one step (rename(2); MoveFileEx replacing on Windows).
        std::error_code error;
        std::filesystem::rename(QFileInfo(temp_).filesystemFilePath(),
                                QFileInfo(target_).filesystemFilePath(), error);
        if (error) {
            Drop(printer);
            return false;
        }
        Forget();
        return true;
    }
    // Removes the temporary file and puts the printer back on the file asked for.
    void Drop(QPrinter& printer) {
        if (!Active()) return;
        PointAt(printer, asSet_);
        QFile::remove(temp_);
        Forget();
    }

private:
    // Sets the printer's file name, keeping its output format (Qt picks PDF for a name ending
    // in .pdf and for any name on a system without a print system).
    static void PointAt(QPrinter& printer, const QString& name) {
        const QPrinter::OutputFormat format = printer.outputFormat();
        if (printer.outputFileName() != name) printer.setOutputFileName(name);
        if (printer.outputFormat() != format) printer.setOutputFormat(format);
    }
    bool Forget() {
        temp_.clear();
        target_.clear();
        return false;
    }

    QString asSet_;   // the printer's file name as its owner set it
    QString target_;  // the file asked for, in full
    QString temp_;    // the file the job writes; empty while no job into a file runs
};

// Whether the PDF file at `path` was written to its end: it ends in the cross-reference offset
// and %%EOF, and the offset leads to the cross-reference table. A write that failed part of the
// way (a full disk) leaves a file cut short.
bool IsWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    constexpr qint64 kTail = 64;
    if (!file.seek(std::max<qint64>(0, size - kTail))) return false;
    const QByteArray tail = file.read(kTail).trimmed();
    if (!tail.endsWith("%%EOF")) return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9, tail.size() - 5 - (at + 9)).trimmed().toLongLong(&ok);
    if (!ok || xref < 0 || xref >= size || !file.seek(xref)) return false;
    return file.read(4) == "xref";
}

class PrinterPage final : public PainterSurface {
public:
    explicit PrinterPage(QPrinter& printer) : PainterSurface(printer), printer_(printer) {}
    std::function<QString()> title;  // of each job
    JobFile file;                    // of the job into a file

protected:
    bool BeginDevice(QPainter& painter, QPaintDevice& device) override {
        // Without a print queue Qt falls back to writing a PDF, which needs a file name.
        if (printer_.outputFormat() == QPrinter::NativeFormat ? !printer_.isValid()
                                                              : printer_.outputFileName().isEmpty())
            return false;
        file.Drop(printer_);  // of a job that never ended
        // Qt's own PDF output has written the whole file when the painter ends; a print queue's
        // driver writing a file of its own (Windows' print to file) may still be writing then.
        if (printer_.outputFormat() == QPrinter::PdfFormat && !file.Start(printer_)) return false;
        RecordDrawnText(printer_.outputFormat() == QPrinter::PdfFormat);
        printer_.setCreator(kAppName + u' ' + kAppVersion);
        if (title) printer_.setDocName(title());
        if (painter.begin(&device)) return true;
        file.Drop(printer_);
        return false;
    }

private:
    QPrinter& printer_;
};

PrinterPage& PrinterPageOf(PainterSurface& surface) { return static_cast<PrinterPage&>(surface); }

}  // namespace

QtPrinter::QtPrinter(QPrinter& printer)
    : PagedPrinter(std::make_unique<PrinterPage>(printer)), printer_(printer) {}

QtPrinter::~QtPrinter() {
    // A job left unended is abandoned: no temporary file stays behind.
    if (PageSurface().Active() || PrinterPageOf(PageSurface()).file.Active()) Abort();
}

void QtPrinter::Abort() {
    writeFailed_ = false;
    const bool started = PageSurface().Active();
    if (started) printer_.abort();
    // Qt's PDF output cannot abort: ending the painter writes the pages printed so far into the
    // temporary file, which goes.
    PagedPrinter::Abort();
    PrinterPageOf(PageSurface()).file.Drop(printer_);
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
    // While a job writes its temporary file, the file it replaces.
    if (const JobFile& file = static_cast<const PrinterPage&>(PageSurface()).file; file.Active())
        return file.Target();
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
    PagedPrinter::EndDoc();
    JobFile& file = PrinterPageOf(PageSurface()).file;
    if (!file.Active()) return;
    if (PagedPrinter::Failed()) {
        file.Drop(printer_);
        return;
    }
    // The PDF gets its text maps in the temporary file, before it replaces the file asked for.
    if (!IsWholePdf(file.Temp()) || !AddDrawnTextToPdfFile(file.Temp(), PageSurface().Drawn()) ||
        !file.Replace(printer_)) {
        writeFailed_ = true;
        file.Drop(printer_);
    }
}

bool QtPrinter::Failed() const {
    return PagedPrinter::Failed() || writeFailed_ ||
           (PageSurface().Active() && printer_.printerState() == QPrinter::Error);
}

}  // namespace yorimaru
