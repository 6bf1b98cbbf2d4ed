#include "lists/overflow.h"

#include "document/fontstyle.h"
#include "document/sheetstyle.h"
#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "render/verticaltext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace yorimaru {

namespace {
// The font a text is measured in; a style code none of the four measures as regular.
QFont MeasuredFont(const QString& name, double points, int style) {
    QFont font(name);
    font.setPointSizeF(points);
    const FontFace face = FontFaceOf(style).value_or(FontFace{});
    font.setItalic(face.italic);
    font.setBold(face.bold);
    return font;
}

constexpr int kDotsPerMetreAt1440 = 56693;  // 1440 dots per inch
// Qt's text engine keeps widths in 26.6 fixed point, which wraps past 2^25 device pixels (about
// 140,000 full-width characters at 12 points at 1440 dpi): longer texts are measured in pieces.
constexpr qsizetype kMeasuredPiece = 4096;
// Longer texts are measured each time: a list of long fields would otherwise keep them all.
constexpr qsizetype kCachedChars = 256;

double MeasuredWidth(const QFontMetricsF& metrics, const QString& text) {
    if (text.size() <= kMeasuredPiece) return metrics.horizontalAdvance(text);
    double width = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype n = std::min(kMeasuredPiece, text.size() - at);
        if (at + n < text.size() && text[at + n - 1].isHighSurrogate()) ++n;  // a pair stays whole
        width += metrics.horizontalAdvance(text.mid(at, n));
        at += n;
    }
    return width;
}
}  // namespace

struct TextMeter::Cache {
    // One font: its metrics and the widths measured with it, since a run measures the same texts
    // again whenever its start or range changes.
    struct Font {
        QFontMetricsF metrics;
        QHash<QString, double> widths;
        QRawFont column;                 // for vertical columns; made when first measured
        QHash<QString, double> lengths;  // of vertical columns, by their shown text
    };
    Font& FontFor(const QString& fontName, double points, int style);
    QImage device{1, 1, QImage::Format_RGB32};
    std::map<std::tuple<QString, double, int>, Font> fonts;
};

TextMeter::TextMeter() : cache_(std::make_unique<Cache>()) {
    cache_->device.setDotsPerMeterX(kDotsPerMetreAt1440);
    cache_->device.setDotsPerMeterY(kDotsPerMetreAt1440);
}

TextMeter::~TextMeter() = default;

TextMeter::Cache::Font& TextMeter::Cache::FontFor(const QString& fontName, double points,
                                                  int style) {
    const auto k = std::make_tuple(fontName, points, style);
    auto it = fonts.find(k);
    if (it == fonts.end()) {
        it =
            fonts
                .emplace(
                    k,
                    Font{QFontMetricsF(MeasuredFont(fontName, points, style), &device), {}, {}, {}})
                .first;
    }
    return it->second;
}

double TextMeter::ColumnLength(const QString& text, const QString& fontName, double points,
                               int fontStyle, int direction) {
    if (text.isEmpty() || !(points > 0) || !std::isfinite(points)) return 0;
    const int style = FontFaceOf(fontStyle) ? fontStyle : 0;  // one font for every other code
    Cache::Font& f = cache_->FontFor(fontName, points, style);
    const QString shown = VerticalColumnText(text, direction);
    const auto known = f.lengths.constFind(shown);
    if (known != f.lengths.constEnd()) return *known;
    if (!f.column.isValid()) {
        // One pixel of this device is one twip.
        f.column = RawFontFor(MeasuredFont(fontName, points, style), points * 20, &cache_->device);
    }
    const double length = ShapeVertical(f.column, shown).height;
    if (shown.size() <= kCachedChars) f.lengths.insert(shown, length);
    return length;
}

double TextMeter::Width(const QString& text, const QString& fontName, double points,
                        int fontStyle) {
    if (text.isEmpty() || !(points > 0) || !std::isfinite(points)) return 0;
    const int style = FontFaceOf(fontStyle) ? fontStyle : 0;  // one font for every other code
    Cache::Font& f = cache_->FontFor(fontName, points, style);
    const auto known = f.widths.constFind(text);
    if (known != f.widths.constEnd()) return *known;
    const double w = MeasuredWidth(f.metrics, text);
    if (text.size() <= kCachedChars) f.widths.insert(text, w);
    return w;
}

std::vector<TextOverflow> FindOverflows(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping,
                                        const LabelSettingArray& settings, TextMeter& meter,
                                        int limit, const SheetStyle* style) {
    const double labelWidth = style ? style->labelWidth : kLabelWidth;
    const double labelHeight = style ? style->labelHeight : kLabelHeight;
    std::vector<TextOverflow> out;
    for (int r = 0; r < plan.RecordCount(); ++r) {
        const int position = plan.PositionOf(r);
        if (position >= kLabelMax) continue;
        const LabelSetting& s = settings[size_t(position)];
        const int record = plan.Records()[size_t(r)];
        for (int i = 0; i < kItemMax; ++i) {
            const int column = mapping.column[size_t(i)];
            if (column < 0 || s.Item[size_t(i)] != 1) continue;
            if (IsItemDraw(s.ItemDraw[size_t(i)]) && s.ItemDraw[size_t(i)] != kDrawText) continue;
            bool cut = false;
            const QString text = list.Value(record, column, &cut);
            if (text.isEmpty()) continue;
            const int direction = s.WritingDirection[size_t(i)];
            const bool vertical = IsVertical(direction);
            const double room =
                vertical ? labelHeight - double(s.UpperLineStartPoi[size_t(i)]) * kTwipsPerMm
                         : labelWidth - double(s.LeftLineStartPoi[size_t(i)]) * kTwipsPerMm;
            const QString& font = s.FontName[size_t(i)];
            const double points = double(s.FontSize[size_t(i)]);
            const int style = s.FontStyle[size_t(i)];
            const double width = vertical ? meter.ColumnLength(text, font, points, style, direction)
                                          : meter.Width(text, font, points, style);
            if (width <= room && !cut) continue;
            out.push_back(TextOverflow{record, i, position, width, room, vertical, cut});
            if (limit >= 0 && int(out.size()) >= limit) return out;
        }
    }
    return out;
}

}  // namespace yorimaru
