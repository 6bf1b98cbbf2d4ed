#include "files/labelfile.h"

#include "files/designentries.h"

#include "document/itemfields.h"
#include "document/textforms.h"
#include "platform/cp932.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace yorimaru {

namespace {

using Field = LabelFileError::Field;

// The lines of a label file (1-based): the header, a text line per label, then in version 1 one
// line of the settings-line fields followed by the document fields, from version 2 a settings
// line per label and the document line; then, per field on lines of its own that the version
// holds (ItemFieldPlace::OwnLines, in the list's order), a line per label.
constexpr int kV1Lines = 32;
constexpr int kFirstTextLine = 2;
constexpr int kFirstSettingsLine = 32;
constexpr int kDocumentLine = 62;  // from version 2
constexpr int kFirstOwnLine = 63;
// Version 1 is read only.
constexpr int kOldestWrittenVersion = 2;

// The header of each version, version 1 first: a new version is a header more here and the
// fields that give it as theirs.
const std::array<QString, 4>& Headers() {
    static const std::array<QString, 4> headers{kLabelFileHeaderV1, kLabelFileHeaderV2,
                                                kLabelFileHeaderV3, kLabelFileHeaderV4};
    return headers;
}
// The first version with named entries after its lines: the design's settings (roles, the
// honorific ...), the fields of ItemFieldPlace::NamedEntries, and entries of names this program
// does not know, kept as read.
constexpr int kNamedEntriesVersion = 4;
// A file's named entries are a few dozen; reading stops after this many lines of them, and keeps
// at most kMaxOtherEntries of names it does not know.
constexpr int kMaxEntryLines = 1024;
constexpr int kMaxOtherEntries = 256;

// Whether a file of `version` holds `field` in `place`.
template <typename F>
bool Holds(const F& field, ItemFieldPlace place, int version) {
    return field.place == place && field.version <= version;
}

// The number of lines of a file of `version`.
int LineCount(int version) {
    if (version == 1) return kV1Lines;
    int own = 0;
    ForEachItemField([&](const auto& f) { own += Holds(f, ItemFieldPlace::OwnLines, version); });
    return kDocumentLine + own * kLabelMax;
}

// The longest line of a good file is under 2 kB. A longer line is cut here, which bounds what a
// file of any size costs, and the rest of it is passed over, so that the lines after it are read.
constexpr qsizetype kMaxLineBytes = 64 * 1024;
// Font names and the sheet style are a few dozen characters; a longer one is cut here.
constexpr qsizetype kMaxNameLength = 255;

const QString kCrLf = QStringLiteral("\r\n");
const QLatin1Char kComma(',');
const QString kBlankItem(kItemTextLength, QLatin1Char(' '));

// The text without the blanks at its ends, as TrimBlanks gives it, but without a copy. Items
// are padded with blanks, which are compared away eight at a time.
QStringView Trimmed(QStringView s) {
    const QStringView eight = QStringView(kBlankItem).first(8);
    const char16_t* b = s.utf16();
    const char16_t* e = b + s.size();
    while (b != e && *b == u' ') ++b;
    while (e - b >= 8 && QStringView(e - 8, 8) == eight) e -= 8;
    while (e != b && e[-1] == u' ') --e;
    return QStringView(b, e);
}

// --- writing

// The first character of text that the file cannot keep: one without a CP932 form (looked for
// only when `encodable` is false), or a comma or line break, which would move every later field.
// Empty when the whole text can be written.
QString FirstUnwritableChar(const QString& text, bool encodable) {
    const bool separators = text.contains(kComma) || text.contains(QLatin1Char('\r')) ||
                            text.contains(QLatin1Char('\n'));
    if (!separators && (encodable || EncodeCp932(text))) return {};
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, n);
        if (ch == kComma || ch == QLatin1String("\r") || ch == QLatin1String("\n") ||
            (!encodable && !EncodeCp932(ch)))
            return ch;
        i += n;
    }
    return {};
}

