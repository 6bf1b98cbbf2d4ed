#pragma once

#include <QString>

#include <array>

namespace yorimaru {

// The four kinds of label sheet, in the order the item settings dialog lists them.
enum class SheetKind { Generic = 0, GB861 = 1, GB961 = 2, GB956 = 3 };

inline constexpr int kLabelWidth = 4751;   // twips, every style
inline constexpr int kLabelHeight = 2398;  // twips, every style

// One sheet style: its name and where its labels lie, in twips at scale 1.
struct SheetStyle {
    QString name;  // compared exactly, every space counts
    SheetKind kind;
    int paperWidth;   // twips at 100 %
    int paperHeight;  // twips at 100 %
    int originX;      // the top-left corner of label 0
    int originY;
    int columnPitch;  // 0 on the one-column style
    int rowPitch;
    int columns;     // 2 or 1
    int rows;        // 6 or 2
    int labelCount;  // labels on one sheet: 12 or 2
};

// The four styles, in the order the item settings dialog lists them.
const std::array<SheetStyle, 4>& SheetStyles();
// The entry whose name equals `name` exactly, or nullptr.
const SheetStyle* FindSheetStyle(const QString& name);
const QString& GenericStyleName();

}  // namespace yorimaru
