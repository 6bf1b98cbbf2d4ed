#include "render/itemfit.h"

#include "document/addressroles.h"
#include "document/fontstyle.h"
#include "render/surface.h"
#include "render/verticaltext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <functional>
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
// Widths a font keeps at most: a shared meter of a long run forgets them all past this many, so
// that a list of a million addresses costs no more memory than one of ten thousand.
constexpr qsizetype kKeptWidths = 8192;
// Font sizes a fitted text is reduced to are whole hundredths of a point, and no smaller than
// this (a text that needs less is drawn at it, past the edge).
constexpr double kLeastPoints = 0.01;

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

bool IsBlank(QChar c) { return c == u' ' || c == u'\u3000'; }
}  // namespace

struct TextMeter::Cache {
    // One font: its metrics and the widths measured with it, since a run measures the same texts
    // again whenever its start or range changes.
    struct Font {
        QFontMetricsF metrics;
        QHash<QString, double> widths;
        QRawFont column;                 // for vertical columns; made when first measured
        QHash<QString, double> lengths;  // of vertical columns, by their shown text
        // The advance of a character as the drawing shapes it among characters of a script
        // (PlainSum), by the script and the character.
        QHash<quint32, double> advances;
        // The largest difference seen between a text's PlainSum and its shaped width, and how
        // many texts were measured both ways.
        double largestMiss = 0;
        int checked = 0;
    };
    Font& FontFor(const QString& fontName, double points, int style);
    QImage device{1, 1, QImage::Format_RGB32};
    std::map<std::tuple<QString, double, int>, Font> fonts;
};

namespace {
// Texts measured with a font both ways (PlainSum and shaped) before its sums are trusted.
constexpr int kCheckedTexts = 16;
// The characters a font keeps the advances of at most.
constexpr qsizetype kKeptAdvances = 8192;

// A character of the script, for measuring a neutral character (a digit, a blank, a hyphen) as
// it is shaped among that script's letters; nullptr for a script the meter does not sum.
const char16_t* ScriptSample(QChar::Script script) {
    switch (script) {
        case QChar::Script_Han:
            return u"一";
        case QChar::Script_Hiragana:
            return u"あ";
        case QChar::Script_Katakana:
            return u"ア";
        case QChar::Script_Latin:
            return u"a";
        default:
            return nullptr;
    }
}

// Whether a character is shaped on its own, whatever stands beside it: no mark, joiner,
// control, surrogate or unassigned character, and no script whose letters join or combine.
bool SummableChar(QChar c) {
    if (c.isSurrogate() || c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
        return false;
    switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
    }
    const QChar::Script script = c.script();
    return script == QChar::Script_Common || ScriptSample(script) != nullptr;
}

// The text's width as the sum of its characters' advances, each shaped once in the script the
// text engine gives it (a neutral character takes the script before it, those at the start the
// first script after them), cached in the font; -1 for a text with a character that is not
// summable. The same as the shaped width but for kerning between pairs.
double PlainSum(const QString& text, QFontMetricsF& metrics, QHash<quint32, double>& advances) {
    QChar::Script script = QChar::Script_Common;
    for (QChar c : text) {
        if (!SummableChar(c)) return -1;
        if (c.script() != QChar::Script_Common && script == QChar::Script_Common)
            script = c.script();
    }
    double sum = 0;
    for (QChar c : text) {
        if (c.script() != QChar::Script_Common) script = c.script();
        const quint32 key = (quint32(script) << 16) | c.unicode();
        auto known = advances.constFind(key);
        if (known == advances.constEnd()) {
            double advance;
            if (script == QChar::Script_Common || c.script() == script) {
                advance = metrics.horizontalAdvance(QString(c));
            } else {
                const QString sample = QString::fromUtf16(ScriptSample(script));
                advance = metrics.horizontalAdvance(sample + c) - metrics.horizontalAdvance(sample);
            }
            if (advances.size() >= kKeptAdvances) advances.clear();
            known = advances.insert(key, advance);
        }
        sum += *known;
    }
    return sum;
}
}  // namespace

thread_local TextMeter::Cache* TextMeter::shared_ = nullptr;

TextMeter::TextMeter() = default;

TextMeter::~TextMeter() = default;

