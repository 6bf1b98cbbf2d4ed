#pragma once

#include "document/app.h"

namespace yorimaru {

// Where the labels of one sheet style lie, in twips at scale 1.
struct SheetGeometry {
    SheetKind kind;
    int labelCount;     // 12 or 2
    int columns;        // 2 or 1
    int rows;           // 6 or 2
    double paperWidth, paperHeight;
    double originX, originY;  // the top-left corner of label 0
    double columnPitch;       // 0 on the one-column style
    double rowPitch;
    double labelWidth, labelHeight;
};

// One label's rectangle, twips at scale 1.
struct LabelRect {
    double left, top, right, bottom;
};

inline constexpr double kLabelWidth = 4751;   // twips, every style
inline constexpr double kLabelHeight = 2398;  // twips, every style

// The geometry of a style name (matched exactly), or nullptr for a name that is none of the four.
const SheetGeometry* SheetGeometryOf(const QString& style);
const SheetGeometry& SheetGeometryOf(SheetKind kind);
// Label k (0-based) lies in column k mod 2, row k div 2 on two columns; column 0, row k on one.
int LabelColumn(const SheetGeometry& g, int k);
int LabelRow(const SheetGeometry& g, int k);
LabelRect LabelRectOf(const SheetGeometry& g, int k);
// The labels that are drawn: LabelCount, but never more than the style's sheet holds.
int LabelsDrawn(const App& app, const SheetGeometry& g);

}  // namespace yorimaru