// The first field that the file cannot keep. `encodable`: the whole document text was encoded,
// so every character has a CP932 form and only separators are looked for. Blanks are neither,
// so the fields need not be trimmed first.
LabelFileError FindUnwritable(const App& app, bool encodable) {
    LabelFileError e;
    // Blank items and the ten names of a line repeat: a text equal to the last one that passed
    // passes without being looked at again.
    QString passed;
    auto check = [&e, &passed, encodable](const QString& text, Field field, int label, int item) {
        if (text == passed) return false;
        const QString ch = FirstUnwritableChar(text, encodable);
        if (ch.isEmpty()) {
            passed = text;
            return false;
        }
        e.kind = LabelFileError::Kind::Unencodable;
        e.field = field;
        e.label = label;
        e.item = item;
        e.character = ch;
        return true;
    };
    for (int k = 0; k < kLabelMax; ++k) {
        for (int i = 0; i < kItemMax; ++i) {
            if (check(app.LabelTexts[k].ItemText[i], Field::ItemText, k, i)) return e;
        }
    }
    for (int k = 0; k < kLabelMax; ++k) {
        for (int i = 0; i < kItemMax; ++i) {
            if (check(app.LabelSettings[k].FontName[i], Field::FontName, k, i)) return e;
        }
    }
    check(app.LabelStyle, Field::LabelStyle, -1, -1);
    return e;
}

// "項目１" to "項目９", then "項目10", as the dialogs name the items.
QString ItemName(int item) {
    const int n = item + 1;
    if (n >= 1 && n <= 9) return QStringLiteral("項目") + QChar(0xFF10 + n);
    return QStringLiteral("項目") + QString::number(n);
}

// The written forms of the values, appended to a line: nothing is built on its own.
void Real(QString& line, float v) { AppendReal(line, double(v), true); }
void Integer(QString& line, long long v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    line.append(QLatin1String(buf, res.ptr - buf));
}
void Name(QString& line, const QString& v) { line += Trimmed(v); }

// A field's ten values of a label, each as written and followed by a comma.
template <typename F>
void AppendField(QString& line, const F& field, const LabelSetting& s) {
    for (const auto& value : s.*field.member) {
        const typename F::Value v = field.Written(value);
        if constexpr (F::kind == ItemFieldKind::Name)
            Name(line, v);
        else if constexpr (F::kind == ItemFieldKind::Real)
            Real(line, v);
        else
            Integer(line, v);
        line += kComma;
    }
}

// The named entries: the design's, then a line per label of each field kept among them (only
// for a label with a value that is not zero), then those of other names as they were read.
void AppendNamedEntries(QString& out, const App& app, int version) {
    for (const QString& line : DesignEntryLines(DesignForFile(app))) out += line + kCrLf;
    ForEachItemField([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Value;
        if (!Holds(f, ItemFieldPlace::NamedEntries, version)) return;
        for (int k = 0; k < kLabelMax; ++k) {
            const LabelSetting& s = app.LabelSettings[k];
            const auto& values = s.*f.member;
            if (std::all_of(values.begin(), values.end(),
                            [&f](const T& v) { return f.Written(v) == T{}; }))
                continue;
            out += QStringLiteral("%1(%2),").arg(QString::fromUtf16(f.name)).arg(k);
            AppendField(out, f, s);
            out += kCrLf;
        }
    });
    for (const QString& line : OtherEntryLines(app.Design)) out += line + kCrLf;
}

// The version a document is written in: the oldest one written, or the first that holds every
// field with an item whose value, as written, is not zero (a vertical item makes it version 3).
int VersionFor(const App& app) {
    int version = kOldestWrittenVersion;
    ForEachItemField([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Value;
        if (f.version <= version) return;
        for (const LabelSetting& s : app.LabelSettings)
            for (const T& v : s.*f.member)
                if (f.Written(v) != T{}) {
                    version = f.version;
                    return;
                }
    });
    if (!DesignForFile(app).IsDefault()) version = std::max(version, kNamedEntriesVersion);
    return version;
}

