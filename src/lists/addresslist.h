#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>
#include <utility>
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
        CannotOpen,      // systemText says why
        Undecodable,     // the byte at line/column fits no encoding tried
        OpenQuote,       // the quoted field that starts at line/column is never closed
        TooManyColumns,  // the row at line has more than kMaxListColumns fields
        TooManyRows,     // the row at line is one more than kMaxListRows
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

// No label shows more of an item than this many characters (UTF-16 units): a longer value is
// cut to it, so that neither drawing nor measuring depends on how long a field is.
inline constexpr int kMaxValueChars = 2000;
// Of a field, at most this many bytes are ever decoded: enough for kMaxValueChars characters
// of either encoding.
inline constexpr int kMaxFieldBytes = 4 * kMaxValueChars + 4;
// More columns than this make no address list (and no list of items to choose from), nor do
// more rows than this (some 420,000 sheets).
inline constexpr int kMaxListColumns = 1000;
inline constexpr int kMaxListRows = 5000000;

// One row of the file. Its fields are not kept apart: they are read again from the list's bytes
// when asked for, so that a list takes little more memory than its file.
struct ListRow {
    int line = 0;        // the line of the file (1-based) on which the row starts
    quint32 offset = 0;  // where the row starts in the list's bytes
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
    // Rows (indexes into rows) whose quoting was irregular: a quote inside a field that did not
    // begin with one, or text after the closing quote of a quoted field. Such quotes were read
    // as ordinary characters, and the text after a closing quote as part of its field, as
    // spreadsheets read them.
    std::vector<int> irregularRows;

    // The records: every row, or every row but the first.
    std::span<const ListRow> Records() const;
    int RecordCount() const { return int(Records().size()); }
    // The row index of a record.
    int RowOf(int record) const { return record + (firstRowHeadings && !rows.empty() ? 1 : 0); }
    // A field of a record as a label prints it: line breaks and tabs as blanks, trimmed of
    // blanks, at most kMaxValueChars long; empty beyond the end of a short row. *cut (when
    // given) tells whether the field holds more than the text given.
    QString Value(int record, int column, bool* cut = nullptr) const;
    // Whether Value(record, column) is empty, without decoding it.
    bool ValueEmpty(int record, int column) const;
    // The caption of a column: its heading (trimmed) when the first row holds headings and the
    // heading is not empty, else "列" and the column number (1-based).
    QString ColumnName(int column) const;
    // The fields of a row (an index into rows) as written, without the quotes; a field longer
    // than kMaxFieldBytes bytes gives its beginning only.
    QStringList Fields(int row) const;
    // One line per row of irregularRows: its line and what was irregular, for a list of them.
    QStringList IrregularQuotingText() const;
    // For a status line: a line break and how many rows were irregular, with the lines of the
    // first five; empty when none was.
    QString IrregularQuotingSummary() const;

private:
    friend struct ListReader;
    // A field of a row as kept (see RowCache); valid until the next call.
    QByteArrayView Field(int row, int column, bool* cut) const;
    QString Decode(QByteArrayView bytes) const;
    QByteArray bytes_;  // the file's bytes, once
    // The fields of the row read last, so that the items of one record read it once: where
    // their kept bytes lie.
    struct RowCache {
        struct Span {
            qsizetype from = 0, size = 0;
            bool cut = false;  // the field holds more than is kept
        };
        int row = -1;
        bool inFile = false;  // the spans lie in bytes_ (a row without quotes), else in text
        QByteArray text;
        std::vector<Span> fields;
    };
    mutable RowCache cache_;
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

// The note for a row of AddressList::irregularRows, after its place.
QString IrregularQuotingNote();

// Reads a list from its bytes: quoted fields with doubled quotes, delimiters and line breaks
// inside, CR LF or LF line ends, a last line with or without its line end. Blank lines hold no
// record. A quote opens a quoted field only as the field's first character; any other quote is
// an ordinary character, and text after a closing quote belongs to the field (the row is then
// listed in irregularRows). A byte that fits no encoding tried, a quote that is never closed,
// or a row of too many fields is an error with its place, and no list.
ListReadResult ReadAddressList(QByteArrayView bytes, const ListReadOptions& options);
// Reads the list file at path; CannotOpen when it cannot be read.
ListReadResult ReadAddressListFile(const QString& path, ListReadOptions options);

// Where bytes stop being text of an encoding: the offset of the first byte that begins no
// character of it, or -1 when all of them are text.
qsizetype FirstBadUtf8Byte(QByteArrayView bytes);
qsizetype FirstBadCp932Byte(QByteArrayView bytes);

// libcsv's field buffer, grown geometrically: libcsv asks for one more block of a fixed size
// each time a field outgrows it, and this reallocates only when the size asked for passes the
// size held, then to twice that, so that a long field is copied a few times, not once a block.
// The block is freed with FreeCsvBuffer. Null when memory runs out.
void* GrowCsvBuffer(void* block, size_t size);
void FreeCsvBuffer(void* block);

}  // namespace yorimaru
