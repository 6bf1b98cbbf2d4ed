#include "document/sheetstyle.h"

namespace yorimaru {

const std::array<SheetStyle, 4>& SheetStyles() {
    static const std::array<SheetStyle, 4> styles{{
        {QStringLiteral("汎用  Ａ４-全面タック用 宛名ラベル"), SheetKind::Generic, 11907, 16840,
         100, 100, 4751, 2398, 2, 6, 12},
        {QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"), SheetKind::GB861,
         11907, 16840, 1151, 1151, 4966, 2398, 2, 6, 12},
        {QStringLiteral("ヒサゴ社製品    ＧＢ９６１     (Ａ４タック１２面)"), SheetKind::GB961,
         11907, 16840, 1151, 1151, 4966, 2398, 2, 6, 12},
        {QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)"), SheetKind::GB956, 5670,
         8392, 431, 1803, 0, 2398, 1, 2, 2},
    }};
    return styles;
}

const SheetStyle* FindSheetStyle(const QString& name) {
    for (const SheetStyle& s : SheetStyles()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const QString& GenericStyleName() { return SheetStyles()[0].name; }

}  // namespace yorimaru
