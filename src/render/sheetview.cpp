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
    const QString honorific = HonorificText(app.Design.NameHonorific);
    if (!app.Design.HasRoles() || honorific.isEmpty()) return v;
    const auto& roles = app.Design.Roles;
    const auto name = std::find(roles.begin(), roles.end(), ItemRole::Name);
    if (name == roles.end()) return v;
    const size_t item = size_t(name - roles.begin());
    auto shown = std::make_shared<LabelTextArray>(app.LabelTexts);
    for (LabelText& label : *shown) {
        const QString text = TrimBlanks(label.ItemText[item]);
        if (!text.isEmpty() && !EndsWithHonorific(text))
            label.ItemText[item] = text + u'\u3000' + honorific;
    }
    v.shownTexts = shown;
    v.texts = v.shownTexts.get();
    return v;
}

}  // namespace yorimaru
