#include "settings/iniimport.h"

#include "document/itemfields.h"
#include "document/textforms.h"
#include "platform/busypointer.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <array>
#include <optional>

namespace yorimaru {

namespace {

const QString kFoundText = QStringLiteral("ウインドウズのフォルダに ") + kAppName +
                           QStringLiteral(" の古いバージョン(16Bit版)の") +
                           QStringLiteral("環境ファイルが見つかりました.") +
                           QStringLiteral("\n\n") +
                           QStringLiteral("この環境ファイルの情報を引き継ぎますか？");
const QString kImportedText = QStringLiteral("環境ファイルの情報を引き継ぎました.");
const QString kNotImportedText =
    QStringLiteral("環境ファイルの情報を引き継ぐことができませんでした.");
const QString kNewText = QStringLiteral("新規に作成しました.");

const QString kVersionKey = QStringLiteral("AboutAppVersion");

// A file that cannot be opened or read: the system's own words for it.
void ShowFileError(Messages& messages, const QString& description) {
    ShowMessage(messages, description, MsgButtons::Ok, MsgIcon::Critical);
}

// Calls `line` with each line of `in`, decoded from CP932, without its line end. A line ends at
// CR LF, at a lone CR or at a lone LF; the last line may have no end. Lines longer than
// kMaxIniLineBytes are passed over whole. Stops early when `line` returns false.
// Returns false when reading failed.
template <typename F>
bool ForEachLine(QIODevice& in, F&& line) {
    QByteArray current;
    bool overlong = false;
    bool afterCr = false;  // the last byte was a CR, so an LF right after it ends nothing
    char buf[16 * 1024];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) break;
        const char* p = buf;
        const char* const end = buf + n;
        while (p < end) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char* stop = p;
            while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
            if (!overlong) {
                if (current.size() + (stop - p) > kMaxIniLineBytes) {
                    overlong = true;
                    current.clear();
                } else {
                    current.append(p, stop - p);
                }
            }
            if (stop == end) break;  // the line goes on in the next block
            afterCr = *stop == '\r';
            p = stop + 1;
            const bool wanted = !overlong;
            overlong = false;
            if (wanted && !line(DecodeCp932(current))) return true;
            current.resize(0);
        }
    }
    if (!overlong && !current.isEmpty()) line(DecodeCp932(current));
    return true;
}

// The key of a line (the text before its first "=") and its value (the text after it),
// both unaltered; nothing for a line without "=".
struct KeyValue {
    QStringView key;
    QStringView value;
};
std::optional<KeyValue> SplitLine(QStringView line) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    return KeyValue{line.left(eq), line.mid(eq + 1)};
}

// Recognition; nothing when reading failed before the answer was found.
std::optional<bool> Recognise(QIODevice& in) {
    bool old = false;
    const bool read = ForEachLine(in, [&](const QString& line) {
        const auto kv = SplitLine(line);
        if (!kv || kv->key != kVersionKey) return true;
        old = kv->value == u"Ver 1.01" || kv->value == u"Ver 1.02";
        return false;
    });
    if (!read) return std::nullopt;
    return old;
}

// The fields of a list value, one by one: each is the text before the next comma, with one comma
// appended to the value first. "a,b" has the fields "a" and "b"; an empty value has one empty
// field.
class Fields {
public:
    explicit Fields(QStringView value) : rest_(value) {}
    std::optional<QString> Next() {
        if (done_) return std::nullopt;
        const qsizetype comma = rest_.indexOf(u',');
        if (comma < 0) {
            done_ = true;
            return TrimBlanks(rest_.toString());
        }
        const QStringView field = rest_.left(comma);
        rest_ = rest_.mid(comma + 1);
        return TrimBlanks(field.toString());
    }

private:
    QStringView rest_;
    bool done_ = false;
};

// "MainPos", "TextEditPos" and "PosCorrect": each field is stored as soon as it is taken, so a line
// that is short, or whose number does not fit, leaves the fields before it stored.
template <typename T, typename Read>
void ApplyFields(QStringView value, std::initializer_list<T*> targets, Read read) {
    Fields fields(value);
    for (T* target : targets) {
        const std::optional<QString> field = fields.Next();
        if (!field) return;
        const std::optional<T> v = read(*field);
        if (!v) return;
        *target = *v;
    }
}

// One of the item lists: its ten values go to the same item of every label, and only when
// all ten were there and fit.
template <typename T, typename Read>
void ApplyItemList(App& app, QStringView value, std::array<T, kItemMax> LabelSetting::*field,
                   Read read) {
    Fields fields(value);
    std::array<T, kItemMax> taken{};
    for (T& slot : taken) {
        const std::optional<QString> f = fields.Next();
        if (!f) return;
        const std::optional<T> v = read(*f);
        if (!v) return;
        slot = *v;
    }
    for (LabelSetting& s : app.LabelSettings) s.*field = taken;
}

void ApplyInt16(int16_t& target, QStringView value) {
    if (const auto v = LenientInt16(value.toString())) target = *v;
}

using Apply = void (*)(App&, QStringView value);
struct KeyRule {
    const char16_t* key;
    Apply apply;
};

