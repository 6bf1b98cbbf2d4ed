#include "render/sheet.h"

#include "document/fontstyle.h"
#include "render/itemdrawing.h"
#include "render/itemfit.h"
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
    TextMeter meter;  // measures only for items that fit their text
    for (int k = 0; k < count; ++k) {
        const LabelSetting& set = (*v.settings)[k];
        const LabelText& text = (*v.texts)[k];
        const LabelRect r = LabelRectOf(*g, k);
        // The 連名 item's names go beside the 氏名 item.
        const int nameItem = JointNamesNameItem(v.roles, set);
        for (int i = 0; i < kItemMax; ++i) {
            if (set.Item[i] != 1 || DrawnWithTheName(v.roles, set, i)) continue;
            const double size = double(set.FontSize[i]) * scale;
            // A file can carry a size the dialogs never give; such an item is not drawn.
            if (!(size > 0) || !std::isfinite(size)) continue;
            s.SetFontName(set.FontName[i]);
            ApplyFontStyle(s, set.FontStyle[i]);
            s.SetForeColor(set.FontColor[i]);
            const QString shown = TrimBlanks(text.ItemText[i]);
            const double x = (r.left + double(set.LeftLineStartPoi[i]) * kTwipsPerMm + dx) * scale;
            const double y = (r.top + double(set.UpperLineStartPoi[i]) * kTwipsPerMm + dy) * scale;
            if (set.ItemDraw[i] != kDrawText && IsItemDraw(set.ItemDraw[i])) {
                // Boxes or a barcode, from the item's place, in its size.
                s.SetFontSize(size);
                s.SetCurrentX(x);
                s.SetCurrentY(y);
                DrawItemInItsMode(v, k, i, shown, s, scale);
            } else {
                const FittedItem fitted = FitLabelItem(v, k, i, shown, meter);
                DrawFittedItem(fitted, set.WritingDirection[i], x, y, scale, s);
                if (i == nameItem) DrawJointNames(v, k, i, fitted, x, y, scale, s, meter);
            }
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
