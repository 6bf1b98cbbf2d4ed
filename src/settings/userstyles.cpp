/*
 * Reads the user's sheet styles from text, writes them back, and keeps the session's list of them
 * in step with the sheet-style table. Loading passes the file's bytes to ParseUserStyles, which
 * gathers lines into entries and has StyleOf judge each one. A bad entry becomes a line of
 * `damaged` text and does not stop the read. The list behind Users() is filled only by
 * LoadUserStylesReporting and ReplaceUserStyles, with styles that AddSheetStyle accepted, while
 * AddUserStyles fills the table alone. ReplaceUserStyles depends on that list to know which table
 * rows it may remove.
 */
#include "settings/userstyles.h"

#include "platform/messages.h"
#include "platform/regularfile.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>

namespace yorimaru {

namespace {

// A damaged file must cost no more than a sound one: styles files are a few kilobytes.
constexpr qint64 kMaxStylesBytes = 1024 * 1024;

// Built on the first call. UserStyles() hands out the same object as const, so a caller holding
// that reference sees later changes.
std::vector<SheetStyle>& Users() {
    static std::vector<SheetStyle> users;
    return users;
}

// Takes exactly `count` whole numbers from 0 to 1000000, blanks around each allowed. With a count
// of 3, "3, 7,21" gives 3, 7 and 21, while "3,7" fails on the count and "3,7," on its empty last
// part.
std::optional<std::vector<int>> Numbers(const QString& value, int count) {
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != count) return std::nullopt;
    std::vector<int> out;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        if (!ok || n < 0 || n > 1000000) return std::nullopt;
        out.push_back(n);
    }
    return out;
}

// The raw text of one section, not judged yet. A key given twice keeps its later value.
struct Entry {
    int place = 0;  // 1-based among the sections
    QString name;
    std::map<QString, QString> values;
};

QString Label(const Entry& e) {
    return e.name.isEmpty() ? QStringLiteral("%1 番目の用紙").arg(e.place) : e.name;
}

// The style of an entry, or the reason it is none.
std::optional<SheetStyle> StyleOf(const Entry& e, QString* why) {
    SheetStyle s{};
    s.name = e.name;
    if (s.name.isEmpty()) {
        *why = QStringLiteral("名前がありません。");
        return std::nullopt;
    }
    // One line of the file: its key, how many numbers it must hold and where they go, in the
    // file's order. `count` must equal the size of `into`, because the copying loop indexes `into`
    // by it.
    struct Field {
        const char* key;
        int count;
        std::vector<int*> into;
    };
    // The table below writes through int pointers, so the flag is read into an int first and
    // turned into s.preCut after its range check.
    int precut = 0;
    const Field fields[] = {
        {"paper", 2, {&s.paperWidth, &s.paperHeight}},
        {"label", 2, {&s.labelWidth, &s.labelHeight}},
        {"grid", 3, {&s.columns, &s.rows, &s.labelCount}},
        {"origin", 2, {&s.originX, &s.originY}},
        {"pitch", 2, {&s.columnPitch, &s.rowPitch}},
        {"radius", 1, {&s.cornerRadius}},
        {"precut", 1, {&precut}},
    };
    for (const Field& f : fields) {
        const auto it = e.values.find(QString::fromLatin1(f.key));
        // A missing key and an unreadable value both end up as no numbers, so they share one
        // message. The first such field ends the entry.
        const auto numbers = it == e.values.end() ? std::nullopt : Numbers(it->second, f.count);
        if (!numbers) {
            *why = QStringLiteral("%1 の値がありません。または数値ではありません。")
                       .arg(QString::fromLatin1(f.key));
            return std::nullopt;
        }
        for (int i = 0; i < f.count; ++i) *f.into[size_t(i)] = (*numbers)[size_t(i)];
    }
    // Numbers has already refused negative values, so only the upper end is left to check.
    if (precut > 1) {
        *why = QStringLiteral("precut は 0 か 1 です。");
        return std::nullopt;
    }
    s.preCut = precut == 1;
    // Runs once every field is filled, as it judges the style as a whole. An empty text means that
    // it found no problem.
    if (const QString problem = SheetStyleProblem(s); !problem.isEmpty()) {
        *why = problem;
        return std::nullopt;
    }
    return s;
}

}  // namespace

UserStylesRead ParseUserStyles(const QByteArray& bytes) {
    UserStylesRead out;
    std::vector<Entry> entries;
    bool outside = false;  // lines before the first section, or of a section of another kind
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left here would belong to the first line, and a "[style]" on that line
    // would not be recognised.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Values are kept untrimmed, so the carriage return of a Windows line end would otherwise
        // become part of a name.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            // A heading of another kind switches reading off until the next "[style]", so its keys
            // cannot spill into the entry before it.
            outside = t != QLatin1String("[style]");
            // The size is taken before the entry is added, so the first section gets place 1.
            // Headings of other kinds are not counted.
            if (!outside) entries.push_back(Entry{int(entries.size()) + 1, {}, {}});
            continue;
        }
        if (outside || entries.empty()) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        // Split at the first '=' only, so a name may contain that sign. Blanks in a name are kept;
        // those around numbers are dropped later in Numbers.
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("name"))
            entries.back().name = value;
        else
            entries.back().values[key] = value;
    }
    for (const Entry& e : entries) {
        QString why;
        if (const auto s = StyleOf(e, &why)) {
            // Compared with the accepted styles only: the first sound entry of a name wins, and a
            // damaged one before it does not block it.
            const bool twice = std::any_of(out.styles.begin(), out.styles.end(),
                                           [&](const SheetStyle& o) { return o.name == s->name; });
            if (twice)
                out.damaged << Label(e) + QStringLiteral(": 同じ名前の用紙が前にあります。");
            else
                out.styles.push_back(*s);
        } else {
            out.damaged << Label(e) + QStringLiteral(": ") + why;
        }
    }
    return out;
}

