#pragma once

#include "render/sheetview.h"

#include <QString>

#include <array>

namespace yorimaru {

class Surface;

// The drawing of an item whose ItemDraw is not text: the postcode boxes here, the customer
// barcode through the view's drawBarcode (its encoding needs the postcode table, a layer above).

// The left edges of the postcard's seven postcode boxes, mm right of the item's position at
// 100 %, and each box's size (Japan Post's postcard: the boxes end 8.0 mm from the card's right
// edge, 12.0 mm below its top, so on a 100 mm card the item sits at 44.3 mm, 12.0 mm).
inline constexpr std::array<double, 7> kPostcodeBoxLeftMm{0, 7.0, 14.0, 21.6, 28.4, 35.2, 42.0};
inline constexpr double kPostcodeBoxWidthMm = 5.7, kPostcodeBoxHeightMm = 8.0;

// The digits a postcode box item shows: the text's digits (half- or full-width) in their order,
// at most seven, as half-width digits; whatever else the text holds ("〒", "-") is left out.
QString PostcodeBoxDigits(const QString& text);

// Draws item i of a label (settings `set`, its text trimmed as `shown`) in its ItemDraw mode
// with the item's place as the surface's current position and its font, size x scale and colour
// already set; true when the mode is not text and the item is drawn here (a barcode item of a
// view without drawBarcode draws nothing). The boxes: each digit centred (by the em box of a
// half-width digit) in its box, the boxes scaled by ItemBoxScale and `scale`; mode 3 outlines
// the boxes with a solid pen first. Leaves the font and colour as the item had them.
bool DrawItemInItsMode(const SheetView& view, const LabelSetting& set, int i, const QString& shown,
                       Surface& surface, double scale);

}  // namespace yorimaru
