/*
 * Turns a sheet view's style, label count and kind numbers into lines, boxes and arcs on a
 * surface. The ruled frames and the outlines take one label rectangle at a time and share the same
 * square and rounded frame helpers, differing in inset, pen and radius. Cutting lines take one of
 * two paths: a built-in style is drawn as a single grid of two columns, while an added style has
 * its edges and corners collected from the label rectangles first, so that shared ones are drawn
 * once. Pen settings live in the surface and carry over between calls, so each drawing function
 * that gets past its null style check puts the solid style back at its end.
 */
#include "render/linework.h"

#include "document/textforms.h"
#include "render/sheetgeometry.h"
#include "render/surface.h"

#include <algorithm>
#include <vector>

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

// A positive inset `i` moves all four sides inwards; it is added before scaling, so the gap grows
// with the zoom.
void SquareFrame(Surface& s, const LabelRect& r, double i, double z) {
    s.Box((r.left + i) * z, (r.top + i) * z, (r.right - i) * z, (r.bottom - i) * z);
}

// Four sides, then the four quarter arcs of radius `radius` that join them.
void RoundedFrame(Surface& s, const LabelRect& r, double i, double z,
                  double radius = kCornerRadius) {
    // Distance from a label edge to the arc centres. With inset 50 and radius 200 it is 250, so
    // the top side runs from left + 250 to right - 250 and the arcs take over from there.
    const double c = i + radius;
    s.Line((r.left + c) * z, (r.top + i) * z, (r.right - c) * z, (r.top + i) * z);
    s.Line((r.left + c) * z, (r.bottom - i) * z, (r.right - c) * z, (r.bottom - i) * z);
    s.Line((r.left + i) * z, (r.top + c) * z, (r.left + i) * z, (r.bottom - c) * z);
    s.Line((r.right - i) * z, (r.top + c) * z, (r.right - i) * z, (r.bottom - c) * z);
    const double rad = radius * z;
    // Angles run counter-clockwise from the right, with y growing downwards: a quarter to half a
    // turn is the top left corner.
    s.Arc((r.left + c) * z, (r.top + c) * z, rad, kFullTurn * 0.25, kFullTurn * 0.5);
    s.Arc((r.right - c) * z, (r.top + c) * z, rad, 0, kFullTurn * 0.25);
    s.Arc((r.left + c) * z, (r.bottom - c) * z, rad, kFullTurn * 0.5, kFullTurn * 0.75);
    s.Arc((r.right - c) * z, (r.bottom - c) * z, rad, kFullTurn * 0.75, kFullTurn * 1);
}

// The rounded frame's corner on a label of an added style: as on the built-in ones, but never more
// than half the framed rectangle, so that a small label keeps four straight sides.
double FrameRadius(const SheetStyle& g, const LabelRect& r, double inset) {
    if (IsBuiltInStyle(g)) return kCornerRadius;
    // For a label 400 high and wider than that, inset 50 leaves 150. A radius of 200 would put the
    // upright sides' ends at top + 250 and bottom - 250, past each other.
    const double room = std::min(r.right - r.left, r.bottom - r.top) / 2 - inset;
    // The room is negative when the label is narrower than twice the inset; the lower bound turns
    // that into radius 0.
    return std::clamp(room, 0.0, kCornerRadius);
}

struct Segment {
    double x1, y1, x2, y2;
    // Compares the doubles exactly: edges that differ by a rounding error or overlap only in part
    // count as different, and both are drawn.
    bool operator==(const Segment&) const = default;
};