QString DocumentText(const App& app) {
    const int version = VersionFor(app);
    // Room for the whole text at once: the items and names as they are, and up to 12 characters
    // for each number.
    qsizetype size = 256 + kLabelMax * kItemFieldCount * kItemMax * 12;
    for (const LabelText& t : app.LabelTexts)
        for (const QString& item : t.ItemText) size += item.size() + 1;
    for (const LabelSetting& s : app.LabelSettings)
        for (const QString& name : s.FontName) size += name.size();
    QString out;
    out.reserve(size + app.LabelStyle.size());
    out += Headers()[version - 1];
    out += kCrLf;
    for (const LabelText& t : app.LabelTexts) {
        for (int i = 0; i < kItemMax; ++i) {
            if (i > 0) out += kComma;
            out += Trimmed(t.ItemText[i]);
        }
        out += kCrLf;
    }
    for (const LabelSetting& s : app.LabelSettings) {
        ForEachItemField([&](const auto& f) {
            if (Holds(f, ItemFieldPlace::SettingsLine, version)) AppendField(out, f, s);
        });
        out += kCrLf;
    }
    for (int16_t v : {app.CuttingLine, app.CuttingLineType, app.RuledLine, app.RuledLineLen}) {
        Integer(out, v);
        out += kComma;
    }
    Name(out, app.LabelStyle);
    out += kComma;
    Integer(out, app.PosCorrectX);
    out += kComma;
    Integer(out, app.PosCorrectY);
    out += kCrLf;
    ForEachItemField([&](const auto& f) {
        if (!Holds(f, ItemFieldPlace::OwnLines, version)) return;
        for (const LabelSetting& s : app.LabelSettings) {
            AppendField(out, f, s);
            out += kCrLf;
        }
    });
    if (version >= kNamedEntriesVersion) AppendNamedEntries(out, app, version);
    return out;
}

// --- reading

// The lines of a label file, read from a device piece by piece. CR LF ends a line; so does a lone
// LF in a file whose header ends with one, and a lone CR in a file whose header ends with one
// (files that went through other editors). Any other CR or LF inside a line is damage: it is
// read as a blank, and the lines after it stay in their places. CP932 trail bytes never take
// these values, so the bytes can be split before they are decoded.
class LineReader {
public:
    struct Line {
        QByteArray bytes;
        bool damaged = false;  // cut at kMaxLineBytes, or a stray CR or LF inside
    };

    explicit LineReader(QIODevice& in) : in_(&in) {}
    explicit LineReader(const QByteArray& bytes) : buf_(bytes), atEnd_(true) {}
    // The next line without its line end; nothing at the end of the file or on a read error.
    std::optional<Line> Next() {
        if (pos_ == buf_.size() && !Fill()) return std::nullopt;
        Line line;
        for (;;) {
            if (pos_ == buf_.size() && !Fill()) break;
            const qsizetype run = std::min(Find('\r', nextCr_), Find('\n', nextLf_));
            if (!Append(line, QByteArrayView(buf_).sliced(pos_, run - pos_))) break;
            pos_ = run;
            if (pos_ == buf_.size()) continue;
            const char c = buf_.at(pos_++);
            const bool crLf = c == '\r' && (pos_ < buf_.size() || Fill()) && buf_.at(pos_) == '\n';
            if (crLf) ++pos_;
            if (end_ == End::Unknown) end_ = crLf ? End::CrLf : c == '\r' ? End::Cr : End::Lf;
            if (crLf || (c == '\r' && end_ == End::Cr) || (c == '\n' && end_ == End::Lf)) break;
            line.damaged = true;
            Append(line, " ");
        }
        return line;
    }
    bool Failed() const { return failed_; }

private:
    static constexpr qint64 kChunk = 16 * 1024;
    enum class End { Unknown, CrLf, Lf, Cr };

    // Adds bytes to the line up to kMaxLineBytes. False when an overlong first line is cut: it
    // is no header, and nothing after it will be read.
    bool Append(Line& line, QByteArrayView bytes) {
        const qsizetype room = kMaxLineBytes - line.bytes.size();
        if (bytes.size() > room) {
            line.damaged = true;
            bytes.truncate(room);
        }
        // Bytes given whole stay where they are: a line of them needs no copy until it is damaged.
        if (!in_ && line.bytes.isNull())
            line.bytes = QByteArray::fromRawData(bytes.data(), bytes.size());
        else
            line.bytes += bytes;
        return !(line.damaged && end_ == End::Unknown);
    }
    // Where the next byte c is at or after pos_ (the end of the buffer when there is none).
    // `at` keeps the place found, so that each byte is looked at once.
    qsizetype Find(char c, qsizetype& at) {
        if (at < pos_) {
            const qsizetype found = QByteArrayView(buf_).indexOf(c, pos_);
            at = found < 0 ? buf_.size() : found;
        }
        return at;
    }
    bool Fill() {
        nextCr_ = nextLf_ = -1;
        if (atEnd_) return false;
        buf_.resize(kChunk);
        const qint64 n = in_->read(buf_.data(), kChunk);
        pos_ = 0;
        if (n <= 0) {
            atEnd_ = true;
            failed_ = n < 0;
            buf_.clear();
            return false;
        }
        buf_.resize(n);
        return true;
    }

