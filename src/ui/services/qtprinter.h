#pragma once

#include "render/pagedprinter.h"

class QPrinter;

namespace yorimaru {

// The printer of the print command: a QPrinter (the one the printer set-up dialog sets up),
// drawn at its own resolution from the corner of its printable area. A QPrinter with nowhere to
// print (no print queue, no output file) fails as the job starts; Abort cancels a job that was
// started.
class QtPrinter final : public PagedPrinter {
public:
    explicit QtPrinter(QPrinter& printer);
    void Abort() override;
    bool Failed() const override;

private:
    QPrinter& printer_;
};

}  // namespace yorimaru
