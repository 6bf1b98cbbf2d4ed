#pragma once

#include "render/paintersurface.h"
#include "render/printer.h"

#include <memory>

class QPagedPaintDevice;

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

}  // namespace yorimaru
