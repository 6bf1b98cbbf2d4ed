#pragma once

#include "render/sheetview.h"

namespace yorimaru {

class Printer;
class Surface;

// The calibration sheet of the position correction, printed on plain paper of the style's size
// and held against a sheet of the label stock:
//   - the outline of every label of the style;
//   - at the top-left corner of label 1 and of the last label, a cross of two millimetre scales
//     from -10 to +10 mm, across and down, with a tick every millimetre (1 mm long), a long tick
//     every 5 mm (2 mm long) and the numbers -10, -5, 5 and 10. Every scale lies on the paper:
//     a half that would run off it (a label less than 10 mm from the paper's edge) is drawn at
//     the label's opposite edge instead, pointing into the label (the minus half across from the
//     top-right corner, the minus half down from the bottom-left corner);
//   - a caption inside label 1 with the style and the correction printed with.
// Everything is moved by the view's position correction where printed items are (the pre-cut
// styles), so the real corner of a label shows on the scales how many millimetres to add to the
// correction. Scale 1, twips from the page's corner; ends with pen width 1, a solid pen, black.
// A view without a style draws nothing.
void DrawCalibrationSheet(const SheetView& view, Surface& page);

// The calibration sheet as one print run of one page; false on a printer failure or without a
// printer (the job started is then abandoned), as PrintSheet.
bool PrintCalibrationSheet(const SheetView& view, Printer* printer);

// The scales' range and steps, in millimetres.
inline constexpr int kCalibrationReach = 10;
inline constexpr int kCalibrationNumberStep = 5;

}  // namespace yorimaru
