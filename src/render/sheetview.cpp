#include "render/sheetview.h"

#include <algorithm>

namespace yorimaru {

SheetView SheetViewOf(const App& app) {
    SheetView v;
    v.style = FindSheetStyle(app.LabelStyle);
    v.texts = &app.LabelTexts;
    v.settings = &app.LabelSettings;
    v.ruledLine = app.RuledLine;
    v.ruledLineLen = app.RuledLineLen;
    v.cuttingLine = app.CuttingLine;
    v.cuttingLineType = app.CuttingLineType;
    v.posCorrectX = app.PosCorrectX;
    v.posCorrectY = app.PosCorrectY;
    v.zoom = app.ViewZoom;
    v.zoomType = app.MainViewZoomType;
    v.roles = app.Design.Roles;
    v.labelCount =
        v.style ? std::clamp(int(app.LabelCount), 0, std::min(v.style->labelCount, kLabelMax)) : 0;
    return v;
}

}  // namespace yorimaru
