/*
 * Keeps the one table of sheet styles, built-in rows first and added rows after them, with the
 * checks on a style's geometry. Table() fills it on first use, and lookups, additions and removals
 * work on that same instance. AddSheetStyle asks only for what CanLayOut tests, so a caller that
 * wants the stricter rules runs SheetStyleProblem first.
 */
#include "document/sheetstyle.h"

#include "document/app.h"

#include <algorithm>

namespace yorimaru {

namespace {

struct Rows {
    // Appending to a deque leaves references to its rows valid, so a pointer from FindSheetStyle
    // outlives an addition. It may not outlive a removal.
    std::deque<SheetStyle> rows;
    qsizetype builtIn = 0;  // the rows before this one are the built-in styles
};

Rows& Table() {
    static Rows table = [] {
        Rows t;
        // The generic one first. A4 is 11907 x 16840 twips, the GB956 sheet (100 x 148 mm)
        // 5670 x 8392. A postcard is one label covering the card; printers feed cards with an
        // offset, so it takes the position correction.
        t.rows = {
            {QStringLiteral("汎用  Ａ４-全面タック用 宛名ラベル"), 11907, 16840, false, 100, 100,
             4751, 2398, 2, 6, 12, kLabelWidth, kLabelHeight, kLabelCornerRadius},
            {QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"), 11907, 16840,
             true, 1151, 1151, 4966, 2398, 2, 6, 12, kLabelWidth, kLabelHeight, kLabelCornerRadius},
            {QStringLiteral("ヒサゴ社製品    ＧＢ９６１     (Ａ４タック１２面)"), 11907, 16840,
             true, 1151, 1151, 4966, 2398, 2, 6, 12, kLabelWidth, kLabelHeight, kLabelCornerRadius},
            {QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)"), 5670, 8392, true, 431,
             1803, 0, 2398, 1, 2, 2, kLabelWidth, kLabelHeight, kLabelCornerRadius},
            {QStringLiteral("通常はがき"), 5670, 8392, true, 0, 0, 0, 8392, 1, 1, 1, 5670, 8392, 0},
        };
        // Taken after the list is filled, so a new built-in row is counted without further change.
        t.builtIn = qsizetype(t.rows.size());
        return t;
    }();
    return table;
}

// What the table needs to count and draw a row at all; the dialogs and the styles file ask more
// of a style (SheetStyleProblem) before they add it.
bool CanLayOut(const SheetStyle& s) {
    return s.paperWidth > 0 && s.paperHeight > 0 && s.labelWidth > 0 && s.labelHeight > 0 &&
           s.cornerRadius >= 0 && s.columns >= 1 && s.rows >= 1 && s.labelCount >= 1 &&
           s.labelCount <= kLabelMax && s.labelCount <= qsizetype(s.columns) * s.rows;
}

}  // namespace

// Returns the message of the first rule broken, or empty text when the style passes. The order
// matters: columns is known to be at least 1 before it is used as a divisor below.
QString SheetStyleProblem(const SheetStyle& s) {
    if (s.paperWidth <= 0 || s.paperHeight <= 0)
        return QStringLiteral("用紙の幅と高さを 0 より大きくしてください。");
    if (s.labelWidth <= 0 || s.labelHeight <= 0)
        return QStringLiteral("ラベルの幅と高さを 0 より大きくしてください。");
    if (s.columns < 1 || s.rows < 1) return QStringLiteral("列数と行数を 1 以上にしてください。");
    if (s.labelCount < 1 || s.labelCount > kLabelMax)
        return QStringLiteral("ラベルは %1 面までです。").arg(kLabelMax);
    if (s.labelCount > qint64(s.columns) * s.rows)
        return QStringLiteral("ラベルの面数が列数×行数を超えています。");
    // Doubling the radius avoids the rounding that halving an odd size would bring: a side of 5
    // takes radius 2 (4) but not 3 (6).
    if (s.cornerRadius < 0 || 2 * qint64(s.cornerRadius) > std::min(s.labelWidth, s.labelHeight))
        return QStringLiteral("角の半径はラベルの幅と高さの半分までです。");
    if (s.originX < 0 || s.originY < 0 || s.columnPitch < 0 || s.rowPitch < 0)
        return QStringLiteral("位置と間隔を 0 以上にしてください。");
    const int usedColumns = std::min(s.columns, s.labelCount);
    // Rounds up, counting only rows that hold a label: 3 labels in 2 columns give (3 + 2 - 1) / 2
    // = 2 rows.
    const int usedRows = (s.labelCount + s.columns - 1) / s.columns;
    // A pitch matters only between two labels, so a single used column or row may have a pitch of
    // 0, as the postcard's column does.
    if ((usedColumns > 1 && s.columnPitch < s.labelWidth) ||
        (usedRows > 1 && s.rowPitch < s.labelHeight))
        return QStringLiteral("ラベルが重なっています。間隔をラベルの大きさ以上にしてください。");
    // The far edge of the last used label: origin, one pitch for each step, then one label size.
    // Touching the paper's edge is allowed, so a postcard label of 5670 on paper of 5670 fits.
    const qint64 right = qint64(s.originX) + qint64(usedColumns - 1) * s.columnPitch + s.labelWidth;
    const qint64 bottom = qint64(s.originY) + qint64(usedRows - 1) * s.rowPitch + s.labelHeight;
    if (right > s.paperWidth || bottom > s.paperHeight)
        return QStringLiteral("ラベルが用紙からはみ出しています。");
    return {};
}

bool IsBuiltInStyle(const SheetStyle& style) {
    const Rows& t = Table();
    for (qsizetype i = 0; i < t.builtIn; ++i) {
        // Compares addresses, not values: the argument must be a row of the table itself, and an
        // equal copy gives false.
        if (&t.rows[size_t(i)] == &style) return true;
    }
    return false;
}

const std::deque<SheetStyle>& SheetStyles() { return Table().rows; }

bool AddSheetStyle(const SheetStyle& style) {
    // Refusing a name already present keeps names unique, which lookup and removal by name depend
    // on.
    if (style.name.isEmpty() || FindSheetStyle(style.name) || !CanLayOut(style)) return false;
    Table().rows.push_back(style);
    return true;
}

bool RemoveSheetStyle(const QString& name) {
    std::deque<SheetStyle>& table = Table().rows;
    // The search starts behind the built-in rows, so the name of one gives false and builtIn stays
    // correct after an erase.
    const auto added = table.begin() + Table().builtIn;
    const auto it =
        std::find_if(added, table.end(), [&](const SheetStyle& s) { return s.name == name; });
    if (it == table.end()) return false;
    table.erase(it);
    return true;
}

std::vector<SheetStyle> AddedSheetStyles() {
    const Rows& t = Table();
    // Returns copies, so the result stays usable when the table changes later.
    return {t.rows.begin() + t.builtIn, t.rows.end()};
}

const SheetStyle* FindSheetStyle(const QString& name) {
    for (const SheetStyle& s : SheetStyles()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Relies on the generic style being the first row; removal cannot reach it, so the table is not
// empty either.
const QString& GenericStyleName() { return SheetStyles().front().name; }

QSizeF PaperSizeMm(const SheetStyle& style) {
    // For A4, 11907 / 56.7 gives 210 mm.
    return QSizeF(style.paperWidth / kTwipsPerMm, style.paperHeight / kTwipsPerMm);
}

}  // namespace yorimaru
