#include "render/pagedprinter.h"

#include <QPagedPaintDevice>

namespace yorimaru {

PagedPrinter::PagedPrinter(QPagedPaintDevice& device)
    : page_(std::make_unique<PainterSurface>(device)) {}

PagedPrinter::PagedPrinter(std::unique_ptr<PainterSurface> page) : page_(std::move(page)) {}

Surface& PagedPrinter::Page() { return *page_; }

void PagedPrinter::NewPage() { page_->BreakPage(); }

void PagedPrinter::EndDoc() { page_->End(); }

void PagedPrinter::Abort() { page_->Reset(); }

bool PagedPrinter::Failed() const { return page_->Failed(); }

}  // namespace yorimaru
