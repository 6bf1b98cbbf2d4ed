#include "lists/addresslist.h"

#include "document/app.h"
#include "platform/cp932.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <csv.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

namespace yorimaru {

namespace {

// libcsv's parser states, as its struct csv_parser keeps them in `pstate` (the values are those
// of libcsv.c; they have not changed since libcsv 2).
constexpr int kCsvRowNotBegun = 0;
constexpr int kCsvFieldBegun = 2;
constexpr int kCsvFieldMightHaveEnded = 3;  // after a quote inside a quoted field

// libcsv is given at most this many bytes at a time, so that the part of a field it holds stays
// small however long the field is.
constexpr qsizetype kPiece = 64 * 1024;

// Larger files are no address list (a million records take some 100 MB); they are refused.
constexpr qint64 kMaxListBytes = qint64(512) * 1024 * 1024;

bool IsCp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsCp932Trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Which lead and trail byte pairs the platform's codec maps to a character: built once by
// decoding every pair of each lead byte in one go (a pair that maps to nothing comes out as a
// substitute character, always one per pair since every trail byte is in the trail range).
class Cp932Pairs {
public:
    Cp932Pairs() {
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsCp932Lead(uchar(lead))) continue;
            QByteArray row;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsCp932Trail(uchar(trail))) continue;
                row.append(char(lead));
                row.append(char(trail));
            }
            const QString text = DecodeCp932(row);
            if (text.size() != row.size() / 2) continue;  // leave the row unmapped
            int i = 0;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsCp932Trail(uchar(trail))) continue;
                const char16_t c = text.at(i++).unicode();
                if (c != 0xFFFD && c != 0x1A && c != 0x7F)
                    ok_.set(Index(uchar(lead), uchar(trail)));
            }
        }
    }
    bool Mapped(unsigned char lead, unsigned char trail) const {
        return ok_.test(Index(lead, trail));
    }

private:
    static size_t Index(unsigned char lead, unsigned char trail) {
        return size_t(lead) * 256 + trail;
    }
    std::bitset<256 * 256> ok_;
};

const Cp932Pairs& Pairs() {
    static const Cp932Pairs pairs;
    return pairs;
}

// The length of the CP932 character at bytes[i], or 0 when no character begins there.
int Cp932CharLength(QByteArrayView bytes, qsizetype i) {
    const auto b = uchar(bytes[i]);
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) return 1;
    if (!IsCp932Lead(b) || i + 1 >= bytes.size()) return 0;
    const auto t = uchar(bytes[i + 1]);
    return IsCp932Trail(t) && Pairs().Mapped(b, t) ? 2 : 0;
}