// The keys of the older release that are taken over besides its item fields ("SetItem" and the
// others, the fields of ItemFieldKey::Original). Every other key ("PrintViewPos",
// "PrintViewWindowState", "MnuToolBer", "AboutAppVersion" itself, ...) is ignored.
const std::array<KeyRule, 10>& Rules() {
    static const std::array<KeyRule, 10> rules{{
        {u"MainPos",
         [](App& a, QStringView v) {
             ApplyFields(v, {&a.MainPosLeft, &a.MainPosTop, &a.MainPosHeight, &a.MainPosWidth},
                         LenientFloat);
         }},
        {u"TextEditPos",
         [](App& a, QStringView v) {
             ApplyFields(v, {&a.TextEditPosLeft, &a.TextEditPosTop}, LenientFloat);
         }},
        {u"MainWindowState", [](App& a, QStringView v) { ApplyInt16(a.MainWindowState, v); }},
        {u"MainViewZoomType", [](App& a, QStringView v) { ApplyInt16(a.MainViewZoomType, v); }},
        {u"SetLabelStyle", [](App& a, QStringView v) { a.LabelStyle = v.toString(); }},
        {u"SetCuttingLine", [](App& a, QStringView v) { ApplyInt16(a.CuttingLine, v); }},
        {u"SetCuttingLineType", [](App& a, QStringView v) { ApplyInt16(a.CuttingLineType, v); }},
        {u"SetRuledLine", [](App& a, QStringView v) { ApplyInt16(a.RuledLine, v); }},
        {u"SetRuledLineLen", [](App& a, QStringView v) { ApplyInt16(a.RuledLineLen, v); }},
        {u"PosCorrect",
         [](App& a, QStringView v) {
             ApplyFields(v, {&a.PosCorrectX, &a.PosCorrectY}, LenientInt16);
         }},
    }};
    return rules;
}

// The whole file into a copy of the application values, so that a file that fails half-way
// changes nothing.
bool TakeOver(App& app, Messages& messages, QIODevice& in) {
    App imported = app;
    if (!ReadIniInto(imported, in)) {
        ShowFileError(messages, in.errorString());
        return false;
    }
    app = std::move(imported);
    return true;
}

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z') x = char16_t(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z') y = char16_t(y - u'a' + u'A');
        if (x != y) return false;
    }
    return true;
}

QString JoinPath(const QString& directory, const QString& name, QChar separator) {
    const bool ends = directory.endsWith(separator) ||
                      (separator == QLatin1Char('\\') && directory.endsWith(QLatin1Char('/')));
    return ends ? directory + name : directory + separator + name;
}

}  // namespace

QString IniFilePath(const QString& windowsDirectory, QChar separator) {
    return JoinPath(windowsDirectory, kIniFileName, separator);
}

QString FindIniFile(const QString& windowsDirectory) {
    const QString exact = IniFilePath(windowsDirectory);
    if (QFileInfo(exact).isFile()) return exact;
    const QDir dir(windowsDirectory);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!EqualsIgnoringAsciiCase(name, kIniFileName)) continue;
        const QString path = JoinPath(windowsDirectory, name, QDir::separator());
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

bool OfferIniImport(App& app, SettingsStore& store, Messages& messages, BusyPointer& busy,
                    const QString& windowsDirectory) {
    BusyScope scope(busy);
    if (TrimBlanks(windowsDirectory).isEmpty()) return true;  // asked again at the next start
    const QString path = FindIniFile(windowsDirectory);
    if (!path.isEmpty() && IsOldIniFile(path, messages, busy)) {
        switch (ShowMessage(messages, kFoundText, MsgButtons::YesNoCancel, MsgIcon::Question, 0)) {
            case MsgAnswer::Yes:
                ShowMessage(messages,
                            ImportIniFile(app, store, messages, busy, path) ? kImportedText
                                                                            : kNotImportedText,
                            MsgButtons::Ok, MsgIcon::Exclamation);
                break;
            case MsgAnswer::No:
                ShowMessage(messages, kNewText, MsgButtons::Ok, MsgIcon::Exclamation);
                break;
            default:
                return false;
        }
    }
    app.MainIniSetup = 0;  // reaches the store when the main window closes
    return true;
}

bool IsOldIniFile(const QString& path, Messages& messages, BusyPointer& busy) {
    QFile file(path);
    if (const QString error = OpenRegularFile(file); !error.isEmpty()) {
        ShowFileError(messages, error);
        return false;
    }
    BusyScope scope(busy);
    const std::optional<bool> old = Recognise(file);
    if (!old) ShowFileError(messages, file.errorString());
    return old.value_or(false);
}

bool IsOldIniFile(QIODevice& in) { return Recognise(in).value_or(false); }

bool ImportIniFile(App& app, SettingsStore& store, Messages& messages, BusyPointer& busy,
                   const QString& path) {
    QFile file(path);
    if (const QString error = OpenRegularFile(file); !error.isEmpty()) {
        ShowFileError(messages, error);
        return false;
    }
    BusyScope scope(busy);
    if (!TakeOver(app, messages, file)) return false;
    file.close();
    SaveAllSettings(app, store);
    return true;
}

bool ImportIniData(App& app, SettingsStore& store, Messages& messages, BusyPointer& busy,
                   QIODevice& in) {
    BusyScope scope(busy);
    if (!TakeOver(app, messages, in)) return false;
    SaveAllSettings(app, store);
    return true;
}

bool ReadIniInto(App& app, QIODevice& in) {
    return ForEachLine(in, [&](const QString& line) {
        ApplyIniLine(app, line);
        return true;
    });
}

void ApplyIniLine(App& app, QStringView line) {
    const auto kv = SplitLine(line);
    if (!kv) return;
    // The item fields of the older release: one list for every label.
    bool applied = false;
    ForEachItemField([&](const auto& f) {
        if (applied || f.key != ItemFieldKey::Original || kv->key != QStringView(f.storeKey))
            return;
        ApplyItemList(app, kv->value, f.member,
                      [&f](const QString& t) { return LenientFieldValue(f, t); });
        applied = true;
    });
    if (applied) return;
    for (const KeyRule& rule : Rules()) {
        if (kv->key == QStringView(rule.key)) {
            rule.apply(app, kv->value);
            return;
        }
    }
}

}  // namespace yorimaru
