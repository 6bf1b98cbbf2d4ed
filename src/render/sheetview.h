#pragma once

#include "document/app.h"

#include <QString>

#include <functional>
#include <memory>

namespace yorimaru {

class Surface;

// What one drawing of a sheet draws: the style, the texts and settings of its labels and the
// sheet-wide options. The preview, the printer and the tools all draw from a view; the texts need
// not be the document's (a sheet of merged addresses draws through the same code).
struct SheetView {
    // nullptr: the style is none of the table's; the preview shows the cleared paper and nothing
    // is printed.
    const SheetStyle* style = nullptr;
    // Label k draws (*texts)[k] with (*settings)[k]. The texts are drawn trimmed of blanks at
    // both ends and otherwise whole, whatever their length.
    const LabelTextArray* texts = nullptr;
    const LabelSettingArray* settings = nullptr;
    int16_t ruledLine = 0;        // option index: 0 frames, or outlines on a pre-cut style; 1 none
    int16_t ruledLineLen = 0;     // frame kind 0..5
    int16_t cuttingLine = 0;      // option index: 0 cutting lines (not on a pre-cut style), 1 none
    int16_t cuttingLineType = 0;  // cutting line kind 0..6
    int16_t posCorrectX = 0;      // mm added to printed texts of the pre-cut styles, right
    int16_t posCorrectY = 0;      // mm added to printed texts of the pre-cut styles, down
    double zoom = 1;              // the preview's scale: 0.5, 0.75, 1 or 2
    // The preview's zoom index 0..3: it chooses the pen width of the medium and thick frames on
    // every surface, the printer's too; any other value leaves the pen width as it is.
    int16_t zoomType = 2;
    int labelCount = 0;  // labels drawn, 0 .. style->labelCount
    // The texts as drawn when they differ from the document's (the 氏名 item with its
    // honorific); `texts` then points here.
    std::shared_ptr<const LabelTextArray> shownTexts;
    // What each item holds (the design's roles): address items may wrap, and the 連名 item's
    // names go under the 氏名 item.
    std::array<ItemRole, kItemMax> roles{};
    // Draws the customer barcode of an item's text (its postcode and address) with the top-left
    // corner of its clear zone at the surface's current position, from the item's font size in
    // points, at `scale`; the caller who has the postcode table sets it (SheetViewOf does not).
    // Without it a barcode item draws nothing.
    std::function<void(Surface& surface, const QString& text, double points, double scale)>
        drawBarcode;
};

// The view of the committed document: LabelTexts and LabelSettings in LabelStyle, its line
// options and position correction, at ViewZoom and MainViewZoomType, LabelCount labels (never
// more than the style's sheet holds). The view points into `app`, except that for a design with
// roles the first 氏名 item of each label that holds text is drawn with the design's honorific
// after it (a full-width blank between; none when the name ends with one already), and so is
// each joint name of the 連名 item drawn with it (the names then follow each other with "、"),
// while the document keeps the texts as typed.
SheetView SheetViewOf(const App& app);

}  // namespace yorimaru