TextMeter::Cache::Font& TextMeter::Cache::FontFor(const QString& fontName, double points,
                                                  int style) {
    const auto k = std::make_tuple(fontName, points, style);
    auto it = fonts.find(k);
    if (it == fonts.end()) {
        // A fitted run tries many sizes: the meter keeps a sheet's worth of fonts.
        if (fonts.size() >= 512) fonts.clear();
        it = fonts
                 .emplace(k, Font{QFontMetricsF(MeasuredFont(fontName, points, style), &device),
                                  {},
                                  {},
                                  {},
                                  {},
                                  0,
                                  0})
                 .first;
    }
    return it->second;
}

std::unique_ptr<TextMeter::Cache> TextMeter::NewCache() {
    auto cache = std::make_unique<TextMeter::Cache>();
    cache->device.setDotsPerMeterX(kDotsPerMetreAt1440);
    cache->device.setDotsPerMeterY(kDotsPerMetreAt1440);
    return cache;
}

TextMeter::Cache& TextMeter::Fonts() {
    if (cache_) return *cache_;
    if (shared_) return *shared_;
    cache_ = NewCache();
    return *cache_;
}

TextMeter::SharedScope::SharedScope() : outer_(shared_) {
    if (!shared_) {
        cache_ = NewCache();
        shared_ = cache_.get();
    }
}

TextMeter::SharedScope::~SharedScope() { shared_ = outer_; }

double TextMeter::ColumnLength(const QString& text, const QString& fontName, double points,
                               int fontStyle, int direction) {
    if (text.isEmpty() || !(points > 0) || !std::isfinite(points)) return 0;
    const int style = FontFaceOf(fontStyle) ? fontStyle : 0;  // one font for every other code
    Cache::Font& f = Fonts().FontFor(fontName, points, style);
    const QString shown = VerticalColumnText(text, direction);
    const auto known = f.lengths.constFind(shown);
    if (known != f.lengths.constEnd()) return *known;
    if (!f.column.isValid()) {
        // One pixel of this device is one twip.
        f.column = RawFontFor(MeasuredFont(fontName, points, style), points * 20, &Fonts().device);
    }
    const double length = ShapeVertical(f.column, shown, direction == kVerticalTateChuYoko).height;
    if (shown.size() <= kCachedChars) {
        if (f.lengths.size() >= kKeptWidths) f.lengths.clear();
        f.lengths.insert(shown, length);
    }
    return length;
}

double TextMeter::Width(const QString& text, const QString& fontName, double points,
                        int fontStyle) {
    if (text.isEmpty() || !(points > 0) || !std::isfinite(points)) return 0;
    const int style = FontFaceOf(fontStyle) ? fontStyle : 0;  // one font for every other code
    Cache::Font& f = Fonts().FontFor(fontName, points, style);
    const auto known = f.widths.constFind(text);
    if (known != f.widths.constEnd()) return *known;
    const double w = MeasuredWidth(f.metrics, text);
    if (text.size() <= kCachedChars) {
        if (f.widths.size() >= kKeptWidths) f.widths.clear();
        f.widths.insert(text, w);
    }
    return w;
}

double TextMeter::WidthWithin(const QString& text, const QString& fontName, double points,
                              int fontStyle, double room) {
    if (text.isEmpty() || !(points > 0) || !std::isfinite(points)) return 0;
    const int style = FontFaceOf(fontStyle) ? fontStyle : 0;
    Cache::Font& f = Fonts().FontFor(fontName, points, style);
    const auto known = f.widths.constFind(text);
    if (known != f.widths.constEnd()) return *known;
    // Half an em (twips at 1440 dpi) and four times the worst kerning seen keep a sum that
    // plainly fits from one that only nearly does.
    const double margin = points * 10 + 4 * f.largestMiss;
    if (text.size() <= kCachedChars && (f.checked < kCheckedTexts || room - margin > 0)) {
        const double sum = PlainSum(text, f.metrics, f.advances);
        if (sum >= 0 && f.checked >= kCheckedTexts && sum <= room - margin) return sum;
        if (sum >= 0) {
            const double width = Width(text, fontName, points, fontStyle);
            f.largestMiss = std::max(f.largestMiss, std::abs(width - sum));
            ++f.checked;
            return width;
        }
    }
    return Width(text, fontName, points, fontStyle);
}