// The cutting lines of an added style, from its geometry: every edge of every label, an edge two
// touching labels share drawn once; kind 0 and 1 mark the labels' corners instead.
void GeometryCuttingLines(const SheetView& v, Surface& s, double z) {
    const SheetStyle& g = *v.style;
    std::vector<Segment> edges;
    std::vector<std::pair<double, double>> corners;
    auto addEdge = [&](Segment e) {
        if (std::find(edges.begin(), edges.end(), e) == edges.end()) edges.push_back(e);
    };
    auto addCorner = [&](double x, double y) {
        const std::pair<double, double> c{x, y};
        if (std::find(corners.begin(), corners.end(), c) == corners.end()) corners.push_back(c);
    };
    for (int k = 0; k < v.labelCount; ++k) {
        const LabelRect r = LabelRectOf(g, k);
        // Ends are given left to right and top to bottom for every label, since a shared edge
        // listed the other way round would not compare equal.
        addEdge({r.left, r.top, r.right, r.top});
        addEdge({r.left, r.bottom, r.right, r.bottom});
        addEdge({r.left, r.top, r.left, r.bottom});
        addEdge({r.right, r.top, r.right, r.bottom});
        addCorner(r.left, r.top);
        addCorner(r.right, r.top);
        addCorner(r.left, r.bottom);
        addCorner(r.right, r.bottom);
    }
    const int kind = v.cuttingLineType;
    if (kind == 0 || kind == 1) {
        s.SetDrawStyle(Surface::Solid);
        for (const auto& [x, y] : corners) {
            if (kind == 0) {
                s.Line(x * z, (y - 100) * z, x * z, (y + 100) * z);
                s.Line((x - 100) * z, y * z, (x + 100) * z, y * z);
            } else {
                s.FilledBox(x * z, y * z, (x + 5) * z, (y + 5) * z);
            }
        }
    } else if (kind >= 2 && kind <= 6) {
        // Kinds 2 to 6 become draw styles 0 to 4, so this depends on the numeric values of the
        // surface's styles.
        s.SetDrawStyle(kind - 2);
        for (const Segment& e : edges) s.Line(e.x1 * z, e.y1 * z, e.x2 * z, e.y2 * z);
    }
    s.SetDrawStyle(Surface::Solid);
}

}  // namespace

void DrawRuledFrames(const SheetView& v, Surface& s, double z) {
    const SheetStyle* g = v.style;
    if (!g) return;
    const int count = v.labelCount;
    for (int k = 0; k < count; ++k) {
        const LabelRect r = LabelRectOf(*g, k);
        s.SetDrawStyle(Surface::Solid);
        // Kinds 0 to 2 are square and 3 to 5 rounded, with the same insets and pens in each group;
        // any other kind draws nothing.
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
                RoundedFrame(s, r, 50, z, FrameRadius(*g, r, 50));
                break;
            case 4:
                SetWidthByZoom(v, s, 1, 2);
                RoundedFrame(s, r, 75, z, FrameRadius(*g, r, 75));
                break;
            case 5:
                SetWidthByZoom(v, s, 2, 4);
                RoundedFrame(s, r, 100, z, FrameRadius(*g, r, 100));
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
        const LabelRect r = LabelRectOf(*g, k);
        // Inset 0 puts the line on the label's edge. Without a radius, one box does the work of
        // four lines and four empty arcs.
        if (g->cornerRadius > 0)
            RoundedFrame(s, r, 0, z, g->cornerRadius);
        else
            SquareFrame(s, r, 0, z);
    }
    s.SetDrawWidth(1);
    s.SetDrawStyle(Surface::Solid);
}

void DrawCuttingLines(const SheetView& v, Surface& s, double z) {
    const SheetStyle* g = v.style;
    if (!g) return;
    // Must follow the null check, as the geometry path dereferences the style without testing it.
    if (!IsBuiltInStyle(*g)) return GeometryCuttingLines(v, s, z);
    const int count = v.labelCount;
    // The corners of the label block: its left edge, the column boundary and its right edge,
    // down rows 0 .. count / 2 (rounded).
    const double x0 = g->originX;
    const double xs[3] = {x0, x0 + kLabelWidth, x0 + 2 * kLabelWidth};
    // Two labels share a row: 10 labels give 5, and the loops below include row 5 because it is
    // the bottom edge of the last labels.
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
        // One stroke spans both columns, so a dash pattern runs on across the middle boundary
        // instead of starting again at each label.
        for (int j = 0; j <= rows; ++j) s.Line(xs[0] * z, y(j) * z, xs[2] * z, y(j) * z);
        // Uses the unrounded half count; for 10 labels the upright lines end five pitches down, on
        // the last horizontal line.
        const double bottom = g->originY + (count / 2.0) * g->rowPitch;
        for (double x : xs) s.Line(x * z, g->originY * z, x * z, bottom * z);
    }
    s.SetDrawStyle(Surface::Solid);
}

}  // namespace yorimaru
