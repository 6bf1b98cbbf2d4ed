#include "files/designentries.h"

#include <QRegularExpression>

#include <optional>

namespace yorimaru {

namespace {

const QString kItemRole = QStringLiteral("ItemRole");
const QString kNameHonorific = QStringLiteral("NameHonorific");
const QString kListColumns = QStringLiteral("ListColumns");

// A whole number written as the label file writes numbers: digits only, no sign, no blanks.
std::optional<int> StrictNumber(const QString& s) {
    if (s.isEmpty() || s.size() > 4) return std::nullopt;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return std::nullopt;
    return s.toInt();
}

// A list column value: 0, a column number, or numbers joined with "+".
bool IsColumnValue(const QString& s) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,5}(\\+[0-9]{1,5}){0,9}$"));
    return form.match(s).hasMatch();
}

}  // namespace

QStringList DesignEntryLines(const DesignSettings& design) {
    QStringList lines;
    const DesignSettings defaults;
    if (design.Roles != defaults.Roles) {
        QStringList codes;
        for (ItemRole r : design.Roles) codes << QString::number(int(r));
        lines << EntryLine(kItemRole, codes);
    }
    if (design.NameHonorific != defaults.NameHonorific)
        lines << EntryLine(kNameHonorific, {QString::number(int(design.NameHonorific))});
    if (!design.ListColumns.isEmpty())
        lines << EntryLine(kListColumns, design.ListColumns.split(u','));
    return lines;
}

QStringList OtherEntryLines(const DesignSettings& design) {
    QStringList lines;
    for (const NamedEntry& e : design.OtherEntries) lines << EntryLine(e.name, e.values);
    return lines;
}

QString EntryLine(const QString& name, const QStringList& values) {
    QString line = name + u',';
    for (const QString& v : values) line += v + u',';
    return line;
}

QStringView EntryName(QStringView line) {
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QStringView() : line.first(comma);
}

bool ReadDesignEntryLine(DesignSettings& design, QStringView line) {
    QStringList fields = line.toString().split(u',');
    // Every field is followed by a comma: the last piece is what follows the last comma.
    if (fields.size() < 2 || !fields.back().isEmpty()) return false;
    fields.removeLast();
    const QString name = fields.takeFirst();
    if (name.isEmpty()) return false;
    if (name == kItemRole) {
        if (fields.size() != kItemMax) return false;
        std::array<ItemRole, kItemMax> roles{};
        for (int i = 0; i < kItemMax; ++i) {
            const auto n = StrictNumber(fields.at(i));
            const auto role = n ? ItemRoleFromCode(*n) : std::nullopt;
            if (!role) return false;
            roles[size_t(i)] = *role;
        }
        design.Roles = roles;
        return true;
    }
    if (name == kNameHonorific) {
        const auto n = fields.size() == 1 ? StrictNumber(fields.at(0)) : std::nullopt;
        const auto h = n ? HonorificFromCode(*n) : std::nullopt;
        if (!h) return false;
        design.NameHonorific = *h;
        return true;
    }
    if (name == kListColumns) {
        if (fields.isEmpty() || fields.size() > kItemMax) return false;
        for (const QString& f : fields)
            if (!IsColumnValue(f)) return false;
        design.ListColumns = fields.join(u',');
        return true;
    }
    for (NamedEntry& e : design.OtherEntries)
        if (e.name == name) {
            e.values = fields;
            return true;
        }
    design.OtherEntries.push_back({name, fields});
    return true;
}

}  // namespace yorimaru