double TextMeter::LineHeight(const QString& fontName, double points, int fontStyle) {
    if (!(points > 0) || !std::isfinite(points)) return 0;
    const int style = FontFaceOf(fontStyle) ? fontStyle : 0;
    return Fonts().FontFor(fontName, points, style).metrics.height();
}

namespace {

// The length of a text along its line (or column) at a size.
using Measure = std::function<double(const QString&, double points)>;

// One line fitted into the room by condensing, then by a smaller size.
FittedLine Condensed(const QString& text, double points, double room, const Measure& measure) {
    FittedLine line{text, points, 100, 0, measure(text, points)};
    if (line.length <= room || room <= 0 || line.length <= 0) return line;
    int stretch = int(std::floor(100 * room / line.length));
    if (stretch >= kLeastStretch) {
        line.stretch = stretch;
        line.length = line.length * stretch / 100;
        return line;
    }
    // Smaller, at the least stretch: the size that fits is near proportional to the room, but a
    // font's widths are not quite, so each try measures and the next corrects.
    double natural = line.length;
    double size = points;
    for (int attempt = 0; attempt < 24; ++attempt) {
        const double ratio = room * 100 / (natural * kLeastStretch);
        size = std::floor(size * std::min(ratio, 0.999) * 100) / 100;
        if (size < kLeastPoints) {
            size = kLeastPoints;
            natural = measure(text, size);
            break;
        }
        natural = measure(text, size);
        if (natural * kLeastStretch / 100 <= room) break;
    }
    line.points = size;
    stretch = natural > 0 ? std::min(100, int(std::floor(100 * room / natural))) : 100;
    line.stretch = std::max(kLeastStretch, stretch);
    line.length = natural * line.stretch / 100;
    return line;
}

bool EndsWithBreakWord(const QString& text, qsizetype end) {
    const QStringView head = QStringView(text).left(end);
    return head.endsWith(u"丁目") || head.endsWith(u"番地") || head.endsWith(u"号");
}

// Where a text that runs past the room breaks: the end of its first line (the blanks there
// belong to neither line), or 0 when no character fits.
qsizetype BreakPoint(const QString& text, double points, double room, const Measure& measure) {
    // The longest beginning that fits (the lengths of beginnings grow with them).
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo + 1) / 2;
        if (measure(text.left(mid), points) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && lo < text.size() && text[lo].isLowSurrogate()) --lo;  // a pair stays whole
    const qsizetype fits = lo;
    for (qsizetype p = fits; p > 0; --p) {
        if (p < text.size() && IsBlank(text[p]) && !IsBlank(text[p - 1])) return p;
        if (EndsWithBreakWord(text, p) && p < text.size()) return p;
    }
    return fits;
}

}  // namespace

FittedItem FitItemText(const QString& text, const ItemFont& font, int mode, bool address,
                       double room, TextMeter& meter, double acrossRoom) {
    const bool vertical = IsVertical(font.direction);
    const Measure measure = [&](const QString& t, double points) {
        return vertical ? meter.ColumnLength(t, font.name, points, font.style, font.direction)
                        : meter.Width(t, font.name, points, font.style);
    };
    FittedItem item;
    item.room = room;
    item.acrossRoom = acrossRoom;
    mode = EffectiveFitMode(mode, address);
    if (mode == kFitNone) {
        // Measured only when asked to fit: the drawing of an item that is not is as it always was.
        item.lines.push_back(FittedLine{text, font.points, 100, 0, 0});
        return item;
    }
    // A text that plainly fits is not shaped (TextMeter::WidthWithin).
    const double natural = vertical
                               ? measure(text, font.points)
                               : meter.WidthWithin(text, font.name, font.points, font.style, room);
    if (natural <= room || room <= 0 || text.isEmpty()) {
        item.lines.push_back(FittedLine{text, font.points, 100, 0, natural});
    } else if (mode == kFitCondense) {
        item.lines.push_back(Condensed(text, font.points, room, measure));
    } else {
        // The break only asks whether a beginning fits.
        const Measure within = [&](const QString& t, double points) {
            return vertical ? measure(t, points)
                            : meter.WidthWithin(t, font.name, points, font.style, room);
        };
        const qsizetype end = BreakPoint(text, font.points, room, within);
        qsizetype next = end;
        while (next < text.size() && IsBlank(text[next])) ++next;
        QString first = text.left(end);
        while (!first.isEmpty() && IsBlank(first.back())) first.chop(1);
        const QString second = text.mid(next);
        if (first.isEmpty() || second.isEmpty()) {
            item.lines.push_back(Condensed(text, font.points, room, measure));
        } else {
            item.lines.push_back(
                FittedLine{first, font.points, 100, 0, within(first, font.points)});
            FittedLine line = Condensed(second, font.points, room, measure);
            line.offset = meter.LineHeight(font.name, font.points, font.style);
            // A line's bottom is a line height (of its own size) below its top; a column's left
            // side is where it is placed.
            item.across = vertical
                              ? line.offset
                              : line.offset + meter.LineHeight(font.name, line.points, font.style);
            item.lines.push_back(line);
        }
    }
    for (const FittedLine& line : item.lines) item.length = std::max(item.length, line.length);
    item.fits = item.length <= room && item.across <= acrossRoom;
    return item;
}

