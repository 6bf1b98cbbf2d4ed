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

// The text a customer barcode item is read from (postcode, then address): the item's own text
// (without the blanks, ASCII or ideographic, at its ends) when it holds one, else the label's
// 郵便番号 item (the first of that role with text) followed by its 住所1, 住所2 and 住所3 items
// that hold text, in that order (items of one role in their order), a blank between the parts, each
// without blanks at its ends. The item itself is never a part. Empty when the item is empty and no
// 郵便番号 item holds text. Whether the parts are printed does not matter: the barcode is the
// label's address.
QString BarcodeItemText(const std::array<ItemRole, kItemMax>& roles, const LabelText& label,
                        int item);

// Draws item i of label `label` of the view (its text trimmed as `shown`) in its ItemDraw mode
// with the item's place as the surface's current position and its font, size x scale and colour
// already set; true when the mode is not text and the item is drawn here (a barcode item of a
// view without drawBarcode draws nothing; its text is BarcodeItemText with the view's roles).
// The boxes: each digit centred (by the em box of a half-width digit) in its box, the boxes
// scaled by ItemBoxScale and `scale`; mode 3 outlines the boxes with a solid pen first. Leaves the
// font and colour as the item had them.
bool DrawItemInItsMode(const SheetView& view, int label, int i, const QString& shown,
                       Surface& surface, double scale);

}  // namespace yorimaru
