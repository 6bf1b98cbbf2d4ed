#pragma once

#include "render/sheetview.h"

namespace yorimaru {

class Surface;

// Draws the preview of a sheet view at its zoom: clears the surface, draws the ruled frames
// (a style that is not pre-cut, SheetStyle::preCut) or the label outlines (a pre-cut one) when
// ruledLine is 0, the cutting lines when cuttingLine is 0 on a style that is not pre-cut, then
// every printable item. A view without a style leaves the cleared paper.
void DrawSheet(const SheetView& view, Surface& paper);

// The items of labels 0 .. labelCount - 1 at `scale` (the preview variant): each item whose Item
// flag is 1 in its font, size x scale points, style and colour, its text trimmed of blanks printed
// with the top of its first cell at (origin + column x pitch + left mm x 56.7) x scale,
// (origin + row x 2398 + top mm x 56.7) x scale twips. After every item the colour is black and
// bold and italic are off. An item whose font size is zero or less is skipped. A vertical item
// (WritingDirection 1, 2 or 3) is written as a column whose top-left corner is that place. An
// item with a FitMode is fitted to its label (FitLabelItem), and the 連名 item of a design with
// roles goes beside its 氏名 item (DrawJointNames).
void DrawLabelItems(const SheetView& view, Surface& surface, double scale);
// The printer variant: scale 1, and on the pre-cut styles posCorrectX and posCorrectY (mm) moved.
void DrawPrintedLabelItems(const SheetView& view, Surface& page);

// Bold and italic of the surface from an item's FontStyle code: 0 regular, 1 italic, 2 bold,
// 3 bold italic; any other code leaves both as they are.
void ApplyFontStyle(Surface& surface, int code);

}  // namespace yorimaru