int EffectiveFitMode(int mode, bool address) {
    if (!IsFitMode(mode) || (mode == kFitWrap && !address)) return kFitNone;
    return mode;
}

bool IsAddressRole(ItemRole role) {
    return role == ItemRole::Address1 || role == ItemRole::Address2 || role == ItemRole::Address3;
}

FittedItem FitLabelItem(const SheetView& v, int k, int i, const QString& text, TextMeter& meter) {
    const LabelSetting& s = (*v.settings)[size_t(k)];
    const ItemFont font{s.FontName[size_t(i)], double(s.FontSize[size_t(i)]),
                        s.FontStyle[size_t(i)], s.WritingDirection[size_t(i)]};
    return FitItemText(text, font, s.FitMode[size_t(i)], IsAddressRole(v.roles[size_t(i)]),
                       ItemRoom(s, i, v.style), meter, ItemAcrossRoom(s, i, v.style));
}

double ItemAcrossRoom(const LabelSetting& s, int i, const SheetStyle* style) {
    const double height = style ? style->labelHeight : kLabelHeight;
    return IsVertical(s.WritingDirection[size_t(i)])
               ? double(s.LeftLineStartPoi[size_t(i)]) * kTwipsPerMm
               : height - double(s.UpperLineStartPoi[size_t(i)]) * kTwipsPerMm;
}

double ItemRoom(const LabelSetting& s, int i, const SheetStyle* style) {
    const double width = style ? style->labelWidth : kLabelWidth;
    const double height = style ? style->labelHeight : kLabelHeight;
    return IsVertical(s.WritingDirection[size_t(i)])
               ? height - double(s.UpperLineStartPoi[size_t(i)]) * kTwipsPerMm
               : width - double(s.LeftLineStartPoi[size_t(i)]) * kTwipsPerMm;
}

void DrawFittedItem(const FittedItem& item, int direction, double x, double y, double scale,
                    Surface& s) {
    const bool vertical = IsVertical(direction);
    for (const FittedLine& line : item.lines) {
        s.SetFontSize(line.points * scale);
        s.SetFontStretch(line.stretch);
        if (vertical) {
            s.SetCurrentX(x - line.offset * scale);
            s.SetCurrentY(y);
            s.PrintVertical(line.text, direction);
        } else {
            s.SetCurrentX(x);
            s.SetCurrentY(y + line.offset * scale);
            s.Print(line.text);
        }
    }
    s.SetFontStretch(100);
}

int JointNamesNameItem(const std::array<ItemRole, kItemMax>& roles, const LabelSetting& s) {
    int name = -1;
    bool joint = false;
    for (int i = 0; i < kItemMax; ++i) {
        if (s.Item[size_t(i)] != 1) continue;
        if (roles[size_t(i)] == ItemRole::Name && name < 0) name = i;
        if (roles[size_t(i)] == ItemRole::JointName) joint = true;
    }
    return joint ? name : -1;
}

bool DrawnWithTheName(const std::array<ItemRole, kItemMax>& roles, const LabelSetting& s, int i) {
    return roles[size_t(i)] == ItemRole::JointName && JointNamesNameItem(roles, s) >= 0;
}

