/*
 * Places labels row by row from the style's origin and pitches.
 */
#include "render/sheetgeometry.h"

namespace yorimaru {

// With 2 columns, label 5 is in column 1, row 2.
int LabelColumn(const SheetStyle& g, int k) { return g.columns > 1 ? k % g.columns : 0; }
int LabelRow(const SheetStyle& g, int k) { return g.columns > 1 ? k / g.columns : k; }

LabelRect LabelRectOf(const SheetStyle& g, int k) {
    const double left = g.originX + LabelColumn(g, k) * g.columnPitch;
    const double top = g.originY + LabelRow(g, k) * g.rowPitch;
    return {left, top, left + g.labelWidth, top + g.labelHeight};
}

}  // namespace yorimaru
