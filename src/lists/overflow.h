#pragma once

#include "document/app.h"
#include "render/itemfit.h"

#include <QString>

#include <memory>
#include <vector>

namespace yorimaru {

class AddressList;
class MergePlan;
struct ItemMapping;
struct LabelRules;

// TextMeter (render/itemfit.h) measures as the sheet drawing prints.

// A merged text that runs past the right edge of its label, or past the bottom edge for an item
// written vertically, after the item's fitting (FitMode) did what it could.
struct TextOverflow {
    int record = 0;         // index into AddressList::Records()
    int item = 0;           // 0..9
    int position = 0;       // the label position (0-based) the record is printed at
    double textWidth = 0;   // twips along the line as drawn (the longest line of a wrapped item):
                            // across, or down for a vertical item
    double room = 0;        // twips from the item's start to the label's right (bottom) edge
    bool vertical = false;  // the item is written top to bottom
    bool cut = false;       // the field is longer than a label shows (kMaxValueChars): only
                            // its beginning was measured, and is printed
    QString text;           // the text measured, as printed
    // For a wrapped item whose second line runs past the label's bottom edge (for a vertical
    // item: whose second column runs past its left edge), or joint names whose last line
    // (column) beside the 氏名 does, twips past that edge; else 0.
    double across = 0;
    // For a wrapped item whose second line (column) is drawn over another printed text item of
    // the label, that item (0..9, the first in order); else -1. Such an item is listed also when
    // it is within the label's edges.
    int overlaps = -1;
};

// How an item drawn as the customer barcode sits on its label: the width of its bars with the
// clear zone on both sides (twips, from the item's place, BarcodeGeometryFor its font size), the
// room to the label's right edge, and twips the zone's bottom passes the label's bottom edge
// (else 0). The size needs no postcode table: 67 bars at the pitch of the size.
struct BarcodeReach {
    double width = 0;
    double room = 0;
    double across = 0;
    bool Fits() const { return width <= room && across <= 0; }
};
BarcodeReach BarcodeReachOf(const LabelSetting& setting, int i, const SheetStyle* style = nullptr);

// The mapped items of the run's records whose text as printed (RecordTexts with `rules` and the
// design's texts at the record's position when given: joined columns, honorifics, the joint
// names, the postcode's form), measured with the font and size of that
// item of the label at the record's position, reaches past the right edge of the label
// (4751 twips from its left edge), or for a vertical item past its bottom edge (2398 twips from
// its top edge; the label of `style` when one is given), as the drawing fits it (a condensed or
// wrapped item is listed only when it still does not fit, also when its second line runs past
// the bottom edge, or the left edge for a vertical item: TextOverflow::across). Items that are not
// printed (Item flag other than 1), have no size, or are drawn as postcode boxes are not
// measured. An item drawn as the customer barcode is listed when its text (its column, or in a
// run over columns for an item without one the record's postcode and address, BarcodeItemText)
// begins with a postcode and its bars or their clear zone pass the label's right edge (textWidth
// past room) or its bottom edge (across), by BarcodeReachOf. A wrapped item whose second line
// (column) is drawn over the text of another printed item of the label (as that item is drawn,
// fitted by its mode) is listed with that item (TextOverflow::overlaps). A field longer than a
// label shows is always listed. In the order of the run, items in order; at most `limit` of them
// (all when limit < 0). Only the items whose role in `rules` is an address wrap; the 連名 item's
// names are measured under the 氏名 item, as drawn (listed as the 連名 item when one of them runs
// past the right edge or the last one past the bottom edge; for a vertical 氏名 past the bottom
// edge or the left edge).
std::vector<TextOverflow> FindOverflows(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping, const LabelRules& rules,
                                        const LabelSettingArray& settings, TextMeter& meter,
                                        int limit = -1, const LabelTextArray* design = nullptr,
                                        const SheetStyle* style = nullptr);

}  // namespace yorimaru
