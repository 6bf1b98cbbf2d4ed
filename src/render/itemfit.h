#pragma once

#include "document/app.h"
#include "render/sheetview.h"

#include <QString>

#include <limits>
#include <memory>
#include <vector>

namespace yorimaru {

class Surface;

// Widths of texts as the sheet drawing prints them, in twips at 100 %: the font at its point size
// on a device of 1440 dots per inch, so one device pixel is one twip. The fitting of items and
// the overflow check of lists measure with it, so that the preview, the paper, a PDF and the
// check make the same choices whatever the device. Every width measured is kept, so a text
// measured again in the same font costs a look-up. A meter makes its fonts when it first
// measures, so one that is never asked costs nothing.
class TextMeter {
public:
    TextMeter();
    ~TextMeter();
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    // fontStyle is the item's code: 1 and 3 italic, 2 and 3 bold, any other regular.
    double Width(const QString& text, const QString& fontName, double points, int fontStyle);
    // The width of a text when it is plainly within `room` twips: then possibly the sum of its
    // characters' advances (each shaped once, in the script it stands in), which differs from
    // Width only by kerning, well short of the room. Otherwise, and whenever the sum is not
    // sure, Width. So `WidthWithin(...) <= room` tells whether the text fits as Width does,
    // without shaping most texts that fit with room to spare. The first texts of each font are
    // shaped as well and the difference kept, which widens the margin for a font that kerns.
    double WidthWithin(const QString& text, const QString& fontName, double points, int fontStyle,
                       double room);
    // The length of the text written as a vertical column (a vertical direction), top to bottom,
    // in twips at 100 %, as the sheet drawing shapes it.
    double ColumnLength(const QString& text, const QString& fontName, double points, int fontStyle,
                        int direction);
    // The font's line height (ascent, descent and leading), twips at 100 %: the pitch of the
    // lines of a wrapped item and of the joint names.
    double LineHeight(const QString& fontName, double points, int fontStyle);

    struct Cache;

    // While a scope lives, every meter on its thread that has not measured yet measures with one
    // store of fonts and widths: a run drawn sheet by sheet, each sheet with a meter of its own,
    // keeps its fonts and measures a text that comes again on another sheet (a name, an
    // honorific) once. A scope inside another uses the outer one's store.
    class SharedScope {
    public:
        SharedScope();
        ~SharedScope();
        SharedScope(const SharedScope&) = delete;
        SharedScope& operator=(const SharedScope&) = delete;

