#pragma once

#include "render/sheetview.h"

namespace yorimaru {

class Surface;

// The line work of a sheet view, drawn on a surface at a scale (ViewZoom on the preview, 1 on
// paper): every coordinate, length and radius is multiplied by `scale` just before the drawing
// call; pen widths are not scaled. The foreground colour is never changed here.

// The ruled frame of kind RuledLineLen (0..5) around every label of a style that is not pre-cut.
// The pen width of the medium and thick kinds follows the view's zoomType on every surface. Ends
// with pen width 1 and a solid pen.
void DrawRuledFrames(const SheetView& view, Surface& surface, double scale);
// The thin outline exactly on the edges of every label of a pre-cut style (preview only), its
// corners rounded by the style's corner radius (square at 0).
// Ends with pen width 1 and a solid pen.
void DrawLabelOutlines(const SheetView& view, Surface& surface, double scale);
// The cutting lines or corner marks of kind CuttingLineType (0..6) of a style that is not
// pre-cut. The built-in generic sheet keeps its block of two touching columns; an added style's
// lines follow its labels' edges (each shared edge once), its marks their corners.
// Ends with a solid pen; the pen width is not touched.
void DrawCuttingLines(const SheetView& view, Surface& surface, double scale);

// The corner angles of the rounded frames: 6.28 times 0.25, 0.5, 0.75 and 1.
inline constexpr double kFullTurn = 6.28;

}  // namespace yorimaru