// The length of the UTF-8 sequence at bytes[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0 when none begins there.
int Utf8CharLength(QByteArrayView bytes, qsizetype i) {
    const auto b = uchar(bytes[i]);
    if (b < 0x80) return 1;
    int n = 0;
    uchar lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b == 0xE0)
        n = 3, lo = 0xA0;
    else if (b >= 0xE1 && b <= 0xEC)
        n = 3;
    else if (b == 0xED)
        n = 3, hi = 0x9F;
    else if (b >= 0xEE && b <= 0xEF)
        n = 3;
    else if (b == 0xF0)
        n = 4, lo = 0x90;
    else if (b >= 0xF1 && b <= 0xF3)
        n = 4;
    else if (b == 0xF4)
        n = 4, hi = 0x8F;
    else
        return 0;
    if (i + n > bytes.size()) return 0;
    const auto second = uchar(bytes[i + 1]);
    if (second < lo || second > hi) return 0;
    for (int k = 2; k < n; ++k)
        if ((uchar(bytes[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

template <typename Length>
qsizetype FirstBad(QByteArrayView bytes, Length length) {
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = length(bytes, i);
        if (n == 0) return i;
        i += n;
    }
    return -1;
}

const QByteArray kBom("\xEF\xBB\xBF", 3);

// The line and column (1-based, in characters) of the byte at `offset`; the bytes before it are
// text of `encoding`, from `start` on (after a byte order mark).
void PlaceOf(QByteArrayView bytes, qsizetype start, qsizetype offset, ListEncoding encoding,
             int& line, int& column) {
    line = 1;
    column = 1;
    for (qsizetype i = start; i < offset;) {
        const char c = bytes[i];
        int n =
            encoding == ListEncoding::Cp932 ? Cp932CharLength(bytes, i) : Utf8CharLength(bytes, i);
        if (n == 0) n = 1;
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r') {
            ++column;
        }
        i += n;
    }
}

ListError Undecodable(QByteArrayView bytes, qsizetype start, qsizetype offset, ListEncoding countIn,
                      ListEncoding asked) {
    ListError e;
    e.kind = ListError::Kind::Undecodable;
    e.encoding = asked;
    e.byte = uchar(bytes[offset]);
    PlaceOf(bytes, start, offset, countIn, e.line, e.column);
    return e;
}

constexpr size_t kCsvBufferHeader = alignof(std::max_align_t);

int NoSpace(unsigned char) { return 0; }

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// libcsv over the rows of a list, read as spreadsheets read them. libcsv runs in strict mode,
// which stops at each quote it would otherwise take in its own way; the scanner then goes on as
// a spreadsheet does and notes that the row's quoting was irregular:
// - a quote inside a field that did not begin with one is an ordinary character;
// - text after the closing quote of a quoted field goes on the field, which is no longer
//   quoted (a delimiter or a line end then ends it).
// Blanks around fields are kept (no blank is special to libcsv here): a quote after a blank
// opens nothing, and the values are trimmed when printed. Of each field only its first
// kMaxFieldBytes bytes are kept.
class CsvScanner {
public:
    using FieldFn = std::function<void(QByteArrayView content, bool cut)>;
    using RowFn = std::function<void()>;

    CsvScanner(char delimiter, FieldFn onField, RowFn onRow)
        : onField_(std::move(onField)), onRow_(std::move(onRow)) {
        csv_init(&p_, CSV_STRICT);
        csv_set_delim(&p_, uchar(delimiter));
        csv_set_space_func(&p_, NoSpace);
        csv_set_realloc_func(&p_, GrowCsvBuffer);
        csv_set_free_func(&p_, FreeCsvBuffer);
    }
    ~CsvScanner() { csv_free(&p_); }
    CsvScanner(const CsvScanner&) = delete;
    CsvScanner& operator=(const CsvScanner&) = delete;

    // False when libcsv ran out of memory.
    bool Feed(QByteArrayView piece) {
        const char* data = piece.data();
        const size_t n = size_t(piece.size());
        size_t done = 0;
        while (done < n) {
            done += csv_parse(&p_, data + done, n - done, OnField, OnRow, this);
            Bound();
            if (done == n) break;
            if (csv_error(&p_) != CSV_EPARSE) return false;
            p_.status = CSV_SUCCESS;
            if (p_.pstate == kCsvFieldMightHaveEnded) {
                // Text after a closing quote, which libcsv has taken into the field: it is no
                // part of the text. The byte is read again as one of an unquoted field.
                p_.entry_pos -= 1;
                p_.pstate = kCsvFieldBegun;
                p_.quoted = 0;
                afterQuote_ = qsizetype(p_.entry_pos);
            } else {
                // A quote inside an unquoted field, read as an ordinary character.
                irregular = true;
                csv_set_opts(&p_, 0);
                const size_t one = csv_parse(&p_, data + done, 1, OnField, OnRow, this);
                csv_set_opts(&p_, CSV_STRICT);
                if (one != 1) return false;
                ++done;
            }
        }
        return true;
    }
    void Finish() { csv_fini(&p_, OnField, OnRow, this); }

    bool RowNotBegun() const { return p_.pstate == kCsvRowNotBegun; }
    bool InsideQuotes() const { return p_.pstate == kCsvFieldBegun && p_.quoted; }
    // The beginning of the field being read once it is longer than is kept, else nothing: the
    // rest of it need not be read to know what it shows.
    std::optional<QByteArrayView> CutField() const {
        if (!cut_ || (p_.pstate != kCsvFieldBegun && p_.pstate != kCsvFieldMightHaveEnded))
            return std::nullopt;
        return QByteArrayView(reinterpret_cast<const char*>(p_.entry_buf), kMaxFieldBytes);
    }
    // How many fields of the current row have been handed over.
    int fieldsDone = 0;
    // Right after a quote was fed: whether it opened a quoted field.
    bool QuoteOpenedField() const { return InsideQuotes() && p_.entry_pos == 0; }

    // Whether the quoting of the row being read was irregular; the caller resets it.
    bool irregular = false;

private:
    static void OnField(void* data, size_t size, void* user) {
        auto* s = static_cast<CsvScanner*>(user);
        const QByteArrayView content(static_cast<const char*>(data), qsizetype(size));
        // Blanks after a closing quote change nothing that is printed.
        if (s->afterQuote_ >= 0 && !s->irregular) s->NoteAfterQuote(content.sliced(s->afterQuote_));
        const bool cut = s->cut_ || content.size() > kMaxFieldBytes;
        ++s->fieldsDone;
        s->onField_(content.first(std::min<qsizetype>(content.size(), kMaxFieldBytes)), cut);
        s->afterQuote_ = -1;
        s->cut_ = false;
    }
    static void OnRow(int, void* user) {
        auto* s = static_cast<CsvScanner*>(user);
        s->fieldsDone = 0;
        s->onRow_();
    }

    void NoteAfterQuote(QByteArrayView text) {
        for (char c : text)
            if (!IsBlankByte(c)) irregular = true;
    }
    // Drops what goes past kMaxFieldBytes of the field being read. After a quote inside a
    // quoted field, that quote stays last: libcsv drops it when it closes the field.
    void Bound() {
        const auto kept = size_t(kMaxFieldBytes);
        if (p_.pstate == kCsvFieldMightHaveEnded) {
            if (p_.entry_pos <= kept + 1) return;
            p_.entry_buf[kept] = p_.entry_buf[p_.entry_pos - 1];
            p_.entry_pos = kept + 1;
            cut_ = true;
            return;
        }
        if (p_.pstate != kCsvFieldBegun || p_.entry_pos <= kept) return;
        if (afterQuote_ >= 0) {
            const auto from = std::max<qsizetype>(afterQuote_, kMaxFieldBytes);
            NoteAfterQuote(QByteArrayView(reinterpret_cast<const char*>(p_.entry_buf) + from,
                                          qsizetype(p_.entry_pos) - from));
            afterQuote_ = std::min<qsizetype>(afterQuote_, kMaxFieldBytes);
        }
        p_.entry_pos = kept;
        cut_ = true;
    }

    csv_parser p_{};
    FieldFn onField_;
    RowFn onRow_;
    qsizetype afterQuote_ = -1;  // where text after the closing quote begins in the field
    bool cut_ = false;           // bytes of the field were dropped
};

// The end of the piece of text that starts at `from`: just after the first line end (LF, CR LF
// or a lone CR), at most kPiece bytes on. With a delimiter, also just after the first quote that
// may open a field: one at `start` (where the text begins) or after a delimiter or a line end.
qsizetype PieceEnd(QByteArrayView text, qsizetype from, bool& lineEnded, char delimiter = 0,
                   qsizetype start = 0) {
    lineEnded = false;
    const qsizetype last = std::min(text.size(), from + kPiece);
    for (qsizetype i = from; i < last; ++i) {
        const char c = text[i];
        if (c == '\n') {
            lineEnded = true;
            return i + 1;
        }
        if (c == '\r') {
            lineEnded = true;
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
        }
        if (c == '"' && delimiter) {
            const char before = i > start ? text[i - 1] : '\n';
            if (before == delimiter || before == '\n' || before == '\r') return i + 1;
        }
    }
    return last;
}

// The end of the physical line that starts at `from`: just after its LF, its CR LF or a lone CR.
qsizetype LineEnd(QByteArrayView text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '\n') return i + 1;
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return i + 1;
    }
    return text.size();
}