    private:
        std::unique_ptr<Cache> cache_;
        Cache* outer_;
    };

private:
    static std::unique_ptr<Cache> NewCache();
    static thread_local Cache* shared_;
    Cache& Fonts();
    std::unique_ptr<Cache> cache_;
};

// One line (or column) of an item as drawn after fitting.
struct FittedLine {
    QString text;
    double points = 0;  // the font size at 100 %
    int stretch = 100;  // percent of the natural width (of the length, for a column)
    // Twips at 100 % from the item's place across the lines: down for a line, left for a column.
    double offset = 0;
    // As drawn, twips at 100 %: across for a line, down for a column. For a line that fits
    // with room to spare, possibly its width short of kerning (TextMeter::WidthWithin).
    double length = 0;
};

// An item's text as the drawing prints it.
struct FittedItem {
    std::vector<FittedLine> lines;
    bool fits = true;  // no line runs past the edge (room)
    // The longest line as drawn (twips at 100 %), and the room it had.
    double length = 0;
    double room = 0;
    // For a wrapped item, twips at 100 % from the item's place across its lines: down to the
    // bottom of the second line, or for a vertical item left to the left side of the second
    // column; 0 for one line. And the room across: to the label's bottom (left) edge.
    double across = 0;
    double acrossRoom = std::numeric_limits<double>::infinity();
};

// What fitting needs to know of an item.
struct ItemFont {
    QString name;
    double points = 0;  // at 100 %
    int style = 0;      // FontStyle code
    int direction = 0;  // WritingDirection
};

// Fits `text` into `room` twips (from the item's place to its label's right edge, or the bottom
// edge for a vertical item) by `mode` (FitMode):
// - kFitNone, or a text that fits: one line as it is.
// - kFitCondense: one line condensed along itself to the stretch that fits (whole percent, never
//   past the edge); below kLeastStretch it stays at that stretch and the font size is reduced
//   until it fits.
// - kFitWrap for an item whose `address` is true: the text breaks into a second line one line
//   height below (a column to the left for a vertical item), at the last blank, or after the last
//   丁目, 番地 or 号, that leaves the first line within the room, else at the last character
//   that fits; a second line that still runs past is condensed as by kFitCondense. For any other
//   item kFitWrap is kFitNone.
// A room of zero or less (the item starts past the edge) leaves the text as it is. A wrapped
// item fits only when its second line also ends within `acrossRoom` (FittedItem::across).
FittedItem FitItemText(const QString& text, const ItemFont& font, int mode, bool address,
                       double room, TextMeter& meter,
                       double acrossRoom = std::numeric_limits<double>::infinity());

// The room of item i of a label's settings: twips from its place to the label's right edge, or
// for a vertical item to its bottom edge.
double ItemRoom(const LabelSetting& setting, int i, const SheetStyle* style = nullptr);
// The room across the lines of item i: twips from its place to the label's bottom edge, or for
// a vertical item (whose next column goes to the left) to its left edge.
double ItemAcrossRoom(const LabelSetting& setting, int i, const SheetStyle* style = nullptr);

// The mode an item is fitted by: kFitWrap only for an address item (else kFitNone), and
// kFitNone for a value that is no mode.
int EffectiveFitMode(int mode, bool address);

// Item i of label k of a view fitted by its FitMode: `text` is what the item shows.
FittedItem FitLabelItem(const SheetView& view, int k, int i, const QString& text, TextMeter& meter);

// Whether a role is one of the address items (住所1, 住所2, 住所3): only they wrap.
bool IsAddressRole(ItemRole role);

// Draws a fitted item with its place at (x, y) twips on the surface and every length times
// `scale`: each line in the surface's current font at its size x scale and its stretch. The
// stretch is 100 again afterwards.
void DrawFittedItem(const FittedItem& item, int direction, double x, double y, double scale,
                    Surface& surface);

// The 連名 item's names as a label prints them, beside its 氏名 item.
struct PlacedName {
    FittedItem fitted;  // one line, in the 氏名 item's font and size (condensed as it is)
    double along = 0;  // twips at 100 % from the 氏名's place along its line (or down its column)
};

// The 氏名 item whose joint names label k of a design with roles prints: the first printed item
// of that role, when the label also prints a 連名 item; -1 when there is none.
int JointNamesNameItem(const std::array<ItemRole, kItemMax>& roles, const LabelSetting& setting);
// Whether item i is a 連名 item drawn with its 氏名 (not at its own place).
bool DrawnWithTheName(const std::array<ItemRole, kItemMax>& roles, const LabelSetting& setting,
                      int i);

// The joint names of `jointText` (SplitJointNames) placed for the 氏名 item `nameItem` of a
// label, whose text as drawn is `name` (its first line): name n on line n + 1 under it (for a
// vertical 氏名, the column n + 1 to its left; FittedLine::offset), at one line height each, in
// its font and size. A name without a family name starts where the 氏名's given name starts, a
// full name where the 氏名 starts; each fitted as the 氏名 is (縮める) into the room left to the
// edge of the label of `style` (the generic label when it is nullptr, as ItemRoom).
std::vector<PlacedName> PlaceJointNames(const FittedLine& name, const QString& jointText,
                                        const LabelSetting& setting, int nameItem,
                                        const SheetStyle* style, TextMeter& meter);

// Draws the joint names of label k of a view beside its 氏名 item `nameItem`, drawn as `name`
// with its place at (x, y) on the surface at `scale`.
void DrawJointNames(const SheetView& view, int k, int nameItem, const FittedItem& name, double x,
                    double y, double scale, Surface& surface, TextMeter& meter);

// The joint names of a 連名 item's text: the parts between "、" (or ",", "，") or runs of two
// or more full-width blanks (a single blank stays inside a name, between the family name and the
// given name), trimmed, empty parts dropped.
QStringList SplitJointNames(const QString& text);

// Where a name's given name starts: the number of characters of its family name and the blanks
// after it (the family name is the part before the first blank), or 0 for a name without one. An
// honorific at the end (様, 殿 ...) and the blanks before it do not make a family name.
qsizetype GivenNameStart(const QString& name);

}  // namespace yorimaru
