#include "render/sheetgeometry.h"

#include <algorithm>

namespace yorimaru {

namespace {
const std::array<SheetGeometry, 4>& Table() {
    static const std::array<SheetGeometry, 4> table{{
        {SheetKind::Generic, 12, 2, 6, 11907, 16840, 100, 100, 4751, 2398, kLabelWidth, kLabelHeight},
        {SheetKind::GB861, 12, 2, 6, 11907, 16840, 1151, 1151, 4966, 2398, kLabelWidth, kLabelHeight},
        {SheetKind::GB961, 12, 2, 6, 11907, 16840, 1151, 1151, 4966, 2398, kLabelWidth, kLabelHeight},
        {SheetKind::GB956, 2, 1, 2, 5670, 8392, 431, 1803, 0, 2398, kLabelWidth, kLabelHeight},
    }};
    return table;
}
}  // namespace

const SheetGeometry& SheetGeometryOf(SheetKind kind) { return Table()[size_t(kind)]; }

const SheetGeometry* SheetGeometryOf(const QString& style) {
    const SheetStyle* s = FindSheetStyle(style);
    return s ? &SheetGeometryOf(s->kind) : nullptr;
}

int LabelColumn(const SheetGeometry& g, int k) { return g.columns > 1 ? k % g.columns : 0; }
int LabelRow(const SheetGeometry& g, int k) { return g.columns > 1 ? k / g.columns : k; }

LabelRect LabelRectOf(const SheetGeometry& g, int k) {
    const double left = g.originX + LabelColumn(g, k) * g.columnPitch;
    const double top = g.originY + LabelRow(g, k) * g.rowPitch;
    return {left, top, left + g.labelWidth, top + g.labelHeight};
}

int LabelsDrawn(const App& app, const SheetGeometry& g) {
    return std::clamp(int(app.LabelCount), 0, std::min(g.labelCount, kLabelMax));
}

}  // namespace yorimaru
