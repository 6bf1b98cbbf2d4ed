/*
 * Turns the settings of a design into named, comma-terminated text lines and reads such lines
 * back. Writing compares the design with a default one and emits just what differs; reading splits
 * a line at its commas, picks the branch for its name and checks the values before the design is
 * touched. An entry of an unknown name goes into OtherEntries and is written out from there. Sheet
 * geometry takes a longer path: DesignForFile attaches it to a copy of the design before writing,
 * and AddFileStyle puts what was read into the style table.
 */
#include "files/designentries.h"

#include <QRegularExpression>

#include <optional>

namespace yorimaru {

namespace {

const QString kItemRole = QStringLiteral("ItemRole");
const QString kNameHonorific = QStringLiteral("NameHonorific");
const QString kListColumns = QStringLiteral("ListColumns");
const QString kSheetStyleGeometry = QStringLiteral("SheetStyleGeometry");

// A length of the geometry entry: digits only, at most six of them.
std::optional<int> GeometryNumber(const QString& s) {
    // Six digits stop at 999999, so toInt cannot overflow.
    if (s.isEmpty() || s.size() > 6) return std::nullopt;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return std::nullopt;
    return s.toInt();
}

// The order here is the file's order and must match the indexes GeometryOf uses.
QStringList GeometryValues(const SheetStyle& g) {
    QStringList v{g.name};
    for (int n :
         {g.paperWidth, g.paperHeight, g.labelWidth, g.labelHeight, g.columns, g.rows, g.labelCount,
          g.originY, g.originX, g.columnPitch, g.rowPitch, g.cornerRadius, g.preCut ? 1 : 0})
        v << QString::number(n);
    return v;
}

// Expects the name and 13 numbers, so f.at(i + 1) lands in n[i]: paper width in n[0], pre-cut in
// n[12].
std::optional<SheetStyle> GeometryOf(const QStringList& f) {
    if (f.size() != 14 || f.at(0).trimmed().isEmpty()) return std::nullopt;
    int n[13];
    for (int i = 0; i < 13; ++i) {
        const auto v = GeometryNumber(f.at(i + 1));
        if (!v) return std::nullopt;
        n[i] = *v;
    }
    // The pre-cut field is a flag, and a value such as 2 makes the entry damaged.
    if (n[12] > 1) return std::nullopt;
    // The initializer follows the member order of SheetStyle, not that of the file: the file has
    // top before left, so originX takes n[8] and originY n[7]. A member moved in the struct needs
    // the same move here.
    SheetStyle g{f.at(0), n[0], n[1], n[12] == 1, n[8], n[7], n[9],
                 n[10],   n[4], n[5], n[6],       n[2], n[3], n[11]};
    if (!SheetStyleProblem(g).isEmpty()) return std::nullopt;
    return g;
}

// A whole number written as the label file writes numbers: digits only, no sign, no blanks.
std::optional<int> StrictNumber(const QString& s) {
    if (s.isEmpty() || s.size() > 4) return std::nullopt;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return std::nullopt;
    return s.toInt();
}

// A list column value: 0, a column number, numbers joined with "+", or "-" (prints nothing).
bool IsColumnValue(const QString& s) {
    // One to ten numbers of up to five digits: "2+3" passes, "2+" and an empty field do not.
    static const QRegularExpression form(QStringLiteral("^(-|[0-9]{1,5}(\\+[0-9]{1,5}){0,9})$"));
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
    // A name with a comma could not be read back as one value: such a style (only a hand-edited
    // styles file gives one) travels without its geometry.
    if (design.StyleGeometry && !design.StyleGeometry->name.contains(u','))
        lines << EntryLine(kSheetStyleGeometry, GeometryValues(*design.StyleGeometry));
    return lines;
}

const SheetStyle* AddFileStyle(const App& app) {
    const std::optional<SheetStyle>& g = app.Design.StyleGeometry;
    // The name must equal the document's style, so geometry belonging to another style is never
    // added. A name already in the table keeps the row it has.
    if (!g || g->name != app.LabelStyle || FindSheetStyle(g->name)) return nullptr;
    return AddSheetStyle(*g) ? FindSheetStyle(g->name) : nullptr;
}

DesignSettings DesignForFile(const App& app) {
    DesignSettings d = app.Design;
    // Geometry left from an earlier read may belong to another style, so it is dropped before the
    // current one is looked up.
    d.StyleGeometry.reset();
    const SheetStyle* s = FindSheetStyle(app.LabelStyle);
    if (s && !IsBuiltInStyle(*s) && !s->name.contains(u','))
        d.StyleGeometry = *s;
    else if (!s && app.Design.StyleGeometry && app.Design.StyleGeometry->name == app.LabelStyle)
        d.StyleGeometry = app.Design.StyleGeometry;  // read from the file, never added here
    return d;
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

// The result points into the caller's text and is valid only as long as that text is.
QStringView EntryName(QStringView line) {
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QStringView() : line.first(comma);
}

bool ReadDesignEntryLine(DesignSettings& design, QStringView line) {
    // "NameHonorific,0," splits into the name, "0" and an empty piece; without the final comma the
    // last piece is "0" and the line counts as damaged.
    QStringList fields = line.toString().split(u',');
    // Every field is followed by a comma: the last piece is what follows the last comma.
    if (fields.size() < 2 || !fields.back().isEmpty()) return false;
    fields.removeLast();
    const QString name = fields.takeFirst();
    if (name.isEmpty()) return false;
    if (name == kItemRole) {
        if (fields.size() != kItemMax) return false;
        // Roles gather in a local array, so a bad code in the last field leaves the design's roles
        // untouched.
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
    if (name == kSheetStyleGeometry) {
        const auto g = GeometryOf(fields);
        if (!g) return false;
        design.StyleGeometry = *g;
        return true;
    }
    // A repeated unknown name replaces the earlier values but keeps its place in the order.
    for (NamedEntry& e : design.OtherEntries)
        if (e.name == name) {
            e.values = fields;
            return true;
        }
    design.OtherEntries.push_back({name, fields});
    return true;
}

}  // namespace yorimaru
