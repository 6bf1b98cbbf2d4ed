#include "render/sheet.h"

#include "platform/busypointer.h"
#include "render/linework.h"
#include "render/sheetgeometry.h"
#include "render/surface.h"

#include <cmath>

namespace yorimaru {

namespace {

// Items of the labels on the sheet, at `scale`, with (dx, dy) twips added to every place.
void DrawItems(const App& app, Surface& s, double scale, double dx, double dy) {
    const SheetGeometry* g = SheetGeometryOf(app.LabelStyle);
    if (!g) return;
    const int count = LabelsDrawn(app, *g);
    for (int k = 0; k < count; ++k) {
        const LabelSetting& set = app.LabelSettings[k];
        const double left = g->originX + LabelColumn(*g, k) * g->columnPitch;
        const double top = g->originY + LabelRow(*g, k) * g->rowPitch;
        for (int i = 0; i < kItemMax; ++i) {
            if (set.Item[i] != 1) continue;
            const double size = double(set.FontSize[i]) * scale;
            // A file can carry a size the dialogs never give; such an item is not drawn.
            if (!(size > 0) || !std::isfinite(size)) continue;
            s.SetFontName(set.FontName[i]);
            s.SetFontSize(size);
            ApplyFontStyle(app, s, k, i);
            s.SetCurrentX((left + double(set.LeftLineStartPoi[i]) * kTwipsPerMm + dx) * scale);
            s.SetCurrentY((top + double(set.UpperLineStartPoi[i]) * kTwipsPerMm + dy) * scale);
            s.SetForeColor(set.FontColor[i]);
            const QString text = TrimBlanks(app.LabelTexts[k].ItemText[i]);
            if (IsVertical(set.WritingDirection[i]))
                s.PrintVertical(text, set.WritingDirection[i]);
            else
                s.Print(text);
            s.SetForeColor(0);
            s.SetFontBold(false);
            s.SetFontItalic(false);
        }
    }
}

}  // namespace

void ApplyFontStyle(const App& app, Surface& s, int label, int item) {
    if (label < 0 || label >= kLabelMax || item < 0 || item >= kItemMax) return;
    switch (app.LabelSettings[label].FontStyle[item]) {
        case 0: s.SetFontBold(false); s.SetFontItalic(false); break;
        case 1: s.SetFontBold(false); s.SetFontItalic(true); break;
        case 2: s.SetFontBold(true); s.SetFontItalic(false); break;
        case 3: s.SetFontBold(true); s.SetFontItalic(true); break;
        default: break;
    }
}

void DrawLabelItems(const App& app, Surface& surface, double scale) {
    DrawItems(app, surface, scale, 0, 0);
}

void DrawPrintedLabelItems(const App& app, Surface& page) {
    const SheetStyle* style = FindSheetStyle(app.LabelStyle);
    if (!style) return;
    const bool corrected = style->kind != SheetKind::Generic;
    const double dx = corrected ? app.PosCorrectX * kTwipsPerMm : 0;
    const double dy = corrected ? app.PosCorrectY * kTwipsPerMm : 0;
    DrawItems(app, page, 1, dx, dy);
}

void DrawSheet(const App& app, Surface& paper, BusyPointer& busy) {
    BusyScope scope(busy);
    paper.Clear();
    const SheetStyle* style = FindSheetStyle(app.LabelStyle);
    if (!style) return;
    const double z = app.ViewZoom;
    const bool generic = style->kind == SheetKind::Generic;
    if (app.RuledLine == 0) {
        if (generic) DrawRuledFrames(app, paper, z);
        else DrawLabelOutlines(app, paper, z);
    }
    if (app.CuttingLine == 0 && generic) DrawCuttingLines(app, paper, z);
    DrawLabelItems(app, paper, z);
}

}  // namespace yorimaru
