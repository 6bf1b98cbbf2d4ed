#pragma once

#include "render/pagedprinter.h"

#include <QStringList>

#include <functional>

class QPrinter;

namespace yorimaru {

// The printer of the print command: a QPrinter (the one the printer set-up dialog sets up),
// drawn at its own resolution from the corner of its printable area. A QPrinter with nowhere to
// print (no print queue, no output file) fails as the job starts; Abort cancels a job that was
// started, and removes what a job into a file had written.
class QtPrinter final : public PagedPrinter {
public:
    explicit QtPrinter(QPrinter& printer);
    // The name of each job (a PDF's title), asked as the job starts.
    void SetTitle(std::function<QString()> title);
    // Ends the job; a PDF file then gets text maps from the text drawn (DrawnText).
    void EndDoc() override;
    void Abort() override;
    bool Failed() const override;

private:
    void AddTextToPdfFile();

    QPrinter& printer_;
    bool writeFailed_ = false;  // the PDF file could not be rewritten with its text maps
};

// The print queue to print on at start-up: the one chosen last time (`remembered`) while it is
// still installed, else the system's default (empty when there is none).
QString PrinterToUse(const QString& remembered, const QStringList& installed,
                     const QString& systemDefault);
// Points `printer` at PrinterToUse for the print queues of this system.
void UseRememberedPrinter(QPrinter& printer, const QString& remembered);

}  // namespace yorimaru
