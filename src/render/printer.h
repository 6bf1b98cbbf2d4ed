#pragma once

#include <QString>

namespace yorimaru {

class Surface;
struct SheetStyle;

// The printer that a print run draws on: one page surface plus the job around it.
//
// The page is a surface in twips whose origin is the top-left corner of the paper where the
// device can print from there, else of the printable area as the printer reports it; pen widths
// are printer dots and the foreground colour starts black.
// The first call that draws or prints on the page starts the job and its first page. A run ends
// with EndDoc, or with Abort after a failure.
class Printer {
public:
    virtual ~Printer() = default;
    virtual Surface& Page() = 0;
    // Ends the page. The next drawing call would start another, so a page ended right before
    // EndDoc adds no blank page.
    virtual void NewPage() = 0;
    // Ends the document: the job goes to the printer.
    virtual void EndDoc() = 0;
    // Abandons the job that was started, if any, and forgets the failure.
    virtual void Abort() = 0;
    // True once anything of the current run failed: there is no printer, the job could not
    // start, a page could not begin, the driver or the queue refused the job.
    virtual bool Failed() const = 0;

    // Sets the paper of the jobs to come to the paper of `style` (A4, or 100 x 148 mm), upright,
    // drawn from the paper's own corner. Called between jobs. A printer whose paper is set up
    // by its owner (a PDF writer made for one sheet, a recording) keeps its own.
    virtual void UsePaperOf(const SheetStyle& style) { (void)style; }
    // The file the next job writes, as a full path; empty when it goes to a print queue (or
    // nowhere).
    virtual QString OutputFile() const { return {}; }
};

}  // namespace yorimaru
