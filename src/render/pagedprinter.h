#pragma once

#include "render/paintersurface.h"
#include "render/printer.h"

#include <memory>

class QIODevice;
class QPagedPaintDevice;
class QPdfWriter;

namespace yorimaru {

// A printer over a paged paint device (a QPdfWriter, or a QPrinter through QtPrinter), drawn at
// the device's own resolution. The job starts with the first drawing call; NewPage only ends the
// page, so that a page ended right before EndDoc adds no blank one.
class PagedPrinter : public Printer {
public:
    explicit PagedPrinter(QPagedPaintDevice& device);
    Surface& Page() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Failed() const override;

protected:
    // The page surface, for a printer that begins its device in its own way.
    explicit PagedPrinter(std::unique_ptr<PainterSurface> page);
    PainterSurface& PageSurface() { return *page_; }
    const PainterSurface& PageSurface() const { return *page_; }

private:
    std::unique_ptr<PainterSurface> page_;
};

class PdfTail;

// The device and writer of a PdfPrinter, made before its page surface.
struct PdfOutput {
    explicit PdfOutput(QIODevice& out);
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;
    std::unique_ptr<PdfTail> tail;
    std::unique_ptr<QPdfWriter> writer;
};

// A PDF written into `out` as it is drawn, page by page, whose text can be searched and copied:
// its fonts' character maps come from the text drawn (DrawnText) and its fonts carry subset
// tags. `out` must be open for writing; a failed write shows in `out` (a QSaveFile's commit).
class PdfPrinter final : private PdfOutput, public PagedPrinter {
public:
    explicit PdfPrinter(QIODevice& out);
    // For the page size, resolution, title and creator, before the first drawing call.
    QPdfWriter& Writer() { return *writer; }
    void EndDoc() override;
};

}  // namespace yorimaru