    QIODevice* in_ = nullptr;
    QByteArray buf_;
    qsizetype pos_ = 0;
    qsizetype nextCr_ = -1;  // as Find left them
    qsizetype nextLf_ = -1;
    bool atEnd_ = false;
    bool failed_ = false;
    End end_ = End::Unknown;
};

// A strict decimal number: an optional sign, digits with an optional point (at least one digit),
// an optional exponent, nothing else; blanks around it are removed first. The characters are
// checked and copied for from_chars in one pass.
template <typename Number>
std::optional<Number> ParseDecimal(QStringView field) {
    const char16_t* p = field.utf16();
    const char16_t* end = p + field.size();
    while (p != end && *p == u' ') ++p;
    while (end != p && end[-1] == u' ') --end;
    // Only ASCII is taken; reading some 1800 numbers a file, none needs a string of its own.
    QVarLengthArray<char, 64> latin(end - p);
    qsizetype n = 0;
    int digits = 0;
    auto takeDigits = [&] {
        for (; p != end && *p >= u'0' && *p <= u'9'; ++p, ++digits) latin[n++] = char(*p);
    };
    if (p != end && (*p == u'+' || *p == u'-')) {
        if (*p == u'-') latin[n++] = '-';  // from_chars takes no "+"
        ++p;
    }
    takeDigits();
    if (p != end && *p == u'.') {
        latin[n++] = '.';
        ++p;
        takeDigits();
    }
    if (digits == 0) return std::nullopt;
    if (p != end && (*p == u'e' || *p == u'E')) {
        latin[n++] = char(*p++);
        if (p != end && (*p == u'+' || *p == u'-')) latin[n++] = char(*p++);
        const int mantissa = digits;
        takeDigits();
        if (digits == mantissa) return std::nullopt;
    }
    if (p != end) return std::nullopt;
    Number v{};
    const auto [ptr, ec] = std::from_chars(latin.constData(), latin.constData() + n, v);
    if (ec != std::errc() || ptr != latin.constData() + n || !std::isfinite(v)) return std::nullopt;
    return v;
}

