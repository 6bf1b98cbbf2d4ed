#include "render/itemdrawing.h"

#include "document/itemdraw.h"
#include "render/surface.h"

namespace yorimaru {

QString PostcodeBoxDigits(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (digits.size() == 7) break;
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c >= u'０' && c <= u'９')
            digits += QChar(u'0' + (c.unicode() - u'０'));
    }
    return digits;
}

namespace {

void DrawPostcodeBoxes(const LabelSetting& set, int i, const QString& shown, Surface& s,
                       double scale) {
    const double x = s.CurrentX(), y = s.CurrentY();
    const double k = BoxScaleFactor(set.ItemBoxScale[i]) * kTwipsPerMm * scale;
    const double w = kPostcodeBoxWidthMm * k, h = kPostcodeBoxHeightMm * k;
    if (set.ItemDraw[i] == kDrawPostcodeBoxesOutlined) {
        s.SetDrawStyle(Surface::Solid);
        s.SetDrawWidth(1);
        for (const double left : kPostcodeBoxLeftMm)
            s.Box(x + left * k, y, x + left * k + w, y + h);
    }
    // A half-width digit's cell: half an em wide, one em high (20 twips a point).
    const double em = s.FontSize() * 20;
    const QString digits = PostcodeBoxDigits(shown);
    for (qsizetype d = 0; d < digits.size(); ++d) {
        s.SetCurrentX(x + kPostcodeBoxLeftMm[size_t(d)] * k + (w - em / 2) / 2);
        s.SetCurrentY(y + (h - em) / 2);
        s.Print(digits.mid(d, 1));
    }
}

}  // namespace

bool DrawItemInItsMode(const SheetView& view, const LabelSetting& set, int i, const QString& shown,
                       Surface& surface, double scale) {
    const int mode = set.ItemDraw[i];
    if (IsPostcodeBoxes(mode)) {
        DrawPostcodeBoxes(set, i, shown, surface, scale);
        return true;
    }
    if (mode == kDrawCustomerBarcode) {
        if (view.drawBarcode) {
            const int32_t colour = set.FontColor[i];
            view.drawBarcode(surface, shown, double(set.FontSize[i]), scale);
            surface.SetForeColor(colour);
        }
        return true;
    }
    return false;
}

}  // namespace yorimaru
