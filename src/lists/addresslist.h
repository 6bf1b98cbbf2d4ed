#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace yorimaru {

// An address list: a table of texts read from a file that a spreadsheet or an address book
// wrote, comma-separated (CSV) or tab-separated. Each row is one record, except that the first
// row may hold the headings of the columns.

// The encoding of a list file.
enum class ListEncoding {
    Auto,  // as a request: tell it from the bytes (a UTF-8 byte order mark, else UTF-8 when
           // the whole file decodes as UTF-8, else CP932)
    Utf8,
    Cp932,  // Windows-31J, with the NEC and IBM extensions
};

// The name of an encoding as the list dialog shows it: "UTF-8", "シフトJIS (CP932)".
QString ListEncodingName(ListEncoding encoding);

// Why a list could not be read. line and column are 1-based; column counts characters (code
// points) of the line, as a text editor does; both are 0 when the fault has no place (the file
// could not be opened).
struct ListError {
    enum class Kind {
        None,
        CannotOpen,   // systemText says why
        Undecodable,  // the byte at line/column fits no encoding tried
        OpenQuote,    // the quoted field that starts at line/column is never closed
    };
    Kind kind = Kind::None;
    QString path;        // the file, when read from one
    QString systemText;  // the system's description, for CannotOpen
    int line = 0;
    int column = 0;
    unsigned char byte = 0;                      // the undecodable byte
    ListEncoding encoding = ListEncoding::Auto;  // the one asked for (Auto: both were tried)

    explicit operator bool() const { return kind != Kind::None; }
};

// The message for an error, in Japanese, with the file and the place; empty for Kind::None.
QString ListErrorText(const ListError& error);

// One row of the file.
struct ListRow {
    int line = 0;        // the line of the file (1-based) on which the row starts
    QStringList fields;  // as written, without the quotes; fewer than the list's columns when
                         // the row is short
};

class AddressList {
public:
    // The encoding the bytes were decoded with (never Auto), and whether they began with a byte
    // order mark.
    ListEncoding encoding = ListEncoding::Utf8;
    bool byteOrderMark = false;
    char16_t delimiter = u',';
    std::vector<ListRow> rows;  // every row of the file, the first included
    int columnCount = 0;        // fields of the longest row
    // The first row holds the headings of the columns and is no record.
    bool firstRowHeadings = true;

    // The records: every row, or every row but the first.
    std::span<const ListRow> Records() const;
    int RecordCount() const { return int(Records().size()); }
    // A field of a record, trimmed of ASCII blanks; empty beyond the end of a short row.
    QString Value(int record, int column) const;
    // The caption of a column: its heading (trimmed) when the first row holds headings and the
    // heading is not empty, else "列" and the column number (1-based).
    QString ColumnName(int column) const;
};

struct ListReadResult {
    AddressList list;
    ListError error;
    bool ok() const { return !error; }
};

// How to read a list.
struct ListReadOptions {
    ListEncoding encoding = ListEncoding::Auto;
    bool firstRowHeadings = true;
    // The file's name (only its ending is used): a name ending in ".tsv" is read as
    // tab-separated. Otherwise the list is tab-separated when its first line holds a tab and no
    // comma, and comma-separated else.
    QString fileName;
};

// Reads a list from its bytes: quoted fields with doubled quotes, delimiters and line breaks
// inside, CR LF or LF line ends, a last line with or without its line end. Blank lines hold no
// record. A byte that fits no encoding tried, or a quote that is never closed, is an error with
// its place, and no list.
ListReadResult ReadAddressList(QByteArrayView bytes, const ListReadOptions& options);
// Reads the list file at path; CannotOpen when it cannot be read.
ListReadResult ReadAddressListFile(const QString& path, ListReadOptions options);

// Where bytes stop being text of an encoding: the offset of the first byte that begins no
// character of it, or -1 when all of them are text.
qsizetype FirstBadUtf8Byte(QByteArrayView bytes);
qsizetype FirstBadCp932Byte(QByteArrayView bytes);

}  // namespace yorimaru