std::vector<PlacedName> PlaceJointNames(const FittedLine& name, const QString& jointText,
                                        const LabelSetting& s, int nameItem,
                                        const SheetStyle* style, TextMeter& meter) {
    std::vector<PlacedName> out;
    const size_t n = size_t(nameItem);
    const ItemFont font{s.FontName[n], double(s.FontSize[n]), s.FontStyle[n],
                        s.WritingDirection[n]};
    if (!(font.points > 0) || !std::isfinite(font.points)) return out;
    const bool vertical = IsVertical(font.direction);
    auto measure = [&](const QString& t, double points) {
        return vertical ? meter.ColumnLength(t, font.name, points, font.style, font.direction)
                        : meter.Width(t, font.name, points, font.style);
    };
    // Where the 氏名's given name starts, as it is drawn.
    const qsizetype given = GivenNameStart(name.text);
    const double givenAlong =
        given > 0 ? measure(name.text.left(given), name.points) * name.stretch / 100 : 0;
    const double pitch = meter.LineHeight(font.name, font.points, font.style);
    const double room = ItemRoom(s, nameItem, style);
    // A name is condensed when the 氏名 is, never wrapped.
    const int mode = s.FitMode[n] == kFitNone ? kFitNone : kFitCondense;
    const QStringList names = SplitJointNames(jointText);
    for (qsizetype j = 0; j < names.size(); ++j) {
        PlacedName placed;
        placed.along = GivenNameStart(names[j]) > 0 ? 0 : givenAlong;
        placed.fitted = FitItemText(names[j], font, mode, false, room - placed.along, meter);
        if (mode == kFitNone) {
            placed.fitted.length = vertical ? measure(names[j], font.points)
                                            : meter.WidthWithin(names[j], font.name, font.points,
                                                                font.style, placed.fitted.room);
            placed.fitted.fits = placed.fitted.length <= placed.fitted.room;
        }
        for (FittedLine& line : placed.fitted.lines) line.offset = pitch * double(j + 1);
        out.push_back(std::move(placed));
    }
    return out;
}

void DrawJointNames(const SheetView& v, int k, int nameItem, const FittedItem& name, double x,
                    double y, double scale, Surface& s, TextMeter& meter) {
    const LabelSetting& set = (*v.settings)[size_t(k)];
    const int joint =
        int(std::find(v.roles.begin(), v.roles.end(), ItemRole::JointName) - v.roles.begin());
    if (joint >= kItemMax || name.lines.empty()) return;
    const QString text = (*v.texts)[size_t(k)].ItemText[size_t(joint)].trimmed();
    const int direction = set.WritingDirection[size_t(nameItem)];
    const bool vertical = IsVertical(direction);
    for (const PlacedName& p :
         PlaceJointNames(name.lines.front(), text, set, nameItem, v.style, meter)) {
        const double along = p.along * scale;
        DrawFittedItem(p.fitted, direction, vertical ? x : x + along, vertical ? y + along : y,
                       scale, s);
    }
}

QStringList SplitJointNames(const QString& text) {
    QStringList names;
    QString name;
    auto take = [&] {
        const QString t = name.trimmed();
        if (!t.isEmpty()) names.append(t);
        name.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'、' || c == u',' || c == u'，') {
            take();
        } else if (c == u'\u3000' && i + 1 < text.size() && text[i + 1] == u'\u3000') {
            while (i + 1 < text.size() && IsBlank(text[i + 1])) ++i;
            take();
        } else {
            name += c;
        }
    }
    take();
    return names;
}

qsizetype GivenNameStart(const QString& name) {
    QString core = name;
    while (!core.isEmpty() && IsBlank(core.back())) core.chop(1);
    if (EndsWithHonorific(core)) {
        // Drop the honorific and the blanks before it.
        for (const char16_t* h : {u"様", u"殿", u"御中", u"先生", u"各位", u"行"}) {
            const QString word = QString::fromUtf16(h);
            if (core.endsWith(word)) {
                core.chop(word.size());
                break;
            }
        }
        while (!core.isEmpty() && IsBlank(core.back())) core.chop(1);
    }
    const qsizetype blank = std::find_if(core.begin(), core.end(), IsBlank) - core.begin();
    if (blank <= 0 || blank >= core.size()) return 0;
    qsizetype start = blank;
    while (start < core.size() && IsBlank(core[start])) ++start;
    return start;
}

}  // namespace yorimaru
