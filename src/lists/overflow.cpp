#include "lists/overflow.h"

#include "document/fontstyle.h"
#include "document/sheetstyle.h"
#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "postcode/barcodeitem.h"
#include "postcode/customerbarcode.h"
#include "render/itemdrawing.h"

#include <algorithm>
#include <cmath>

namespace yorimaru {

namespace {

// A rectangle on the label, twips from its top-left corner.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Boxes that share less than a twip across either way only touch.
bool Overlap(const Box& a, const Box& b) {
    constexpr double kTouch = 1;
    return a.left < b.right - kTouch && b.left < a.right - kTouch && a.top < b.bottom - kTouch &&
           b.top < a.bottom - kTouch;
}

// Where a line (column) of an item whose place is (x, y) is drawn: a line from its place right
// by its length and down by the font's line height; a column from its place down by its length
// and right by one em (20 twips a point).
Box LineBox(const FittedLine& line, const ItemFont& font, double x, double y, TextMeter& meter) {
    if (IsVertical(font.direction)) {
        const double left = x - line.offset;
        return Box{left, y, left + line.points * 20, y + line.length};
    }
    const double top = y + line.offset;
    return Box{x, top, x + line.length, top + meter.LineHeight(font.name, line.points, font.style)};
}

// The item of label setting s (other than `wrapped`) whose drawn text the box covers, fitted
// as the drawing fits it; -1 when none. Items drawn as boxes or a barcode, and joint names
// (drawn beside their 氏名), are passed over.
int ItemUnder(const Box& box, int wrapped, const LabelSetting& s, const ItemTexts& texts,
              const ItemRoles& roles, const SheetStyle* style, TextMeter& meter) {
    for (int j = 0; j < kItemMax; ++j) {
        const size_t n = size_t(j);
        if (j == wrapped || s.Item[n] != 1 || texts[n].isEmpty()) continue;
        if (IsItemDraw(s.ItemDraw[n]) && s.ItemDraw[n] != kDrawText) continue;
        if (DrawnWithTheName(roles, s, j)) continue;
        const ItemFont font{s.FontName[n], double(s.FontSize[n]), s.FontStyle[n],
                            s.WritingDirection[n]};
        if (!(font.points > 0) || !std::isfinite(font.points)) continue;
        const bool address = IsAddressRole(roles[n]);
        FittedItem fitted =
            FitItemText(texts[n], font, EffectiveFitMode(s.FitMode[n], address), address,
                        ItemRoom(s, j, style), meter, ItemAcrossRoom(s, j, style));
        const double x = double(s.LeftLineStartPoi[n]) * kTwipsPerMm;
        const double y = double(s.UpperLineStartPoi[n]) * kTwipsPerMm;
        for (FittedLine& line : fitted.lines) {
            if (line.length <= 0)  // not measured: an item that is not fitted
                line.length = IsVertical(font.direction)
                                  ? meter.ColumnLength(line.text, font.name, line.points,
                                                       font.style, font.direction)
                                  : meter.Width(line.text, font.name, line.points, font.style);
            if (Overlap(box, LineBox(line, font, x, y, meter))) return j;
        }
    }
    return -1;
}

}  // namespace

BarcodeReach BarcodeReachOf(const LabelSetting& s, int i, const SheetStyle* style) {
    const double width = style ? style->labelWidth : kLabelWidth;
    const double height = style ? style->labelHeight : kLabelHeight;
    const BarcodeGeometry g = BarcodeGeometryFor(double(s.FontSize[size_t(i)]));
    const double left = double(s.LeftLineStartPoi[size_t(i)]) * kTwipsPerMm;
    const double top = double(s.UpperLineStartPoi[size_t(i)]) * kTwipsPerMm;
    return BarcodeReach{g.totalWidth, width - left, std::max(0.0, top + g.totalHeight - height)};
}

std::vector<TextOverflow> FindOverflows(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping, const LabelRules& rules,
                                        const LabelSettingArray& settings, TextMeter& meter,
                                        int limit, const LabelTextArray* design,
                                        const SheetStyle* style) {
    const ItemRoles& roles = rules.roles;
    // In a run over columns a barcode item without a column encodes the record's address, not
    // the design's typed text (MergedSheetLabels).
    bool overColumns = false;
    for (int i = 0; i < kItemMax; ++i) overColumns = overColumns || mapping.Mapped(i);
    std::vector<TextOverflow> out;
    for (int r = 0; r < plan.RecordCount(); ++r) {
        const int position = plan.PositionOf(r);
        if (position >= kLabelMax) continue;
        const LabelSetting& s = settings[size_t(position)];
        const int record = plan.Records()[size_t(r)];
        std::array<bool, kItemMax> cuts{};
        const ItemTexts texts = RecordTexts(list, record, mapping, rules,
                                            design ? &(*design)[size_t(position)] : nullptr, &cuts);
        for (int i = 0; i < kItemMax; ++i) {
            if (s.Item[size_t(i)] != 1) continue;
            if (s.ItemDraw[size_t(i)] == kDrawCustomerBarcode && !DrawnWithTheName(roles, s, i)) {
                // The bars are drawn at their own size; only where they are matters. An item
                // without a size is not drawn at all.
                const double points = double(s.FontSize[size_t(i)]);
                if (!(points > 0) || !std::isfinite(points)) continue;
                const BarcodeReach reach = BarcodeReachOf(s, i, style);
                if (reach.Fits()) continue;
                LabelText label;
                for (int j = 0; j < kItemMax; ++j)
                    if (!overColumns || mapping.Mapped(j) ||
                        s.ItemDraw[size_t(j)] != kDrawCustomerBarcode)
                        label.ItemText[size_t(j)] = texts[size_t(j)];
                const QString text = BarcodeItemText(roles, label, i);
                // A text that begins with no postcode draws no bars (one that is not in the
                // table neither, which the postcode check lists).
                const PostcodeAndAddress parts = SplitPostcodeAndAddress(text);
                if (parts.postcode.isEmpty() || parts.address.isEmpty()) continue;
                out.push_back(TextOverflow{record, i, position, reach.width, reach.room, false,
                                           false, text, reach.across});
                if (limit >= 0 && int(out.size()) >= limit) return out;
                continue;
            }
            if (!mapping.Mapped(i)) continue;
            // Boxes are drawn in their own size, not as text.
            if (IsItemDraw(s.ItemDraw[size_t(i)]) && s.ItemDraw[size_t(i)] != kDrawText) continue;
            const QString& text = texts[size_t(i)];
            if (text.isEmpty()) continue;
            const bool cut = cuts[size_t(i)];
            if (DrawnWithTheName(roles, s, i)) {
                // The joint names, measured beside the 氏名 as they are drawn.
                const int name = JointNamesNameItem(roles, s);
                const QString& nameText = texts[size_t(name)];
                const ItemFont nameFont{s.FontName[size_t(name)], double(s.FontSize[size_t(name)]),
                                        s.FontStyle[size_t(name)],
                                        s.WritingDirection[size_t(name)]};
                const FittedItem drawnName = FitItemText(
                    nameText, nameFont, EffectiveFitMode(s.FitMode[size_t(name)], false), false,
                    ItemRoom(s, name, style), meter);
                const std::vector<PlacedName> placed =
                    PlaceJointNames(drawnName.lines.front(), text, s, name, style, meter);
                // The name that runs furthest past the edge stands for them; the last one,
                // furthest from the 氏名 across the lines, tells whether they pass the bottom
                // edge (the left edge for a vertical 氏名) as a wrapped item's second line does.
                const bool vertical = IsVertical(nameFont.direction);
                const PlacedName* worst = nullptr;
                for (const PlacedName& p : placed)
                    if (!p.fitted.fits &&
                        (!worst || p.fitted.length + p.along > worst->fitted.length + worst->along))
                        worst = &p;
                double across = 0;
                if (!placed.empty() && !placed.back().fitted.lines.empty()) {
                    const FittedLine& last = placed.back().fitted.lines.front();
                    const double reach =
                        vertical ? last.offset
                                 : last.offset +
                                       meter.LineHeight(nameFont.name, last.points, nameFont.style);
                    across = std::max(0.0, reach - ItemAcrossRoom(s, name, style));
                }
                if (!worst && across <= 0 && !cut) continue;
                const PlacedName* shown = worst ? worst : across > 0 ? &placed.back() : nullptr;
                const double width = shown ? shown->fitted.length + shown->along : 0;
                const double room =
                    shown ? shown->fitted.room + shown->along : ItemRoom(s, name, style);
                out.push_back(
                    TextOverflow{record, i, position, width, room, vertical, cut, text, across});
                if (limit >= 0 && int(out.size()) >= limit) return out;
                continue;
            }
            const bool vertical = IsVertical(s.WritingDirection[size_t(i)]);
            const double room = ItemRoom(s, i, style);
            const ItemFont font{s.FontName[size_t(i)], double(s.FontSize[size_t(i)]),
                                s.FontStyle[size_t(i)], s.WritingDirection[size_t(i)]};
            const bool address = IsAddressRole(roles[size_t(i)]);
            const int mode = EffectiveFitMode(s.FitMode[size_t(i)], address);
            // Measured as drawn: an item that is not fitted at its natural length; a wrapped
            // one also by where its second line ends.
            double width = 0;
            double across = 0;
            int overlaps = -1;
            if (mode == kFitNone) {
                width = vertical
                            ? meter.ColumnLength(text, font.name, font.points, font.style,
                                                 font.direction)
                            : meter.WidthWithin(text, font.name, font.points, font.style, room);
            } else {
                const FittedItem fitted = FitItemText(text, font, mode, address, room, meter,
                                                      ItemAcrossRoom(s, i, style));
                width = fitted.length;
                across = std::max(0.0, fitted.across - fitted.acrossRoom);
                // A second line may be drawn over the item below it (the column to its left).
                if (fitted.lines.size() > 1)
                    overlaps = ItemUnder(
                        LineBox(fitted.lines[1], font,
                                double(s.LeftLineStartPoi[size_t(i)]) * kTwipsPerMm,
                                double(s.UpperLineStartPoi[size_t(i)]) * kTwipsPerMm, meter),
                        i, s, texts, roles, style, meter);
            }
            if (width <= room && across <= 0 && !cut && overlaps < 0) continue;
            out.push_back(TextOverflow{record, i, position, width, room, vertical, cut, text,
                                       across, overlaps});
            if (limit >= 0 && int(out.size()) >= limit) return out;
        }
    }
    return out;
}

}  // namespace yorimaru
