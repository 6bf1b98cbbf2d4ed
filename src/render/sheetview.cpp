/*
 * Gathers what one drawing of the document needs. The view borrows the app's texts and settings,
 * so the app must outlive it. Only where an honorific applies does it get a changed copy of the
 * texts, which it owns.
 */
#include "render/sheetview.h"

#include "render/itemfit.h"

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
    // Bounded by kLabelMax as well as the style, and a negative count becomes 0.
    v.labelCount =
        v.style ? std::clamp(int(app.LabelCount), 0, std::min(v.style->labelCount, kLabelMax)) : 0;
    const QString honorific = HonorificText(app.Design.NameHonorific);
    if (!app.Design.HasRoles() || honorific.isEmpty()) return v;
    const auto& roles = app.Design.Roles;
    const auto name = std::find(roles.begin(), roles.end(), ItemRole::Name);
    if (name == roles.end()) return v;
    const size_t item = size_t(name - roles.begin());
    const auto joint = std::find(roles.begin(), roles.end(), ItemRole::JointName);
    // Changing a copy leaves the document's texts as typed.
    auto shown = std::make_shared<LabelTextArray>(app.LabelTexts);
    for (size_t k = 0; k < shown->size(); ++k) {
        LabelText& label = (*shown)[k];
        const QString text = TrimBlanks(label.ItemText[item]);
        // A blank name gets no honorific, so an empty label stays empty.
        if (!text.isEmpty() && !EndsWithHonorific(text))
            label.ItemText[item] = text + u'\u3000' + honorific;
        // The joint names drawn with the 氏名 take the honorific each, as a list's do.
        if (joint == roles.end()) continue;
        const size_t j = size_t(joint - roles.begin());
        // Each label's own settings decide this, so it is asked per label.
        if (!DrawnWithTheName(roles, app.LabelSettings[k], int(j))) continue;
        QStringList names = SplitJointNames(label.ItemText[j]);
        if (names.isEmpty()) continue;
        for (QString& n : names)
            if (!EndsWithHonorific(n)) n += u'\u3000' + honorific;
        label.ItemText[j] = names.join(u'、');
    }
    // Copies of the view share this array, so their texts pointer stays valid.
    v.shownTexts = shown;
    v.texts = v.shownTexts.get();
    return v;
}

}  // namespace yorimaru
