#pragma once

#include "document/sheetstyle.h"

namespace yorimaru {

// One label's rectangle, twips at scale 1.
struct LabelRect {
    double left, top, right, bottom;
};

// Label k (0-based) lies in column k mod columns, row k div columns; column 0, row k on one
// column. Its rectangle is the style's label width and height from there.
int LabelColumn(const SheetStyle& style, int k);
int LabelRow(const SheetStyle& style, int k);
LabelRect LabelRectOf(const SheetStyle& style, int k);

}  // namespace yorimaru