// The keys and the order of numbers must match the field table in StyleOf, or saved styles will
// not read back.
QByteArray UserStylesText(const std::vector<SheetStyle>& styles) {
    QString t = QStringLiteral(
        "# Yorimaru for Win: the user's sheet styles. Lengths in twips (56.7 a millimetre).\n");
    for (const SheetStyle& s : styles) {
        t += QStringLiteral("\n[style]\nname=%1\n").arg(s.name);
        t += QStringLiteral("paper=%1,%2\n").arg(s.paperWidth).arg(s.paperHeight);
        t += QStringLiteral("label=%1,%2\n").arg(s.labelWidth).arg(s.labelHeight);
        t += QStringLiteral("grid=%1,%2,%3\n").arg(s.columns).arg(s.rows).arg(s.labelCount);
        t += QStringLiteral("origin=%1,%2\n").arg(s.originX).arg(s.originY);
        t += QStringLiteral("pitch=%1,%2\n").arg(s.columnPitch).arg(s.rowPitch);
        t += QStringLiteral("radius=%1\n").arg(s.cornerRadius);
        t += QStringLiteral("precut=%1\n").arg(s.preCut ? 1 : 0);
    }
    return t.toUtf8();
}

QString UserStylesPath(const QString& application) {
    const QFileInfo ini(QSettingsStore::FilePath(application));
    return ini.absolutePath() + QLatin1Char('/') + application + QStringLiteral(" styles.txt");
}

UserStylesRead LoadUserStyles(const QString& path) {
    QFile file(path);
    // Tested before opening, so that a user without a styles file gets an empty result and no line
    // of damage.
    if (!file.exists()) return {};
    UserStylesRead failed;
    if (const QString why = OpenRegularFile(file); !why.isEmpty()) {
        failed.damaged << QFileInfo(path).fileName() + QStringLiteral(": ") + why;
        return failed;
    }
    // The cap bounds the memory used, whatever the size of the file.
    const QByteArray bytes = file.read(kMaxStylesBytes);
    return ParseUserStyles(bytes);
}

bool SaveUserStyles(const QString& path, const std::vector<SheetStyle>& styles, QString* failure) {
    // Checked before writing, so a path taken by something other than a regular file never reaches
    // WriteFileChecked.
    if (const QString notAFile = NotARegularFileText(path); !notAFile.isEmpty()) {
        *failure = path + QStringLiteral("\n\n") + notAFile;
        return false;
    }
    return WriteFileChecked(path, UserStylesText(styles), failure);
}

QStringList AddUserStyles(const UserStylesRead& read) {
    QStringList damaged = read.damaged;
    for (const SheetStyle& s : read.styles) {
        if (!AddSheetStyle(s))
            damaged << s.name + QStringLiteral(": 同じ名前の用紙がすでにあります。");
    }
    return damaged;
}

const std::vector<SheetStyle>& UserStyles() { return Users(); }

void LoadUserStylesReporting(const QString& path, Messages& messages) {
    const UserStylesRead read = LoadUserStyles(path);
    QStringList damaged = read.damaged;
    for (const SheetStyle& s : read.styles) {
        // A style refused by the table stays out of the session list. Otherwise ReplaceUserStyles
        // would later remove, by name, the row that already held that name.
        if (AddSheetStyle(s))
            Users().push_back(s);
        else
            damaged << s.name + QStringLiteral(": 同じ名前の用紙がすでにあります。");
    }
    if (damaged.isEmpty()) return;
    ShowMessage(messages,
                QStringLiteral(
                    "用紙の登録ファイルに読めない用紙がありました. 次の用紙は使われません.\n\n") +
                    damaged.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                    QDir::toNativeSeparators(path),
                MsgButtons::Ok, MsgIcon::Exclamation);
}

bool ReplaceUserStyles(const std::vector<SheetStyle>& styles, const QString& path,
                       Messages& messages) {
    QString failure;
    // Saving comes before any change to the table, so a failed write can return with the table and
    // the list untouched. An empty path skips the save.
    if (!path.isEmpty() && !SaveUserStyles(path, styles, &failure)) {
        ShowMessage(
            messages,
            QStringLiteral("用紙の登録ファイルに書き込むことができませんでした.\n\n") + failure +
                QStringLiteral("\n\n登録した用紙は保存されていません. ファイルは元のままです."),
            MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // The old rows must go before the new ones are added, or a style that keeps its name would be
    // refused as a duplicate. `styles` has to be a separate list, since the one UserStyles()
    // returns is emptied here.
    for (const SheetStyle& old : Users()) RemoveSheetStyle(old.name);
    Users().clear();
    for (const SheetStyle& s : styles) {
        if (AddSheetStyle(s)) Users().push_back(s);
    }
    return true;
}

}  // namespace yorimaru
