#pragma once

namespace yorimaru {

class Surface;

// The printer that a print run draws on: one page surface plus the job around it.
//
// The page is a surface in twips whose origin is the top-left corner of the printable area as
// the printer reports it; pen widths are printer dots and the foreground colour starts black.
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
};

}  // namespace yorimaru