bool EndsWithTsv(const QString& name) {
    return name.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive);
}

char DelimiterOf(QByteArrayView utf8, const QString& fileName) {
    if (EndsWithTsv(fileName)) return '\t';
    const QByteArrayView first = utf8.first(LineEnd(utf8, 0));
    return first.contains('\t') && !first.contains(',') ? '\t' : ',';
}

}  // namespace

qsizetype FirstBadUtf8Byte(QByteArrayView bytes) { return FirstBad(bytes, Utf8CharLength); }
qsizetype FirstBadCp932Byte(QByteArrayView bytes) { return FirstBad(bytes, Cp932CharLength); }

QString ListEncodingName(ListEncoding encoding) {
    switch (encoding) {
        case ListEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case ListEncoding::Cp932:
            return QStringLiteral("シフトJIS (CP932)");
        case ListEncoding::Auto:
            break;
    }
    return QStringLiteral("自動");
}

QString ListErrorText(const ListError& error) {
    using Kind = ListError::Kind;
    const QString file = error.path.isEmpty()
                             ? QString()
                             : QDir::toNativeSeparators(error.path) + QStringLiteral("\n\n");
    switch (error.kind) {
        case Kind::None:
            return {};
        case Kind::CannotOpen:
            return file + error.systemText;
        case Kind::Undecodable: {
            const QString byte =
                QStringLiteral("%1").arg(uint(error.byte), 2, 16, QLatin1Char('0')).toUpper();
            const QString fits =
                error.encoding == ListEncoding::Auto
                    ? QStringLiteral("UTF-8 の文字にもシフトJIS (CP932) の文字にもなりません.")
                    : ListEncodingName(error.encoding) + QStringLiteral(" の文字になりません.");
            return file +
                   QStringLiteral("%1 行 %2 桁目のバイト 0x%3 が、")
                       .arg(error.line)
                       .arg(error.column)
                       .arg(byte) +
                   fits +
                   QStringLiteral(
                       "\n\n住所録は UTF-8 かシフトJIS のテキストとして保存してください.");
        }
        case Kind::TooManyRows:
            return file +
                   QStringLiteral("%1 行目で行数が %2 万を超えました. 住所録は %2 万行までです.")
                       .arg(error.line)
                       .arg(kMaxListRows / 10000);
        case Kind::TooManyColumns:
            return file + QStringLiteral("%1 行目の欄が多すぎます. 住所録の列は %2 列までです.")
                              .arg(error.line)
                              .arg(kMaxListColumns);
        case Kind::OpenQuote:
            return file + QStringLiteral(
                              "%1 行 %2 桁目で始まる引用符 (\") の欄が閉じられないまま、"
                              "ファイルが終わっています.")
                              .arg(error.line)
                              .arg(error.column);
    }
    return {};
}

