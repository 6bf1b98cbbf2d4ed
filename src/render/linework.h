#pragma once

#include "render/sheetview.h"

namespace yorimaru {

class Surface;

// The line work of a sheet view, drawn on a surface at a scale (ViewZoom on the preview, 1 on
// paper): every coordinate, length and radius is multiplied by `scale` just before the drawing
// call; pen widths are not scaled. The foreground colour is never changed here.

// The ruled frame of kind RuledLineLen (0..5) around every label of the generic A4 style. The pen
// width of the medium and thick kinds follows the view's zoomType on every surface.
// Ends with pen width 1 and a solid pen.
void DrawRuledFrames(const SheetView& view, Surface& surface, double scale);
// The thin rounded outline exactly on the edges of every label of a pre-cut style (preview only).
// Ends with pen width 1 and a solid pen.
void DrawLabelOutlines(const SheetView& view, Surface& surface, double scale);
// The cutting lines or corner marks of kind CuttingLineType (0..6) of the generic A4 style.
// Ends with a solid pen; the pen width is not touched.
void DrawCuttingLines(const SheetView& view, Surface& surface, double scale);

// The corner angles of the rounded frames: 6.28 times 0.25, 0.5, 0.75 and 1.
inline constexpr double kFullTurn = 6.28;

}  // namespace yorimaru
