#include "document/sheetstyle.h"

#include "document/app.h"

#include <algorithm>

namespace yorimaru {

namespace {

struct Rows {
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
             4751, 2398, 2, 6, 12},
            {QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"), 11907, 16840,
             true, 1151, 1151, 4966, 2398, 2, 6, 12},
            {QStringLiteral("ヒサゴ社製品    ＧＢ９６１     (Ａ４タック１２面)"), 11907, 16840,
             true, 1151, 1151, 4966, 2398, 2, 6, 12},
            {QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)"), 5670, 8392, true, 431,
             1803, 0, 2398, 1, 2, 2},
            {QStringLiteral("通常はがき"), 5670, 8392, true, 0, 0, 0, 8392, 1, 1, 1, 5670, 8392},
        };
        t.builtIn = qsizetype(t.rows.size());
        return t;
    }();
    return table;
}

bool CanLayOut(const SheetStyle& s) {
    return s.paperWidth > 0 && s.paperHeight > 0 && s.labelWidth > 0 && s.labelHeight > 0 &&
           s.columns >= 1 && s.rows >= 1 && s.labelCount >= 1 && s.labelCount <= kLabelMax &&
           s.labelCount <= qsizetype(s.columns) * s.rows;
}

}  // namespace

const std::deque<SheetStyle>& SheetStyles() { return Table().rows; }

bool AddSheetStyle(const SheetStyle& style) {
    if (style.name.isEmpty() || FindSheetStyle(style.name) || !CanLayOut(style)) return false;
    Table().rows.push_back(style);
    return true;
}

bool RemoveSheetStyle(const QString& name) {
    std::deque<SheetStyle>& table = Table().rows;
    const auto added = table.begin() + Table().builtIn;
    const auto it =
        std::find_if(added, table.end(), [&](const SheetStyle& s) { return s.name == name; });
    if (it == table.end()) return false;
    table.erase(it);
    return true;
}

const SheetStyle* FindSheetStyle(const QString& name) {
    for (const SheetStyle& s : SheetStyles()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const QString& GenericStyleName() { return SheetStyles().front().name; }

QSizeF PaperSizeMm(const SheetStyle& style) {
    return QSizeF(style.paperWidth / kTwipsPerMm, style.paperHeight / kTwipsPerMm);
}

}  // namespace yorimaru
