#include "render/linework.h"

#include "document/textforms.h"
#include "render/sheetgeometry.h"
#include "render/surface.h"

namespace yorimaru {

namespace {

constexpr double kCornerRadius = 200;

// Pen widths given as "a / b": a at 50 % and 75 %, b at 100 % and 200 %; any other zoom index
// leaves the pen as it is.
void SetWidthByZoom(const SheetView& v, Surface& s, int narrow, int wide) {
    if (v.zoomType == 0 || v.zoomType == 1)
        s.SetDrawWidth(narrow);
    else if (v.zoomType == 2 || v.zoomType == 3)
        s.SetDrawWidth(wide);
}

void SquareFrame(Surface& s, const LabelRect& r, double i, double z) {
    s.Box((r.left + i) * z, (r.top + i) * z, (r.right - i) * z, (r.bottom - i) * z);
}

// Four sides, then the four quarter arcs that join them.
void RoundedFrame(Surface& s, const LabelRect& r, double i, double z) {
    const double c = i + kCornerRadius;
    s.Line((r.left + c) * z, (r.top + i) * z, (r.right - c) * z, (r.top + i) * z);
    s.Line((r.left + c) * z, (r.bottom - i) * z, (r.right - c) * z, (r.bottom - i) * z);
    s.Line((r.left + i) * z, (r.top + c) * z, (r.left + i) * z, (r.bottom - c) * z);
    s.Line((r.right - i) * z, (r.top + c) * z, (r.right - i) * z, (r.bottom - c) * z);
    const double rad = kCornerRadius * z;
    s.Arc((r.left + c) * z, (r.top + c) * z, rad, kFullTurn * 0.25, kFullTurn * 0.5);
    s.Arc((r.right - c) * z, (r.top + c) * z, rad, 0, kFullTurn * 0.25);
    s.Arc((r.left + c) * z, (r.bottom - c) * z, rad, kFullTurn * 0.5, kFullTurn * 0.75);
    s.Arc((r.right - c) * z, (r.bottom - c) * z, rad, kFullTurn * 0.75, kFullTurn * 1);
}

}  // namespace

void DrawRuledFrames(const SheetView& v, Surface& s, double z) {
    const SheetStyle* g = v.style;
    if (!g) return;
    const int count = v.labelCount;
    for (int k = 0; k < count; ++k) {
        const LabelRect r = LabelRectOf(*g, k);
        s.SetDrawStyle(Surface::Solid);
        switch (v.ruledLineLen) {
            case 0:
                s.SetDrawWidth(1);
                SquareFrame(s, r, 50, z);
                break;
            case 1:
                SetWidthByZoom(v, s, 1, 2);
                SquareFrame(s, r, 75, z);
                break;
            case 2:
                SetWidthByZoom(v, s, 2, 4);
                SquareFrame(s, r, 100, z);
                break;
            case 3:
                s.SetDrawWidth(1);
                RoundedFrame(s, r, 50, z);
                break;
            case 4:
                SetWidthByZoom(v, s, 1, 2);
                RoundedFrame(s, r, 75, z);
                break;
            case 5:
                SetWidthByZoom(v, s, 2, 4);
                RoundedFrame(s, r, 100, z);
                break;
            default:
                break;
        }
    }
    s.SetDrawWidth(1);
    s.SetDrawStyle(Surface::Solid);
}

void DrawLabelOutlines(const SheetView& v, Surface& s, double z) {
    const SheetStyle* g = v.style;
    if (!g) return;
    const int count = v.labelCount;
    for (int k = 0; k < count; ++k) {
        s.SetDrawStyle(Surface::Solid);
        s.SetDrawWidth(1);
        RoundedFrame(s, LabelRectOf(*g, k), 0, z);
    }
    s.SetDrawWidth(1);
    s.SetDrawStyle(Surface::Solid);
}

void DrawCuttingLines(const SheetView& v, Surface& s, double z) {
    const SheetStyle* g = v.style;
    if (!g) return;
    const int count = v.labelCount;
    // The corners of the label block: its left edge, the column boundary and its right edge,
    // down rows 0 .. count / 2 (rounded).
    const double x0 = g->originX;
    const double xs[3] = {x0, x0 + kLabelWidth, x0 + 2 * kLabelWidth};
    const int rows = int(RoundHalfEven(count / 2.0));
    auto y = [&](int j) { return g->originY + j * g->rowPitch; };
    const int kind = v.cuttingLineType;
    if (kind == 0 || kind == 1) {
        s.SetDrawStyle(Surface::Solid);
        for (int j = 0; j <= rows; ++j) {
            for (double x : xs) {
                const double yj = y(j);
                if (kind == 0) {
                    s.Line(x * z, (yj - 100) * z, x * z, (yj + 100) * z);
                    s.Line((x - 100) * z, yj * z, (x + 100) * z, yj * z);
                } else {
                    s.FilledBox(x * z, yj * z, (x + 5) * z, (yj + 5) * z);
                }
            }
        }
    } else if (kind >= 2 && kind <= 6) {
        s.SetDrawStyle(kind - 2);
        for (int j = 0; j <= rows; ++j) s.Line(xs[0] * z, y(j) * z, xs[2] * z, y(j) * z);
        const double bottom = g->originY + (count / 2.0) * g->rowPitch;
        for (double x : xs) s.Line(x * z, g->originY * z, x * z, bottom * z);
    }
    s.SetDrawStyle(Surface::Solid);
}

}  // namespace yorimaru
