#include "render/sheet.h"

#include "document/fontstyle.h"
#include "render/itemdrawing.h"
#include "render/linework.h"
#include "render/sheetgeometry.h"
#include "render/surface.h"

#include <cmath>

namespace yorimaru {

namespace {

// Items of the labels on the sheet, at `scale`, with (dx, dy) twips added to every place.
void DrawItems(const SheetView& v, Surface& s, double scale, double dx, double dy) {
    const SheetStyle* g = v.style;
    if (!g || !v.texts || !v.settings) return;
    const int count = v.labelCount;
    for (int k = 0; k < count; ++k) {
        const LabelSetting& set = (*v.settings)[k];
        const LabelText& text = (*v.texts)[k];
        const LabelRect r = LabelRectOf(*g, k);
        for (int i = 0; i < kItemMax; ++i) {
            if (set.Item[i] != 1) continue;
            const double size = double(set.FontSize[i]) * scale;
            // A file can carry a size the dialogs never give; such an item is not drawn.
            if (!(size > 0) || !std::isfinite(size)) continue;
            s.SetFontName(set.FontName[i]);
            s.SetFontSize(size);
            ApplyFontStyle(s, set.FontStyle[i]);
            s.SetCurrentX((r.left + double(set.LeftLineStartPoi[i]) * kTwipsPerMm + dx) * scale);
            s.SetCurrentY((r.top + double(set.UpperLineStartPoi[i]) * kTwipsPerMm + dy) * scale);
            s.SetForeColor(set.FontColor[i]);
            const QString shown = TrimBlanks(text.ItemText[i]);
            if (DrawItemInItsMode(v, set, i, shown, s, scale)) {
                // boxes or a barcode
            } else if (IsVertical(set.WritingDirection[i]))
                s.PrintVertical(shown, set.WritingDirection[i]);
            else
                s.Print(shown);
            s.SetForeColor(0);
            s.SetFontBold(false);
            s.SetFontItalic(false);
        }
    }
}

}  // namespace

void ApplyFontStyle(Surface& s, int code) {
    if (const std::optional<FontFace> face = FontFaceOf(code)) {
        s.SetFontBold(face->bold);
        s.SetFontItalic(face->italic);
    }
}

void DrawLabelItems(const SheetView& view, Surface& surface, double scale) {
    DrawItems(view, surface, scale, 0, 0);
}

void DrawPrintedLabelItems(const SheetView& view, Surface& page) {
    if (!view.style) return;
    const bool corrected = view.style->preCut;
    const double dx = corrected ? view.posCorrectX * kTwipsPerMm : 0;
    const double dy = corrected ? view.posCorrectY * kTwipsPerMm : 0;
    DrawItems(view, page, 1, dx, dy);
}

void DrawSheet(const SheetView& view, Surface& paper) {
    paper.Clear();
    if (!view.style) return;
    const double z = view.zoom;
    const bool generic = !view.style->preCut;
    if (view.ruledLine == 0) {
        if (generic)
            DrawRuledFrames(view, paper, z);
        else
            DrawLabelOutlines(view, paper, z);
    }
    if (view.cuttingLine == 0 && generic) DrawCuttingLines(view, paper, z);
    DrawLabelItems(view, paper, z);
}

}  // namespace yorimaru
