#pragma once

#include "document/app.h"

namespace yorimaru {

class BusyPointer;
class Surface;

// Redraws the preview from the committed document at ViewZoom: clears the surface, draws the
// ruled frames (generic style) or the label outlines (pre-cut styles) when RuledLine is 0, the
// cutting lines when CuttingLine is 0 on the generic style, then every printable item. A style
// that is none of the four leaves the cleared paper. Shows the busy pointer while it draws.
void DrawSheet(const App& app, Surface& paper, BusyPointer& busy);

// The items of labels 0 .. LabelCount - 1 at `scale` (the preview variant): each item whose Item
// flag is 1 in its font, size x scale points, style and colour, its trimmed text printed with the
// top of its first cell at (origin + column x pitch + left mm x 56.7) x scale,
// (origin + row x 2398 + top mm x 56.7) x scale twips. After every item the colour is black and
// bold and italic are off. An item whose font size is zero or less is skipped. A vertical item
// (WritingDirection 1 or 2) is written as a column whose top-left corner is that place.
void DrawLabelItems(const App& app, Surface& surface, double scale);
// The printer variant: scale 1, and on the pre-cut styles PosCorrectX and PosCorrectY (mm) moved.
void DrawPrintedLabelItems(const App& app, Surface& page);

// Bold and italic of the surface from the item's FontStyle: 0 regular, 1 italic, 2 bold,
// 3 bold italic; any other code leaves both as they are.
void ApplyFontStyle(const App& app, Surface& surface, int label, int item);

}  // namespace yorimaru
