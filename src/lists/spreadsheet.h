#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace yorimaru {

// A list kept in a spreadsheet file: the cells of one of its sheets as texts, numbers as the
// sheet shows them. Office Open XML workbooks (.xlsx) and OpenDocument spreadsheets (.ods) are
// read; both are zip archives of XML.

enum class SpreadsheetKind { None, Xlsx, Ods };

// The kind of a file, told from its name's ending (.xlsx, .ods, in any case); None for others.
SpreadsheetKind SpreadsheetKindOf(const QString& fileName);

struct SpreadsheetRead {
    QStringList sheetNames;         // every sheet of the file, in its order
    int sheet = 0;                  // the sheet read (0-based)
    std::vector<QStringList> rows;  // its rows, blank ones included up to the last with text;
                                    // each row up to its last cell with text
    QString error;                  // why the file could not be read (Japanese); empty when read

    bool ok() const { return error.isEmpty(); }
};

// Reads sheet `sheet` (0-based; a sheet the file does not have reads the first) of a spreadsheet
// from its bytes. A damaged archive, a missing part, XML that is not well formed or a cell that
// names a shared string the file lacks or no column gives an error and no rows. What a file can
// cost is bounded: a part unpacks to at most 256 MiB, a row to at most 16,384 cells.
SpreadsheetRead ReadSpreadsheet(const QByteArray& bytes, SpreadsheetKind kind, int sheet = 0);

// The rows as CSV in UTF-8 with a byte order mark and CR LF line ends, every field quoted, so
// that the list reader takes them as any other list.
QByteArray RowsAsCsv(const std::vector<QStringList>& rows);

}  // namespace yorimaru
