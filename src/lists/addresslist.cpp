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

namespace yorimaru {

namespace {

// libcsv's parser states, as its struct csv_parser keeps them in `pstate` (the values are those
// of libcsv.c; they have not changed since libcsv 2).
constexpr int kCsvRowNotBegun = 0;
constexpr int kCsvFieldBegun = 2;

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
                if (c != 0xFFFD && c != 0x1A) ok_.set(Index(uchar(lead), uchar(trail)));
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

// What the callbacks of libcsv build.
struct Builder {
    std::vector<ListRow>* rows = nullptr;
    QStringList fields;
    int rowLine = 1;  // where the row being read began
    qsizetype fieldsSeen = 0;
};

void OnField(void* data, size_t size, void* user) {
    auto* b = static_cast<Builder*>(user);
    b->fields.append(QString::fromUtf8(static_cast<const char*>(data), qsizetype(size)));
    ++b->fieldsSeen;
}

void OnRow(int, void* user) {
    auto* b = static_cast<Builder*>(user);
    b->rows->push_back(ListRow{b->rowLine, std::move(b->fields)});
    b->fields = QStringList();
}

int OnlySpace(unsigned char c) { return c == CSV_SPACE; }

class CsvParser {
public:
    explicit CsvParser(char delimiter) {
        csv_init(&p_, 0);
        csv_set_delim(&p_, uchar(delimiter));
        // A tab is a delimiter of tab-separated lists, never a blank to trim.
        if (delimiter == '\t') csv_set_space_func(&p_, OnlySpace);
    }
    ~CsvParser() { csv_free(&p_); }
    CsvParser(const CsvParser&) = delete;
    CsvParser& operator=(const CsvParser&) = delete;

    bool Parse(QByteArrayView chunk, Builder& b) {
        return csv_parse(&p_, chunk.data(), size_t(chunk.size()), OnField, OnRow, &b) ==
               size_t(chunk.size());
    }
    bool Finish(Builder& b) { return csv_fini(&p_, OnField, OnRow, &b) == 0; }
    bool RowNotBegun() const { return p_.pstate == kCsvRowNotBegun; }
    bool InsideQuotes() const { return p_.pstate == kCsvFieldBegun && p_.quoted; }

private:
    csv_parser p_{};
};

// The end of the physical line that starts at `from`: just after its LF, its CR LF or a lone CR.
qsizetype LineEnd(QByteArrayView text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '\n') return i + 1;
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return i + 1;
    }
    return text.size();
}

// Where the quoted field that is still open at the end of the text began: parses again from the
// start of its row one byte at a time and keeps the last byte that opened a quoted field.
qsizetype OpeningQuote(QByteArrayView utf8, qsizetype rowStart, char delimiter) {
    CsvParser parser(delimiter);
    std::vector<ListRow> rows;
    Builder b;
    b.rows = &rows;
    qsizetype quote = rowStart;
    bool inside = false;
    for (qsizetype i = rowStart; i < utf8.size(); ++i) {
        parser.Parse(utf8.sliced(i, 1), b);
        const bool now = parser.InsideQuotes();
        if (now && !inside) quote = i;
        inside = now;
    }
    return quote;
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

QString AddressList::Value(int record, int column) const {
    const std::span<const ListRow> records = Records();
    if (record < 0 || record >= int(records.size()) || column < 0) return {};
    const QStringList& fields = records[size_t(record)].fields;
    if (column >= fields.size()) return {};
    const QString& raw = fields.at(column);
    // A label item is one line: the line breaks and tabs inside a field become blanks.
    if (!raw.contains(u'\n') && !raw.contains(u'\r') && !raw.contains(u'\t'))
        return TrimBlanks(raw);
    QString line;
    line.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\r' && i + 1 < raw.size() && raw.at(i + 1) == u'\n') continue;
        line += c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c;
    }
    return TrimBlanks(line);
}

QString AddressList::ColumnName(int column) const {
    if (firstRowHeadings && !rows.empty() && column >= 0 && column < rows.front().fields.size()) {
        const QString heading = TrimBlanks(rows.front().fields.at(column));
        if (!heading.isEmpty()) return heading;
    }
    return QStringLiteral("列%1").arg(column + 1);
}

ListReadResult ReadAddressList(QByteArrayView bytes, const ListReadOptions& options) {
    ListReadResult result;
    AddressList& list = result.list;
    list.firstRowHeadings = options.firstRowHeadings;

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

    // --- the rows: libcsv reads UTF-8 bytes, one physical line per call, so that every row
    // knows the line it starts on.
    QByteArray converted;
    QByteArrayView utf8 = bytes.sliced(start);
    if (encoding == ListEncoding::Cp932) {
        converted = DecodeCp932(utf8).toUtf8();
        utf8 = converted;
    }
    const char delimiter = DelimiterOf(utf8, options.fileName);
    list.delimiter = char16_t(delimiter);

    CsvParser parser(delimiter);
    Builder b;
    b.rows = &list.rows;
    int line = 1;
    qsizetype rowStart = 0;
    for (qsizetype at = 0; at < utf8.size(); ++line) {
        if (parser.RowNotBegun()) {
            b.rowLine = line;
            rowStart = at;
        }
        const qsizetype end = LineEnd(utf8, at);
        parser.Parse(utf8.sliced(at, end - at), b);
        at = end;
    }
    if (parser.InsideQuotes()) {
        ListError e;
        e.kind = ListError::Kind::OpenQuote;
        PlaceOf(utf8, 0, OpeningQuote(utf8, rowStart, delimiter), ListEncoding::Utf8, e.line,
                e.column);
        result.error = e;
        result.list = AddressList();
        return result;
    }
    parser.Finish(b);
    for (const ListRow& row : list.rows)
        list.columnCount = std::max(list.columnCount, int(row.fields.size()));
    return result;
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
    // One byte more than the limit tells a file that is too large from one that just fits; a
    // list is never read in part.
    const QByteArray bytes = file.read(kMaxListBytes + 1);
    if (bytes.size() > kMaxListBytes)
        return cannotOpen(QStringLiteral("住所録として読むには大きすぎるファイルです (%1 MB まで).")
                              .arg(kMaxListBytes / (1024 * 1024)));
    if (file.error() != QFileDevice::NoError) return cannotOpen(file.errorString());
    if (options.fileName.isEmpty()) options.fileName = path;
    r = ReadAddressList(bytes, options);
    r.error.path = r.error ? path : QString();
    return r;
}

}  // namespace yorimaru