// An integer field: a decimal number rounded to the nearest whole number, halves to even, that
// fits its field's width.
template <typename Int>
std::optional<Int> ParseInteger(QStringView field) {
    const std::optional<double> v = ParseDecimal<double>(field);
    if (!v) return std::nullopt;
    const double r = RoundHalfEven(*v);
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

// The fields of one line, taken from left to right: as if one comma were appended to the line, a
// field is the text before the next comma. Only the fields taken are looked at. Each Take stores
// its value only when the field is there and converts; otherwise it returns false and the line
// is given up.
class FieldCursor {
public:
    // lastName: the name read last, in this line or an earlier one. Names repeat ten times a
    // line, and an equal one shares it.
    FieldCursor(const QString& line, QString& lastName) : line_(line), lastName_(lastName) {}

    bool Text(QString& out) {
        if (!Has()) return false;
        const QStringView text = Stored(Take().left(kItemTextLength));
        if (Trimmed(text).isEmpty()) {
            out = kBlankItem;
            return true;
        }
        // Written into the item's own string when it has one of its own.
        if (out.size() != kItemTextLength || !out.isDetached())
            out = QString(kItemTextLength, Qt::Uninitialized);
        QChar* d = out.data();
        std::copy(text.begin(), text.end(), d);
        std::fill(d + text.size(), d + kItemTextLength, QLatin1Char(' '));
        return true;
    }
    bool Name(QString& out) {
        if (!Has()) return false;
        const QStringView field = Take();
        if (field.size() > kMaxNameLength) damaged_ = true;
        const QStringView name = Trimmed(Stored(field.left(kMaxNameLength)));
        if (out != name) out = lastName_ == name ? lastName_ : name.toString();
        lastName_ = out;
        return true;
    }
    template <typename Int>
    bool Integer(Int& out) {
        if (!Has()) return false;
        const std::optional<Int> v = ParseInteger<Int>(Take());
        if (!v) return false;
        out = *v;
        return true;
    }
    bool Real(float& out) {
        if (!Has()) return false;
        const std::optional<float> v = ParseDecimal<float>(Take());
        if (!v) return false;
        out = *v;
        return true;
    }
    // Whether a value was stored that holds bytes which are no text (U+FFFD), or a name that was
    // longer than a name may be and was cut.
    bool Damaged() const { return damaged_; }

private:
    bool Has() const { return pos_ <= line_.size(); }
    QStringView Take() {
        qsizetype end = line_.indexOf(kComma, pos_);
        if (end < 0) end = line_.size();
        const QStringView field = QStringView(line_).sliced(pos_, end - pos_);
        pos_ = end + 1;
        return field;
    }
    QStringView Stored(QStringView value) {
        if (value.contains(QChar::ReplacementCharacter)) damaged_ = true;
        return value;
    }
    const QString& line_;
    QString& lastName_;
    qsizetype pos_ = 0;  // where the next field starts; past the end when none is left
    bool damaged_ = false;
};

bool ReadTextLine(FieldCursor& c, LabelText& t) {
    for (QString& item : t.ItemText) {
        if (!c.Text(item)) return false;
    }
    return true;
}

template <typename T, typename Take>
bool TakeRun(std::array<T, kItemMax>& values, Take take) {
    for (T& v : values) {
        if (!take(v)) return false;
    }
    return true;
}

// One value of a field; false, with the value as it was, when the field is missing, does not
// convert, or holds a value the field does not take.
template <typename F>
bool TakeValue(FieldCursor& c, const F& field, typename F::Value& out) {
    typename F::Value v = out;  // a name read equal to the one it replaces shares it
    bool taken = false;
    if constexpr (F::kind == ItemFieldKind::Name)
        taken = c.Name(v);
    else if constexpr (F::kind == ItemFieldKind::Real)
        taken = c.Real(v);
    else
        taken = c.Integer(v);
    if (!taken || !field.accepts(v)) return false;
    out = std::move(v);
    return true;
}

// The ten values of a field of a label.
template <typename F>
bool TakeField(FieldCursor& c, const F& field, LabelSetting& s) {
    return TakeRun(s.*field.member, [&](typename F::Value& v) { return TakeValue(c, field, v); });
}

// A settings line: the ten values of each field the version keeps there.
bool ReadSettings(FieldCursor& c, LabelSetting& s, int version) {
    bool ok = true;
    ForEachItemField([&](const auto& f) {
        if (ok && Holds(f, ItemFieldPlace::SettingsLine, version)) ok = TakeField(c, f, s);
    });
    return ok;
}

bool ReadDocumentFields(FieldCursor& c, App& app) {
    return c.Integer(app.CuttingLine) && c.Integer(app.CuttingLineType) &&
           c.Integer(app.RuledLine) && c.Integer(app.RuledLineLen) && c.Name(app.LabelStyle) &&
           c.Integer(app.PosCorrectX) && c.Integer(app.PosCorrectY);
}

// A line of a field on lines of its own: `at` counts those lines from the first.
bool ReadOwnLine(FieldCursor& c, App& app, int version, int at) {
    const int which = at / kLabelMax;
    LabelSetting& s = app.LabelSettings[at % kLabelMax];
    int seen = 0;
    bool ok = false;
    ForEachItemField([&](const auto& f) {
        if (Holds(f, ItemFieldPlace::OwnLines, version) && seen++ == which) ok = TakeField(c, f, s);
    });
    return ok;
}

bool ReadFields(App& app, int version, int number, FieldCursor& c) {
    if (number < kFirstSettingsLine)
        return ReadTextLine(c, app.LabelTexts[number - kFirstTextLine]);
    if (version == 1) {
        LabelSetting& first = app.LabelSettings[0];
        if (!ReadSettings(c, first, version) || !ReadDocumentFields(c, app)) return false;
        for (int k = 1; k < kLabelMax; ++k) app.LabelSettings[k] = first;
        return true;
    }
    if (number < kDocumentLine)
        return ReadSettings(c, app.LabelSettings[number - kFirstSettingsLine], version);
    if (number == kDocumentLine) return ReadDocumentFields(c, app);
    return ReadOwnLine(c, app, version, number - kFirstOwnLine);
}

// Reads line number `number` (1-based, after the header) of a file of the given version; false
// when the line is damaged.
bool ReadLine(App& app, int version, int number, const QString& line, QString& lastName) {
    FieldCursor c(line, lastName);
    return ReadFields(app, version, number, c) && !c.Damaged();
}

// Reads one named entry; false when it is damaged (no name, a field's entry for no label or with
// values it cannot take, a known entry it cannot hold, bytes that are no text, or one entry of an
// unknown name too many). A damaged entry of an unknown name is not kept.
bool ReadEntry(App& app, int version, const QString& line, QString& lastName) {
    const QStringView name = EntryName(line);
    if (name.isEmpty()) return false;
    bool matched = false, ok = false;
    ForEachItemField([&](const auto& f) {
        if (matched || !Holds(f, ItemFieldPlace::NamedEntries, version)) return;
        const QString prefix = QString::fromUtf16(f.name) + u'(';
        if (!name.startsWith(prefix) || !name.endsWith(u')')) return;
        matched = true;
        const std::optional<int> k =
            ParseInteger<int>(name.sliced(prefix.size(), name.size() - prefix.size() - 1));
        if (!k || *k < 0 || *k >= kLabelMax) return;
        const QString values = line.mid(name.size() + 1);
        FieldCursor c(values, lastName);
        ok = TakeField(c, f, app.LabelSettings[*k]) && !c.Damaged();
    });
    if (matched) return ok;
    if (line.contains(QChar::ReplacementCharacter)) return false;
    if (!ReadDesignEntryLine(app.Design, line)) return false;
    if (app.Design.OtherEntries.size() > size_t(kMaxOtherEntries)) {
        app.Design.OtherEntries.pop_back();
        return false;
    }
    return true;
}

// Reads a label file. Nothing is stored before every line the file's version
// has was read: a file that is refused, or whose reading fails (`failed`), changes nothing.
LabelFileRead ReadLabelFile(App& app, LineReader& reader, bool& failed) {
    LabelFileRead result;
    const QByteArray header = reader.Next().value_or(LineReader::Line()).bytes;
    for (int version = 1; version <= int(Headers().size()); ++version)
        if (header == Headers()[version - 1].toLatin1()) result.version = version;
    if (result.version == 0) {
        failed = reader.Failed();
        result.error.kind = LabelFileError::Kind::NotALabelFile;
        return result;
    }
    const int last = LineCount(result.version);
    std::vector<std::optional<LineReader::Line>> lines;
    lines.reserve(last);
    for (int number = kFirstTextLine; number <= last; ++number) lines.push_back(reader.Next());
    // The named entries run to the end of the file.
    std::vector<LineReader::Line> entries;
    bool entriesCut = false;
    if (result.version >= kNamedEntriesVersion && lines.back()) {
        while (std::optional<LineReader::Line> line = reader.Next()) {
            if (entries.size() == size_t(kMaxEntryLines)) {
                entriesCut = true;
                break;
            }
            entries.push_back(std::move(*line));
        }
    }
    failed = reader.Failed();
    if (failed) return {};
    // The fields on lines of their own are zero (every item 横) unless those lines of the file
    // say otherwise.
    for (LabelSetting& s : app.LabelSettings) {
        ForEachItemField([&s](const auto& f) {
            if (f.place != ItemFieldPlace::SettingsLine) (s.*f.member).fill({});
        });
    }
    // So are the design's roles, honorific and the other named entries.
    app.Design = DesignSettings{};
    QString text;  // one string for every line
    QString lastName;
    for (int number = kFirstTextLine; number <= last; ++number) {
        const std::optional<LineReader::Line>& line = lines[number - kFirstTextLine];
        // A missing line is read as an empty one.
        if (line)
            DecodeCp932(line->bytes, text);
        else
            text.resize(0);
        const bool read = ReadLine(app, result.version, number, text, lastName);
        if (!read || !line || line->damaged) result.damagedLines.push_back(number);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const int number = last + 1 + int(i);
        // A blank line (an editor's last line end) holds no entry.
        if (entries[i].bytes.isEmpty() && !entries[i].damaged) continue;
        DecodeCp932(entries[i].bytes, text);
        if (!ReadEntry(app, result.version, text, lastName) || entries[i].damaged)
            result.damagedLines.push_back(number);
    }
    if (entriesCut) result.damagedLines.push_back(last + 1 + kMaxEntryLines);
    return result;
}

}  // namespace

