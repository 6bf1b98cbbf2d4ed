#include "render/pagedprinter.h"

#include "render/pdftext.h"

#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace yorimaru {

PagedPrinter::PagedPrinter(QPagedPaintDevice& device)
    : page_(std::make_unique<PainterSurface>(device)) {}

PagedPrinter::PagedPrinter(std::unique_ptr<PainterSurface> page) : page_(std::move(page)) {}

Surface& PagedPrinter::Page() { return *page_; }

void PagedPrinter::NewPage() { page_->BreakPage(); }

void PagedPrinter::EndDoc() { page_->End(); }

void PagedPrinter::Abort() { page_->Reset(); }

bool PagedPrinter::Failed() const { return page_->Failed(); }

// What Qt's PDF writer writes goes on into the output at once, until the document ends: what it
// writes then (the last page, the fonts, the page tree and the cross-reference table) is held,
// given its text maps, and written on.
class PdfTail final : public QIODevice {
public:
    explicit PdfTail(QIODevice& out) : out_(out) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    void Hold() {
        holding_ = true;
        held_.clear();
    }
    void Finish(const DrawnText& drawn) {
        holding_ = false;
        const std::optional<QByteArray> fixed = PdfWithDrawnText(held_, passed_, drawn);
        const QByteArray bytes = fixed.value_or(held_);
        held_.clear();
        Pass(bytes.constData(), bytes.size());
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!holding_) return Pass(data, size);
        held_.append(data, size);
        return size;
    }

private:
    qint64 Pass(const char* data, qint64 size) {
        for (qint64 done = 0; done < size;) {
            const qint64 n = out_.write(data + done, size - done);
            if (n <= 0) return -1;
            done += n;
            passed_ += n;
        }
        return size;
    }

    QIODevice& out_;
    bool holding_ = false;
    qint64 passed_ = 0;  // bytes written into out_
    QByteArray held_;
};

PdfOutput::PdfOutput(QIODevice& out)
    : tail(std::make_unique<PdfTail>(out)), writer(std::make_unique<QPdfWriter>(tail.get())) {}

PdfOutput::~PdfOutput() = default;

namespace {
std::unique_ptr<PainterSurface> RecordingPage(QPdfWriter& writer) {
    auto page = std::make_unique<PainterSurface>(writer);
    page->RecordDrawnText(true);
    return page;
}
}  // namespace

PdfPrinter::PdfPrinter(QIODevice& out) : PdfOutput(out), PagedPrinter(RecordingPage(*writer)) {}

void PdfPrinter::EndDoc() {
    tail->Hold();
    PagedPrinter::EndDoc();
    tail->Finish(PageSurface().Drawn());
}

}  // namespace yorimaru