std::span<const ListRow> AddressList::Records() const {
    std::span<const ListRow> all(rows);
    return firstRowHeadings && !all.empty() ? all.subspan(1) : all;
}

QByteArrayView AddressList::Field(int row, int column, bool* cut) const {
    if (cut) *cut = false;
    if (row < 0 || row >= int(rows.size()) || column < 0) return {};
    RowCache& c = cache_;
    if (c.row != row) {
        // The whole row is read once, each field kept as far as it is shown, whatever column
        // is asked for first: the items of a record ask for its columns in any order.
        c.row = -1;
        c.text.clear();
        c.fields.clear();
        const QByteArrayView all(bytes_);
        const qsizetype from = rows[size_t(row)].offset;
        qsizetype lineEnd = from;
        while (lineEnd < all.size() && all[lineEnd] != '\n' && all[lineEnd] != '\r' &&
               all[lineEnd] != '"')
            ++lineEnd;
        c.inFile = lineEnd == all.size() || all[lineEnd] != '"';
        if (c.inFile) {
            // A row without a quote (most rows) is its line, and its fields are the bytes
            // between its delimiters, as libcsv reads them: they are kept where they are.
            for (qsizetype at = from;;) {
                qsizetype stop = at;
                while (stop < lineEnd && all[stop] != char(delimiter)) ++stop;
                const qsizetype size = stop - at;
                c.fields.push_back(
                    {at, std::min<qsizetype>(size, kMaxFieldBytes), size > kMaxFieldBytes});
                if (stop == lineEnd) break;
                at = stop + 1;
            }
            c.row = row;
        }
    }
    if (c.row != row) {
        bool done = false;
        CsvScanner scanner(
            char(delimiter),
            [&](QByteArrayView content, bool cutField) {
                if (done) return;
                c.fields.push_back({c.text.size(), content.size(), cutField});
                c.text.append(content);
            },
            [&] { done = true; });
        const QByteArrayView all(bytes_);
        bool lineEnded = false;
        for (qsizetype at = rows[size_t(row)].offset; at < all.size() && !done;) {
            const qsizetype end = PieceEnd(all, at, lineEnded);
            if (!scanner.Feed(all.sliced(at, end - at))) {
                c.text.clear();
                c.fields.clear();
                return {};
            }
            at = end;
        }
        if (!done) scanner.Finish();  // the last row, without its line end
        c.row = row;
    }
    if (column >= int(c.fields.size())) return {};
    const RowCache::Span& f = c.fields[size_t(column)];
    if (cut) *cut = f.cut;
    return QByteArrayView(c.inFile ? bytes_ : c.text).sliced(f.from, f.size);
}