QString LabelFileErrorText(const LabelFileError& error) {
    using Kind = LabelFileError::Kind;
    switch (error.kind) {
        case Kind::None:
            return {};
        case Kind::CannotOpen:
        case Kind::CannotWrite:
            return QDir::toNativeSeparators(error.path) + QStringLiteral("\n\n") + error.systemText;
        case Kind::NotALabelFile:
            return QStringLiteral(
                       "選択したファイルを読むことができません."
                       "\n\n古いバージョンのファイルか、または ") +
                   kAppName + QStringLiteral(" のファイルではありません.");
        case Kind::Unencodable: {
            QString where;
            switch (error.field) {
                case Field::ItemText:
                    where = QStringLiteral("ラベル %1 の%2")
                                .arg(error.label + 1)
                                .arg(ItemName(error.item));
                    break;
                case Field::FontName:
                    where = QStringLiteral("ラベル %1 の%2 のフォント名")
                                .arg(error.label + 1)
                                .arg(ItemName(error.item));
                    break;
                case Field::LabelStyle:
                    where = QStringLiteral("用紙の種類");
                    break;
            }
            return where + QStringLiteral(" に、ファイルに保存できない文字「") + error.character +
                   QStringLiteral(
                       "」があります.\n\n別の文字に置き換えてから保存してください. "
                       "ファイルには何も書き込んでいません.");
        }
    }
    return {};
}

