// The spreadsheet reader over any bytes, as an .xlsx and as an .ods file: no crash, no hang, no
// sanitizer report, and rows within the reader's bounds.
#include "lists/spreadsheet.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (yorimaru::SpreadsheetKind kind :
         {yorimaru::SpreadsheetKind::Xlsx, yorimaru::SpreadsheetKind::Ods}) {
        const yorimaru::SpreadsheetRead read = yorimaru::ReadSpreadsheet(bytes, kind, 1);
        for (const QStringList& row : read.rows)
            if (row.size() > 16384) std::abort();
        if (!read.ok() && !read.rows.empty()) std::abort();
        (void)yorimaru::RowsAsCsv(read.rows);
    }
    return 0;
}
