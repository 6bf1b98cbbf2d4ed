#pragma once

#include "document/app.h"

#include <QString>

#include <memory>
#include <vector>

namespace yorimaru {

class AddressList;
class MergePlan;
struct ItemMapping;

// Width of texts as the sheet drawing prints them, in twips at 100 %: the font at its point size
// on a device of 1440 dots per inch, so one device pixel is one twip. Every width measured is
// kept, so a text measured again in the same font costs a look-up.
class TextMeter {
public:
    TextMeter();
    ~TextMeter();
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    // fontStyle is the item's code: 1 and 3 italic, 2 and 3 bold, any other regular.
    double Width(const QString& text, const QString& fontName, double points, int fontStyle);
    // The length of the text written as a vertical column (direction 1 or 2), top to bottom,
    // in twips at 100 %, as the sheet drawing shapes it.
    double ColumnLength(const QString& text, const QString& fontName, double points, int fontStyle,
                        int direction);

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// A merged text that runs past the right edge of its label, or past the bottom edge for an item
// written vertically.
struct TextOverflow {
    int record = 0;         // index into AddressList::Records()
    int item = 0;           // 0..9
    int position = 0;       // the label position (0-based) the record is printed at
    double textWidth = 0;   // twips along the line: across, or down for a vertical item
    double room = 0;        // twips from the item's start to the label's right (bottom) edge
    bool vertical = false;  // the item is written top to bottom
    bool cut = false;       // the field is longer than a label shows (kMaxValueChars): only
                            // its beginning was measured, and is printed
};

// The mapped items of the run's records whose text, measured with the font and size of that
// item of the label at the record's position, reaches past the right edge of the label
// (4751 twips from its left edge), or for a vertical item past its bottom edge (2398 twips from
// its top edge; the label of `style` when one is given, a postcard's 5670 x 8392 twips). Items that
// are not printed (Item flag other than 1), have no size, or are drawn as postcode boxes or a
// barcode (ItemDraw) are not measured. A field longer than a label shows is always listed. In the
// order of the run, items in order; at most `limit` of them (all when limit < 0).
std::vector<TextOverflow> FindOverflows(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping,
                                        const LabelSettingArray& settings, TextMeter& meter,
                                        int limit = -1, const SheetStyle* style = nullptr);

}  // namespace yorimaru
