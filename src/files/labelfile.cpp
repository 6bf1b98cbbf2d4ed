#include "files/labelfile.h"

#include "document/itemfields.h"
#include "document/textforms.h"
#include "platform/busypointer.h"
#include "platform/cp932.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace yorimaru {

namespace {

using Field = LabelFileError::Field;

constexpr int kV2Lines = 62;
constexpr int kV1Lines = 32;
constexpr int kFirstTextLine = 2;
constexpr int kFirstSettingsLineV2 = 32;
constexpr int kDocumentLineV2 = 62;
// A label file is a few dozen kilobytes; anything past this is beyond the last line anyway.
constexpr qint64 kMaxReadBytes = 16 * 1024 * 1024;

const QString kCrLf = QStringLiteral("\r\n");
const QLatin1Char kComma(',');

// --- writing

// The first character of text that the file cannot keep: one without a CP932 form, or a comma or
// line break, which would move every later field. Empty when the whole text can be written.
QString FirstUnwritableChar(const QString& text) {
    const bool separators = text.contains(kComma) || text.contains(QLatin1Char('\r')) ||
                            text.contains(QLatin1Char('\n'));
    if (!separators && EncodeCp932(text)) return {};
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, n);
        if (ch == kComma || ch == QLatin1String("\r") || ch == QLatin1String("\n") ||
            !EncodeCp932(ch))
            return ch;
        i += n;
    }
    return {};
}

