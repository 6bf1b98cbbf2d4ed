#include "lists/overflow.h"

#include "document/sheetstyle.h"
#include "lists/addresslist.h"
#include "lists/mergeplan.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <cmath>
#include <map>
#include <tuple>

namespace yorimaru {

namespace {
constexpr int kDotsPerMetreAt1440 = 56693;  // 1440 dots per inch
}  // namespace

struct TextMeter::Cache {
    // One font: its metrics and the widths measured with it, since a run measures the same texts
    // again whenever its start or range changes.
    struct Font {
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    QImage device{1, 1, QImage::Format_RGB32};
    std::map<std::tuple<QString, double, int>, Font> fonts;
};

TextMeter::TextMeter() : cache_(std::make_unique<Cache>()) {
    cache_->device.setDotsPerMeterX(kDotsPerMetreAt1440);
    cache_->device.setDotsPerMeterY(kDotsPerMetreAt1440);
}

TextMeter::~TextMeter() = default;

double TextMeter::Width(const QString& text, const QString& fontName, double points,
                        int fontStyle) {
    if (text.isEmpty() || !(points > 0) || !std::isfinite(points)) return 0;
    const int style = fontStyle >= 0 && fontStyle <= 3 ? fontStyle : 0;
    const auto k = std::make_tuple(fontName, points, style);
    auto it = cache_->fonts.find(k);
    if (it == cache_->fonts.end()) {
        QFont font(fontName);
        font.setPointSizeF(points);
        font.setItalic(style == 1 || style == 3);
        font.setBold(style == 2 || style == 3);
        it = cache_->fonts.emplace(k, Cache::Font{QFontMetricsF(font, &cache_->device), {}}).first;
    }
    Cache::Font& f = it->second;
    const auto known = f.widths.constFind(text);
    if (known != f.widths.constEnd()) return *known;
    const double w = f.metrics.horizontalAdvance(text);
    f.widths.insert(text, w);
    return w;
}

std::vector<TextOverflow> FindOverflows(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping,
                                        const LabelSettingArray& settings, TextMeter& meter,
                                        int limit) {
    std::vector<TextOverflow> out;
    for (int r = 0; r < plan.RecordCount(); ++r) {
        const int position = plan.PositionOf(r);
        if (position >= kLabelMax) continue;
        const LabelSetting& s = settings[size_t(position)];
        const int record = plan.Records()[size_t(r)];
        for (int i = 0; i < kItemMax; ++i) {
            const int column = mapping.column[size_t(i)];
            if (column < 0 || s.Item[size_t(i)] != 1) continue;
            const QString text = list.Value(record, column);
            if (text.isEmpty()) continue;
            const double room = kLabelWidth - double(s.LeftLineStartPoi[size_t(i)]) * kTwipsPerMm;
            const double width = meter.Width(text, s.FontName[size_t(i)],
                                             double(s.FontSize[size_t(i)]), s.FontStyle[size_t(i)]);
            if (width <= room) continue;
            out.push_back(TextOverflow{record, i, position, width, room});
            if (limit >= 0 && int(out.size()) >= limit) return out;
        }
    }
    return out;
}

}  // namespace yorimaru