QString AddressList::Decode(QByteArrayView bytes) const {
    if (encoding == ListEncoding::Cp932) return DecodeCp932(bytes);
    // Only the file's own byte order mark is no text: a U+FEFF that begins a field is kept.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString AddressList::Value(int record, int column, bool* cut) const {
    if (cut) *cut = false;
    if (record < 0 || record >= RecordCount()) return {};
    bool longField = false;
    const QByteArrayView raw = Field(RowOf(record), column, &longField);
    if (raw.isEmpty()) return {};
    QString text = Decode(raw);
    // A field cut in the middle of a character ends in a substitute for its first bytes.
    if (longField && text.endsWith(QChar::ReplacementCharacter)) text.chop(1);
    // A label item is one line: the line breaks and tabs inside a field become blanks.
    if (text.contains(u'\n') || text.contains(u'\r') || text.contains(u'\t')) {
        QString line;
        line.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') continue;
            line += c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c;
        }
        text = line;
    }
    text = TrimBlanks(text);
    if (text.size() > kMaxValueChars) {
        qsizetype n = kMaxValueChars;
        if (text.at(n - 1).isHighSurrogate()) --n;  // a pair stays whole
        text.truncate(n);
        longField = true;
    }
    if (cut) *cut = longField;
    return text;
}

