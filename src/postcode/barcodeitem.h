#pragma once

#include "document/app.h"
#include "postcode/customerbarcode.h"

#include <QString>

#include <functional>
#include <memory>

namespace yorimaru {

class PostcodeTable;
class Surface;

// An item drawn as the customer barcode (ItemDraw 2): its text is a postcode followed by its
// address, "100-0001 東京都千代田区千代田1-1" (a 〒 before the postcode, full-width digits and
// any blank between the two allowed).

// The postcode's seven digits and the address of an item's text; an empty postcode when the
// text does not begin with one.
struct PostcodeAndAddress {
    QString postcode;
    QString address;
};
PostcodeAndAddress SplitPostcodeAndAddress(const QString& text);

// The barcode of an item's text (BarcodeItemText: its own, or the label's postcode and
// address), or why there is none (nothing at all, no postcode at its start, no address, or what
// MakeCustomerBarcode says).
CustomerBarcodeResult BarcodeOfItemText(const PostcodeTable& table, const QString& text);

// Draws the barcode of an item's text at `scale` (1 on paper, the zoom on the preview) with the
// top-left corner of its clear zone at the surface's current position, in black, its size from
// `points` (clamped to 8-11.5 pt, as DrawCustomerBarcode); a text that gives no barcode draws
// nothing. The surface's colour is left black when something was drawn.
void DrawBarcodeItem(const PostcodeTable& table, Surface& surface, const QString& text,
                     double points, double scale);

// The SheetView::drawBarcode of a table (which it keeps alive).
std::function<void(Surface&, const QString&, double, double)> BarcodeDrawer(
    std::shared_ptr<const PostcodeTable> table);

// Whether a printed item of the document's labels is drawn as the customer barcode (only then is
// the postcode table needed to draw it).
bool HasBarcodeItem(const App& app);

}  // namespace yorimaru
