/*
 * Draws the label items that are not plain text: a postcode set digit by digit into boxes, and the
 * customer barcode. The item's mode picks the path; the barcode itself is drawn by a callback of
 * the view, which gets its text from the label's other items when the item has none of its own.
 */
#include "render/itemdrawing.h"

#include "document/itemdraw.h"
#include "render/surface.h"

namespace yorimaru {

// Other characters are skipped, not refused, so "〒100-0001" gives 1000001; digits past the seventh
// are dropped, and a shorter postcode comes back short.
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

// The text without the blanks (ASCII, ideographic, tabs) at its ends: an item of blanks only is
// empty here, as a user sees it.
QString WithoutBlanksAtEnds(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\u3000' || c == u'\t'; };
    qsizetype b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return text.mid(b, e - b);
}

}  // namespace

QString BarcodeItemText(const std::array<ItemRole, kItemMax>& roles, const LabelText& label,
                        int item) {
    // Text typed into the barcode item itself wins over anything gathered from the other items.
    if (QString own = WithoutBlanksAtEnds(label.ItemText[size_t(item)]); !own.isEmpty()) return own;
    const auto part = [&](int j) {
        return j == item ? QString() : WithoutBlanksAtEnds(label.ItemText[size_t(j)]);
    };
    QString text;
    for (int j = 0; j < kItemMax && text.isEmpty(); ++j)
        if (roles[size_t(j)] == ItemRole::Postcode) text = part(j);
    // Without a postcode the addresses are not looked at, and the result is empty.
    if (text.isEmpty()) return text;
    // The outer loop runs over roles, so Address1 precedes Address2 even when its item has the
    // higher index.
    for (const ItemRole role : {ItemRole::Address1, ItemRole::Address2, ItemRole::Address3})
        for (int j = 0; j < kItemMax; ++j) {
            if (roles[size_t(j)] != role) continue;
            const QString address = part(j);
            if (address.isEmpty()) continue;
            text += u' ';
            text += address;
        }
    return text;
}

namespace {

void DrawPostcodeBoxes(const LabelSetting& set, int i, const QString& shown, Surface& s,
                       double scale) {
    // Read before anything is drawn, because the digit loop below moves the current position.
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
        // Centres the digit in its box: at 12 points an em is 240 twips and the digit 120 wide, so
        // in a box 300 wide it starts 90 in. At most seven digits arrive, so the index stays
        // within 0 to 6.
        s.SetCurrentX(x + kPostcodeBoxLeftMm[size_t(d)] * k + (w - em / 2) / 2);
        s.SetCurrentY(y + (h - em) / 2);
        s.Print(digits.mid(d, 1));
    }
}

}  // namespace

// Returns false when the mode is neither boxes nor barcode, having drawn nothing. The view's
// settings and texts must be set and hold the label.
bool DrawItemInItsMode(const SheetView& view, int label, int i, const QString& shown,
                       Surface& surface, double scale) {
    const LabelSetting& set = (*view.settings)[size_t(label)];
    const int mode = set.ItemDraw[i];
    if (IsPostcodeBoxes(mode)) {
        DrawPostcodeBoxes(set, i, shown, surface, scale);
        return true;
    }
    if (mode == kDrawCustomerBarcode) {
        if (view.drawBarcode) {
            // Kept so that the item's colour can be put back after the callback, which may set its
            // own.
            const int32_t colour = set.FontColor[i];
            view.drawBarcode(surface, BarcodeItemText(view.roles, (*view.texts)[size_t(label)], i),
                             double(set.FontSize[i]), scale);
            surface.SetForeColor(colour);
        }
        // True even when the view has no barcode callback: the item then stays blank.
        return true;
    }
    return false;
}

}  // namespace yorimaru