bool AddressList::ValueEmpty(int record, int column) const {
    if (record < 0 || record >= RecordCount()) return true;
    const QByteArrayView raw = Field(RowOf(record), column, nullptr);
    return std::all_of(raw.begin(), raw.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

QString AddressList::ColumnName(int column) const {
    if (firstRowHeadings && !rows.empty()) {
        QString heading = TrimBlanks(Decode(Field(0, column, nullptr)));
        heading.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
        if (heading.size() > kMaxValueChars) heading.truncate(kMaxValueChars);
        if (!heading.isEmpty()) return heading;
    }
    return QStringLiteral("列%1").arg(column + 1);
}

QStringList AddressList::Fields(int row) const {
    QStringList out;
    if (row < 0 || row >= int(rows.size())) return out;
    bool done = false;
    CsvScanner scanner(
        char(delimiter),
        [&](QByteArrayView content, bool) {
            if (!done) out << Decode(content);
        },
        [&] { done = true; });
    const QByteArrayView all(bytes_);
    bool lineEnded = false;
    for (qsizetype at = rows[size_t(row)].offset; at < all.size() && !done;) {
        const qsizetype end = PieceEnd(all, at, lineEnded);
        if (!scanner.Feed(all.sliced(at, end - at))) return {};
        at = end;
    }
    if (!done) scanner.Finish();
    return out;
}

QString IrregularQuotingNote() {
    return QStringLiteral(
        "引用符 (\") の使い方が正しくない欄があります. 欄の途中の引用符は文字として、"
        "閉じた引用符の後ろの文字は同じ欄の続きとして読みました.");
}

QStringList AddressList::IrregularQuotingText() const {
    QStringList out;
    for (int row : irregularRows)
        out << QStringLiteral("%1 行目: ").arg(rows[size_t(row)].line) + IrregularQuotingNote();
    return out;
}

QString AddressList::IrregularQuotingSummary() const {
    if (irregularRows.empty()) return {};
    QStringList lines;
    for (size_t i = 0; i < irregularRows.size() && i < 5; ++i)
        lines << QString::number(rows[size_t(irregularRows[i])].line);
    return QStringLiteral("\n引用符 (\") の使い方が正しくない行が %1 行あります (%2 行目%3). ")
               .arg(irregularRows.size())
               .arg(lines.join(QStringLiteral("、")),
                    irregularRows.size() > 5 ? QStringLiteral("ほか") : QString()) +
           QStringLiteral(
               "欄の途中の引用符は文字として、閉じた引用符の後ろの文字は同じ欄の続き"
               "として読みました.");
}

// Reads the rows of a list whose encoding has been told.
struct ListReader {
    static ListError ReadRows(AddressList& list, qsizetype start) {
        const QByteArrayView text(list.bytes_);
        const char delimiter = char(list.delimiter);
        int line = 1;
        int rowLine = 1;
        qsizetype rowOffset = start;
        int fields = 0;
        bool firstBlank = false;
        ListError::Kind tooMany = ListError::Kind::None;  // a limit passed, at rowLine
        // Untouched capacity costs no memory: a row per line end at most, so that the rows are
        // never copied while they grow.
        list.rows.reserve(
            size_t(std::min<qsizetype>(text.count('\n') + text.count('\r') + 1, kMaxListRows + 1)));
        CsvScanner* self = nullptr;
        CsvScanner scanner(
            delimiter,
            [&](QByteArrayView content, bool cut) {
                if (++fields == 1)
                    firstBlank = !cut && std::all_of(content.begin(), content.end(), IsBlankByte);
                if (fields > kMaxListColumns) tooMany = ListError::Kind::TooManyColumns;
            },
            [&] {
                // A line of blanks alone holds no record.
                if (fields > 1 || !firstBlank) {
                    if (int(list.rows.size()) >= kMaxListRows)
                        tooMany = ListError::Kind::TooManyRows;
                    if (self->irregular) list.irregularRows.push_back(int(list.rows.size()));
                    list.rows.push_back(ListRow{rowLine, quint32(rowOffset)});
                    list.columnCount = std::max(list.columnCount, fields);
                }
                fields = 0;
                self->irregular = false;
            });
        self = &scanner;
        qsizetype openQuote = -1;
        ListError e;
        for (qsizetype at = start; at < text.size();) {
            if (scanner.RowNotBegun()) {
                rowLine = line;
                rowOffset = at;
            }
            bool lineEnded = false;
            const qsizetype end = PieceEnd(text, at, lineEnded, delimiter, start);
            if (!scanner.Feed(text.sliced(at, end - at))) return OutOfMemory();
            if (tooMany != ListError::Kind::None) {
                e.kind = tooMany;
                e.line = rowLine;
                e.column = 1;
                return e;
            }
            if (text[end - 1] == '"' && scanner.QuoteOpenedField()) openQuote = end - 1;
            if (lineEnded) ++line;
            at = end;
        }
        if (scanner.InsideQuotes()) {
            e.kind = ListError::Kind::OpenQuote;
            PlaceOf(text, start, openQuote, list.encoding, e.line, e.column);
            return e;
        }
        scanner.Finish();
        if (tooMany != ListError::Kind::None) {
            e.kind = tooMany;
            e.line = rowLine;
            e.column = 1;
        }
        return e;
    }

    static ListError OutOfMemory() {
        ListError e;
        e.kind = ListError::Kind::CannotOpen;
        e.systemText = QStringLiteral("メモリが足りないため、住所録を読めません.");
        return e;
    }

    static ListReadResult Read(QByteArray bytes, const ListReadOptions& options);
};

ListReadResult ListReader::Read(QByteArray owned, const ListReadOptions& options) {
    ListReadResult result;
    AddressList& list = result.list;
    list.firstRowHeadings = options.firstRowHeadings;
    const QByteArrayView bytes(owned);

    // --- the encoding
    const bool bom = bytes.startsWith(kBom);
    ListEncoding encoding = options.encoding;
    qsizetype start = 0;
    if (encoding == ListEncoding::Auto) {
        if (bom) {
            encoding = ListEncoding::Utf8;
            start = kBom.size();
            const qsizetype bad = FirstBadUtf8Byte(bytes.sliced(start));
            if (bad >= 0) {
                result.error =
                    Undecodable(bytes, start, start + bad, ListEncoding::Utf8, ListEncoding::Utf8);
                return result;
            }
        } else {
            const qsizetype badUtf8 = FirstBadUtf8Byte(bytes);
            if (badUtf8 < 0) {
                encoding = ListEncoding::Utf8;
            } else {
                const qsizetype badCp932 = FirstBadCp932Byte(bytes);
                if (badCp932 >= 0) {
                    // Neither fits: the place is where the encoding that fits longer stops.
                    const bool utf8Longer = badUtf8 >= badCp932;
                    result.error = Undecodable(
                        bytes, 0, utf8Longer ? badUtf8 : badCp932,
                        utf8Longer ? ListEncoding::Utf8 : ListEncoding::Cp932, ListEncoding::Auto);
                    return result;
                }
                encoding = ListEncoding::Cp932;
            }
        }
    } else {
        if (encoding == ListEncoding::Utf8 && bom) start = kBom.size();
        const QByteArrayView body = bytes.sliced(start);
        const qsizetype bad =
            encoding == ListEncoding::Utf8 ? FirstBadUtf8Byte(body) : FirstBadCp932Byte(body);
        if (bad >= 0) {
            result.error = Undecodable(bytes, start, start + bad, encoding, encoding);
            return result;
        }
    }
    list.encoding = encoding;
    list.byteOrderMark = bom && encoding == ListEncoding::Utf8;

    // --- the rows: libcsv reads the file's own bytes, CP932 as well, since no byte of a
    // double-byte CP932 character is a delimiter, a quote or a line end.
    list.delimiter = char16_t(DelimiterOf(bytes.sliced(start), options.fileName));
    list.bytes_ = std::move(owned);
    const ListError e = ReadRows(list, start);
    if (e) {
        result.error = e;
        result.list = AddressList();
    }
    return result;
}

ListReadResult ReadAddressList(QByteArrayView bytes, const ListReadOptions& options) {
    return ListReader::Read(bytes.toByteArray(), options);
}

void* GrowCsvBuffer(void* block, size_t size) {
    char* base = block ? static_cast<char*>(block) - kCsvBufferHeader : nullptr;
    size_t held = 0;
    if (base) std::memcpy(&held, base, sizeof held);
    if (size <= held) return block;
    if (size > SIZE_MAX / 2 - kCsvBufferHeader) return nullptr;
    const size_t grown = std::max(size, held * 2);
    auto* moved = static_cast<char*>(std::realloc(base, grown + kCsvBufferHeader));
    if (!moved) return nullptr;
    std::memcpy(moved, &grown, sizeof grown);
    return moved + kCsvBufferHeader;
}

void FreeCsvBuffer(void* block) {
    if (block) std::free(static_cast<char*>(block) - kCsvBufferHeader);
}

ListReadResult ReadAddressListFile(const QString& path, ListReadOptions options) {
    ListReadResult r;
    const auto cannotOpen = [&r, &path](const QString& systemText) {
        r.error.kind = ListError::Kind::CannotOpen;
        r.error.path = path;
        r.error.systemText = systemText;
        return r;
    };
    // A pipe or a device would keep the reading waiting, or never end.
    QFile file(path);
    if (const QString error = OpenRegularFile(file); !error.isEmpty()) return cannotOpen(error);
    // A list is never read in part. One byte more than the file's size tells a file that grew
    // meanwhile.
    const auto tooLarge = [&cannotOpen] {
        return cannotOpen(QStringLiteral("住所録として読むには大きすぎるファイルです (%1 MB まで).")
                              .arg(kMaxListBytes / (1024 * 1024)));
    };
    if (file.size() > kMaxListBytes) return tooLarge();
    QByteArray bytes = file.read(std::min(file.size(), kMaxListBytes) + 1);
    if (bytes.size() > kMaxListBytes) return tooLarge();
    if (file.error() != QFileDevice::NoError) return cannotOpen(file.errorString());
    if (options.fileName.isEmpty()) options.fileName = path;
    r = ListReader::Read(std::move(bytes), options);
    r.error.path = r.error ? path : QString();
    return r;
}

}  // namespace yorimaru