LabelFileError FindUnwritable(const App& app) {
    LabelFileError e;
    auto check = [&e](const QString& text, Field field, int label, int item) {
        const QString ch = FirstUnwritableChar(TrimBlanks(text));
        if (ch.isEmpty()) return false;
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

QString Real(float v) { return FormatReal(double(v), true); }

template <typename T, typename Form>
void AppendRun(QString& line, const std::array<T, kItemMax>& values, Form form) {
    for (const T& v : values) {
        line += form(v);
        line += kComma;
    }
}

QString SettingsLine(const LabelSetting& s) {
    QString line;
    ForEachItemField([&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        if constexpr (F::kind == ItemFieldKind::Name)
            AppendRun(line, s.*field.member, [](const QString& v) { return TrimBlanks(v); });
        else if constexpr (F::kind == ItemFieldKind::Real)
            AppendRun(line, s.*field.member, Real);
        else
            AppendRun(line, s.*field.member, [](auto v) { return QString::number(v); });
    });
    return line;
}

QString DocumentText(const App& app) {
    QString out = kLabelFileHeaderV2 + kCrLf;
    for (const LabelText& t : app.LabelTexts) {
        QStringList items;
        for (const QString& item : t.ItemText) items << TrimBlanks(item);
        out += items.join(kComma) + kCrLf;
    }
    for (const LabelSetting& s : app.LabelSettings) out += SettingsLine(s) + kCrLf;
    const QStringList doc{QString::number(app.CuttingLine), QString::number(app.CuttingLineType),
                          QString::number(app.RuledLine),   QString::number(app.RuledLineLen),
                          TrimBlanks(app.LabelStyle),       QString::number(app.PosCorrectX),
                          QString::number(app.PosCorrectY)};
    out += doc.join(kComma) + kCrLf;
    return out;
}

// --- reading

// The lines of a file, split at CR LF, a lone LF or a lone CR. CP932 trail bytes never take
// these values, so the bytes can be split before they are decoded.
class LineReader {
public:
    explicit LineReader(const QByteArray& bytes) : bytes_(bytes) {}
    // The next line, decoded; nothing at the end of the file.
    std::optional<QString> Next() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        qsizetype end = pos_;
        while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
        const QString line = DecodeCp932(QByteArrayView(bytes_).sliced(pos_, end - pos_));
        pos_ = end;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        return line;
    }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// A strict decimal number: an optional sign, digits with an optional point (at least one digit),
// an optional exponent, nothing else. Blanks around it have been removed.
bool IsDecimal(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto digit = [&s](qsizetype at) {
        return s.at(at) >= QLatin1Char('0') && s.at(at) <= QLatin1Char('9');
    };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
    int digits = 0;
    while (i < n && digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
        int expDigits = 0;
        while (i < n && digit(i)) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    return i == n;
}

template <typename Number>
std::optional<Number> ParseDecimal(const QString& field) {
    QString s = TrimBlanks(field);
    if (!IsDecimal(s)) return std::nullopt;
    if (s.startsWith(QLatin1Char('+'))) s.remove(0, 1);
    const QByteArray latin = s.toLatin1();
    Number v{};
    const auto [ptr, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), v);
    if (ec != std::errc() || ptr != latin.constData() + latin.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// An integer field: a decimal number rounded to the nearest whole number, halves to even, that
// fits its field's width.
template <typename Int>
std::optional<Int> ParseInteger(const QString& field) {
    const std::optional<double> v = ParseDecimal<double>(field);
    if (!v) return std::nullopt;
    const double r = RoundHalfEven(*v);
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

// The fields of one line, taken from left to right. Each Take stores its value only when the
// field is there and converts; otherwise it returns false and the line is given up.
class FieldCursor {
public:
    explicit FieldCursor(const QString& line) : fields_(line.split(kComma)) {}

    bool Text(QString& out) {
        if (!Has()) return false;
        out =
            fields_[next_++].left(kItemTextLength).leftJustified(kItemTextLength, QLatin1Char(' '));
        return true;
    }
    bool Name(QString& out) {
        if (!Has()) return false;
        out = TrimBlanks(fields_[next_++]);
        return true;
    }
    template <typename Int>
    bool Integer(Int& out) {
        if (!Has()) return false;
        const std::optional<Int> v = ParseInteger<Int>(fields_[next_]);
        if (!v) return false;
        ++next_;
        out = *v;
        return true;
    }
    bool Real(float& out) {
        if (!Has()) return false;
        const std::optional<float> v = ParseDecimal<float>(fields_[next_]);
        if (!v) return false;
        ++next_;
        out = *v;
        return true;
    }

private:
    bool Has() const { return next_ < fields_.size(); }
    QStringList fields_;
    qsizetype next_ = 0;
};

bool ReadTextLine(const QString& line, LabelText& t) {
    FieldCursor c(line);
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

bool ReadSettings(FieldCursor& c, LabelSetting& s) {
    bool ok = true;
    ForEachItemField([&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        if (!ok) return;
        ok = TakeRun(s.*field.member, [&c](typename F::Value& v) {
            if constexpr (F::kind == ItemFieldKind::Name) return c.Name(v);
            else if constexpr (F::kind == ItemFieldKind::Real) return c.Real(v);
            else return c.Integer(v);
        });
    });
    return ok;
}

bool ReadDocumentFields(FieldCursor& c, App& app) {
    return c.Integer(app.CuttingLine) && c.Integer(app.CuttingLineType) &&
           c.Integer(app.RuledLine) && c.Integer(app.RuledLineLen) && c.Name(app.LabelStyle) &&
           c.Integer(app.PosCorrectX) && c.Integer(app.PosCorrectY);
}

// Reads line number `number` (1-based, after the header) of a file of the given version.
bool ReadLine(App& app, int version, int number, const QString& line) {
    if (number < kFirstSettingsLineV2)
        return ReadTextLine(line, app.LabelTexts[number - kFirstTextLine]);
    FieldCursor c(line);
    if (version == 1) {
        LabelSetting& first = app.LabelSettings[0];
        if (!ReadSettings(c, first) || !ReadDocumentFields(c, app)) return false;
        for (int k = 1; k < kLabelMax; ++k) app.LabelSettings[k] = first;
        return true;
    }
    if (number < kDocumentLineV2)
        return ReadSettings(c, app.LabelSettings[number - kFirstSettingsLineV2]);
    return ReadDocumentFields(c, app);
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

void ShowLabelFileError(Messages& messages, const LabelFileError& error) {
    if (!error) return;
    ShowMessage(messages, LabelFileErrorText(error), MsgButtons::Ok, MsgIcon::Critical);
}

LabelFileBytes WriteLabelFile(const App& app) {
    LabelFileBytes out;
    out.error = FindUnwritable(app);
    if (out.error) return out;
    std::optional<QByteArray> bytes = EncodeCp932(DocumentText(app));
    if (!bytes) {
        // Every field passed the check above; only the codec itself can fail here.
        out.error.kind = LabelFileError::Kind::Unencodable;
        out.error.field = Field::LabelStyle;
        out.error.character = FirstNonCp932Char(DocumentText(app));
        return out;
    }
    out.bytes = std::move(*bytes);
    return out;
}

LabelFileRead ReadLabelFile(App& app, const QByteArray& bytes) {
    LabelFileRead result;
    LineReader lines(bytes);
    const QString header = lines.Next().value_or(QString());
    if (header == kLabelFileHeaderV2) {
        result.version = 2;
    } else if (header == kLabelFileHeaderV1) {
        result.version = 1;
    } else {
        result.error.kind = LabelFileError::Kind::NotALabelFile;
        return result;
    }
    const int last = result.version == 2 ? kV2Lines : kV1Lines;
    for (int number = kFirstTextLine; number <= last; ++number) {
        const std::optional<QString> line = lines.Next();
        // A missing line is read as an empty one.
        if (!ReadLine(app, result.version, number, line.value_or(QString())) || !line)
            result.damagedLines.push_back(number);
    }
    return result;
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LabelFileRead r;
        r.error.kind = LabelFileError::Kind::CannotOpen;
        r.error.path = path;
        r.error.systemText = file.errorString();
        return r;
    }
    const QByteArray bytes = file.read(kMaxReadBytes);
    if (file.error() != QFileDevice::NoError) {
        LabelFileRead r;
        r.error.kind = LabelFileError::Kind::CannotOpen;
        r.error.path = path;
        r.error.systemText = file.errorString();
        return r;
    }
    return ReadLabelFile(app, bytes);
}

bool WriteLabelFile(const App& app, const QString& path, Messages& messages, BusyPointer& busy) {
    LabelFileError e;
    {
        BusyScope scope(busy);
        e = WriteLabelFileTo(app, path);
    }
    ShowLabelFileError(messages, e);
    return !e;
}

bool ReadLabelFile(App& app, const QString& path, Messages& messages, BusyPointer& busy) {
    LabelFileRead r;
    {
        BusyScope scope(busy);
        r = ReadLabelFileFrom(app, path);
    }
    ShowLabelFileError(messages, r.error);
    return r.ok();
}

}  // namespace yorimaru
