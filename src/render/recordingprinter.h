#pragma once

#include "render/printer.h"
#include "render/recordingsurface.h"

namespace yorimaru {

// A printer whose page is a RecordingSurface: NewPage adds the line "page", EndDoc "end" and
// Abort "abort" to the page's lines; each puts the current position back to 0, 0. It never fails.
class RecordingPrinter : public Printer {
public:
    Surface& Page() override { return page_; }
    void NewPage() override { Mark(QStringLiteral("page")); }
    void EndDoc() override { Mark(QStringLiteral("end")); }
    void Abort() override { Mark(QStringLiteral("abort")); }
    bool Failed() const override { return false; }
    RecordingSurface& Recording() { return page_; }
    const QStringList& Ops() const { return page_.Ops(); }

protected:
    void Mark(const QString& op) {
        page_.Record(op);
        page_.SetCurrentX(0);
        page_.SetCurrentY(0);
    }

private:
    RecordingSurface page_;
};

}  // namespace yorimaru