QString DamagedLinesText(const std::vector<int>& lines) {
    QStringList runs;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        runs << (j == i ? QString::number(lines[i])
                        : QStringLiteral("%1-%2").arg(lines[i]).arg(lines[j]));
        i = j + 1;
    }
    return QStringLiteral(
               "ファイルの一部が欠けているか、壊れています (行 %1).\n\n"
               "読み込めなかった値は、開く前の内容のままです. "
               "内容を確かめてから保存してください.")
        .arg(runs.join(QStringLiteral(", ")));
}

LabelFileBytes WriteLabelFile(const App& app) {
    LabelFileBytes out;
    const QString text = DocumentText(app);
    std::optional<QByteArray> bytes = EncodeCp932(text);
    out.error = FindUnwritable(app, bytes.has_value());
    if (out.error) return out;
    if (!bytes) {
        // Every field passed the check above; only the codec itself can fail here.
        out.error.kind = LabelFileError::Kind::Unencodable;
        out.error.field = Field::LabelStyle;
        out.error.character = FirstNonCp932Char(text);
        return out;
    }
    out.bytes = std::move(*bytes);
    return out;
}

LabelFileRead ReadLabelFile(App& app, const QByteArray& bytes) {
    LineReader reader(bytes);
    bool failed = false;
    return ReadLabelFile(app, reader, failed);
}

LabelFileError WriteLabelFileTo(const App& app, const QString& path) {
    LabelFileBytes content = WriteLabelFile(app);
    if (content.error) return content.error;
    LabelFileError e;
    e.path = path;
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows at the write itself: a buffered
    // save file can lose that error when it flushes on commit and replace the old file with a
    // cut one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        e.kind = LabelFileError::Kind::CannotOpen;
        e.systemText = file.errorString();
        return e;
    }
    qint64 written = 0;
    while (written < content.bytes.size()) {
        const qint64 n =
            file.write(content.bytes.constData() + written, content.bytes.size() - written);
        if (n <= 0) {
            e.kind = LabelFileError::Kind::CannotWrite;
            e.systemText = file.errorString();
            file.cancelWriting();
            return e;
        }
        written += n;
    }
    if (!file.commit()) {
        e.kind = LabelFileError::Kind::CannotWrite;
        e.systemText = file.errorString();
    }
    return e;
}

LabelFileRead ReadLabelFileFrom(App& app, const QString& path) {
    LabelFileRead r;
    r.error.kind = LabelFileError::Kind::CannotOpen;
    r.error.path = path;
    QFile file(path);
    r.error.systemText = OpenRegularFile(file);
    if (!r.error.systemText.isEmpty()) return r;
    LineReader reader(file);
    bool failed = false;
    LabelFileRead read = ReadLabelFile(app, reader, failed);
    if (failed) {
        r.error.systemText = file.errorString();
        return r;
    }
    return read;
}

}  // namespace yorimaru
