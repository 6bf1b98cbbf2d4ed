#pragma once

#include "render/pagedprinter.h"

#include <QPageSize>
#include <QStringList>

#include <functional>

class QPrinter;

namespace yorimaru {

// The printer of the print command: a QPrinter (the one the printer set-up dialog sets up),
// drawn at its own resolution. Once given the paper of a style (UsePaperOf) it draws from the
// paper's corner (Qt's full page), as a PDF of yorimaru-render does, so that a label lands at the
// same place on either; the printer's unprintable margin is simply not printed. A QPrinter with
// nowhere to print (no print queue, no output file) fails as the job starts; Abort cancels a job
// that was started.
// A job into a PDF file writes a temporary file beside it, in the same folder, and puts it in the
// file's place only when the whole job was written (EndDoc with nothing failed): a job cancelled
// or failed leaves a file that was there as it was, and no temporary file.
class QtPrinter final : public PagedPrinter {
public:
    explicit QtPrinter(QPrinter& printer);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;
    // The name of each job (a PDF's title), asked as the job starts.
    void SetTitle(std::function<QString()> title);
    // Ends the job; a PDF file then gets text maps from the text drawn (DrawnText) and replaces
    // the file asked for. A PDF not written to its end, or a file that could not be rewritten
    // or put in place, is a failure.
    void EndDoc() override;
    void Abort() override;
    bool Failed() const override;
    void UsePaperOf(const SheetStyle& style) override;
    // The file asked for, also while a job writes its temporary file.
    QString OutputFile() const override;

private:
    QPrinter& printer_;
    bool writeFailed_ = false;  // the file of the job could not be written whole or put in place
};

// The paper of a sheet style as Qt names it: A4 for the A4 styles, the Japanese postcard
// (100 x 148 mm) for GB956, from the paper size of the sheet-style table.
QPageSize PaperSizeOf(const SheetStyle& style);

// The print queue to print on at start-up: the one chosen last time (`remembered`) while it is
// still installed, else the system's default (empty when there is none).
QString PrinterToUse(const QString& remembered, const QStringList& installed,
                     const QString& systemDefault);
// Points `printer` at PrinterToUse for the print queues of this system.
void UseRememberedPrinter(QPrinter& printer, const QString& remembered);

}  // namespace yorimaru
