#include "render/paintersurface.h"

#include "document/windowsrgb.h"
#include "render/barfont.h"
#include "render/verticaltext.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextLayout>

#include <cmath>
#include <numbers>

namespace yorimaru {

namespace {
// Places and sizes beyond this many device pixels are not drawn (hand-made files).
constexpr double kFarAway = 1e6;
// Fonts a surface keeps at most (a full sheet has 120 items).
constexpr size_t kMaxKeptFonts = 256;
// Texts a font remembers as noted for a PDF's text maps (they cost memory per distinct text; a
// list's names and addresses mostly come once).
constexpr qsizetype kMaxNotedTexts = 512;

bool Near(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < kFarAway &&
           std::abs(p.y()) < kFarAway;
}

Qt::PenStyle QtPenStyle(int style) {
    switch (style) {
        case Surface::Dash:
            return Qt::DashLine;
        case Surface::Dot:
            return Qt::DotLine;
        case Surface::DashDot:
            return Qt::DashDotLine;
        case Surface::DashDotDot:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}
// A text drawn at a stretch other than 100 %: while it lives, the painter draws scaled along the
// line (or down the column) from `at`, which becomes the origin. The glyphs stay glyphs of the
// font, so a PDF keeps them as text.
class StretchScope {
public:
    StretchScope(QPainter& painter, QPointF& at, int percent, bool alongX) : painter_(painter) {
        if (percent <= 0 || percent == 100) return;
        active_ = true;
        painter_.save();
        painter_.translate(at);
        const double k = percent / 100.0;
        painter_.scale(alongX ? k : 1, alongX ? 1 : k);
        at = QPointF(0, 0);
    }
    ~StretchScope() {
        if (active_) painter_.restore();
    }
    StretchScope(const StretchScope&) = delete;
    StretchScope& operator=(const StretchScope&) = delete;

private:
    QPainter& painter_;
    bool active_ = false;
};
}  // namespace

PainterSurface::PainterSurface(QPaintDevice& device, double twipsPerPixelX, double twipsPerPixelY)
    : device_(device),
      tppX_(twipsPerPixelX > 0 ? twipsPerPixelX : 15),
      tppY_(twipsPerPixelY > 0 ? twipsPerPixelY : 15) {}

PainterSurface::PainterSurface(QPaintDevice& device) : device_(device), ownResolution_(true) {}

PainterSurface::~PainterSurface() {
    if (painter_.isActive()) painter_.end();
}

bool PainterSurface::BeginDevice(QPainter& painter, QPaintDevice& device) {
    return painter.begin(&device);
}

bool PainterSurface::Ready() {
    if (failed_) return false;
    if (!painter_.isActive()) {
        pageBreak_ = false;
        if (!BeginDevice(painter_, device_)) {
            failed_ = true;
            return false;
        }
        if (ownResolution_) {
            tppX_ = 1440.0 / std::max(1, device_.logicalDpiX());
            tppY_ = 1440.0 / std::max(1, device_.logicalDpiY());
        }
        fonts_.clear();  // made for the resolution of the last run
        drawn_.Clear();
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        painter_.setBackgroundMode(Qt::TransparentMode);
    }
    if (pageBreak_) {
        pageBreak_ = false;
        auto* paged = dynamic_cast<QPagedPaintDevice*>(&device_);
        if (paged && !paged->newPage()) {
            failed_ = true;
            return false;
        }
    }
    return true;
}

void PainterSurface::BreakPage() {
    pageBreak_ = true;
    SetCurrentX(0);
    SetCurrentY(0);
}

bool PainterSurface::End() {
    pageBreak_ = false;
    SetCurrentX(0);
    SetCurrentY(0);
    if (painter_.isActive() && !painter_.end()) failed_ = true;
    return !failed_;
}

void PainterSurface::Reset() {
    if (painter_.isActive()) painter_.end();
    SetCurrentX(0);
    SetCurrentY(0);
    pageBreak_ = false;
    failed_ = false;
}

QPointF PainterSurface::ToDevice(double x, double y) const { return {x / tppX_, y / tppY_}; }

void PainterSurface::UsePen() {
    QPen pen(ColorFromRgb(ForeColor()));
    pen.setWidth(std::max(1, DrawWidth()));
    pen.setStyle(QtPenStyle(DrawStyle()));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

bool PainterSurface::FinerDevice() const { return device_.devicePixelRatio() != 1; }

QPointF PainterSurface::OnPixels(const QPointF& p) const {
    // On a device of more pixels per pixel (a 200 % screen) a line is put where it lies at
    // 100 %: its ends on the whole pixel they fall in, and a pen of an odd width moved by half a
    // pixel, as a pen of one pixel draws the pixels right of and below its line while a wider one
    // is centred on it.
    if (!FinerDevice()) return p;
    return {std::floor(p.x()), std::floor(p.y())};
}

double PainterSurface::PenOffset() const {
    if (!FinerDevice() || std::max(1, DrawWidth()) % 2 == 0) return 0;
    return 0.5;
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2) {
    if (!Ready()) return;
    const QPointF a = ToDevice(x1, y1), b = ToDevice(x2, y2);
    if (!Near(a) || !Near(b)) return;
    UsePen();
    const QPointF p = OnPixels(a), q = OnPixels(b);
    const double o = PenOffset();
    // Across the line only: along it the ends stay where they are.
    const QPointF across(p.x() == q.x() || p.y() != q.y() ? o : 0,
                         p.y() == q.y() || p.x() != q.x() ? o : 0);
    painter_.drawLine(p + across, q + across);
}

void PainterSurface::DrawBox(double x1, double y1, double x2, double y2) {
    if (!Ready()) return;
    const QPointF a = ToDevice(x1, y1), b = ToDevice(x2, y2);
    if (!Near(a) || !Near(b)) return;
    UsePen();
    painter_.drawRect(
        QRectF(OnPixels(a), OnPixels(b)).normalized().translated(PenOffset(), PenOffset()));
}

std::optional<QRect> PainterSurface::FilledPixels(double x1, double y1, double x2,
                                                  double y2) const {
    const QPointF a = ToDevice(std::min(x1, x2), std::min(y1, y2));
    const QPointF b = ToDevice(std::max(x1, x2), std::max(y1, y2));
    if (!Near(a) || !Near(b)) return std::nullopt;
    // The pixels whose centres lie in the box, and at least the one nearest its first corner: a
    // box smaller than a pixel (a dot mark) is one pixel wherever it lies, not two or four.
    const QPoint tl(int(std::lround(a.x())), int(std::lround(a.y())));
    const QPoint br(std::max(tl.x(), int(std::lround(b.x())) - 1),
                    std::max(tl.y(), int(std::lround(b.y())) - 1));
    return QRect(tl, br);
}

void PainterSurface::DrawFilledBox(double x1, double y1, double x2, double y2) {
    if (!Ready()) return;
    if (const std::optional<QRect> r = FilledPixels(x1, y1, x2, y2))
        painter_.fillRect(*r, ColorFromRgb(ForeColor()));
}

void PainterSurface::DrawFilledBoxes(std::span<const Corners> boxes) {
    if (!Ready()) return;
    std::vector<QRect> rects;
    rects.reserve(boxes.size());
    for (const Corners& b : boxes)
        if (const std::optional<QRect> r = FilledPixels(b.x1, b.y1, b.x2, b.y2))
            rects.push_back(*r);
    if (rects.empty()) return;
    // From the first box's corner, whole pixels away: the same pixels, and shorter numbers in a
    // PDF.
    const QPoint origin = rects.front().topLeft();
    for (QRect& r : rects) r.translate(-origin);
    painter_.save();
    painter_.translate(origin);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ColorFromRgb(ForeColor()));
    painter_.drawRects(rects.data(), int(rects.size()));
    painter_.restore();
}

void PainterSurface::DrawBars(const BarRow& row, std::span<const Bar> bars) {
    if (!Ready()) return;
    if (!DrawBarGlyphs(row, bars)) Surface::DrawBars(row, bars);
}

bool PainterSurface::DrawBarGlyphs(const BarRow& row, std::span<const Bar> bars) {
    const QPaintEngine* engine = painter_.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf) return false;
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
    if (!same(tppX_, tppY_) || !same(row.width, row.pitch / 2) || !same(row.band, row.pitch))
        return false;
    const double pitch = row.pitch / tppX_;
    const QPointF origin = ToDevice(row.x, row.y + 3 * row.band);  // on the baseline
    if (!Near(origin) || !(pitch > 0) || pitch > kFarAway / 100) return false;
    if (!barFont_.isValid() || barPitch_ != pitch) {
        barFont_ = BarFont(pitch);
        barPitch_ = pitch;
    }
    if (!barFont_.isValid()) return false;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(qsizetype((bars.size() + kMaxBarsAGlyph - 1) / kMaxBarsAGlyph));
    positions.reserve(glyphs.capacity());
    // Each glyph on the device pixel nearest its place, as a box would be (a PDF then holds
    // short whole numbers, the same few again and again); its bars exact from there.
    for (size_t i = 0; i < bars.size(); i += kMaxBarsAGlyph) {
        glyphs.append(BarGlyph(bars.subspan(i, std::min(kMaxBarsAGlyph, bars.size() - i))));
        positions.append(
            QPointF(std::round(origin.x() + double(i) * pitch), std::round(origin.y())));
    }
    // The bars stand for no character: a PDF's text holds nothing of them.
    if (recordText_) drawn_.Add(barFont_, glyphs, {});
    QGlyphRun run;
    run.setRawFont(barFont_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter_.setPen(ColorFromRgb(ForeColor()));
    painter_.drawGlyphRun(QPointF(0, 0), run);
    return true;
}

void PainterSurface::DrawArc(double cx, double cy, double radius, double start, double end) {
    if (!Ready()) return;
    const QPointF c = ToDevice(cx, cy);
    const double rx = radius / tppX_, ry = radius / tppY_;
    if (!Near(c) || !(std::abs(rx) < kFarAway) || !std::isfinite(start) || !std::isfinite(end))
        return;
    constexpr double twoPi = 2 * std::numbers::pi;
    double span = std::fmod(end - start, twoPi);
    if (span <= 0) span += twoPi;  // counter-clockwise from start to end, round through 0
    auto sixteenths = [](double radians) {
        return int(std::lround(radians * 180 / std::numbers::pi * 16));
    };
    UsePen();
    painter_.drawArc(
        QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry).translated(PenOffset(), PenOffset()),
        sixteenths(std::fmod(start, twoPi)), sixteenths(span));
}

PainterSurface::DeviceFont& PainterSurface::FontFor(const QString& name, double points, bool bold,
                                                    bool italic) {
    FontKey key{name, points, bold, italic};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A hand-made document may ask for thousands of sizes; a drawing keeps a sheet's worth.
    if (fonts_.size() >= kMaxKeptFonts) fonts_.clear();
    QFont font(name);
    // Points on a device of 1440 / tpp dots per inch, whatever dots per inch the device says.
    font.setPointSizeF(points * (1440.0 / tppY_) / std::max(1, device_.logicalDpiY()));
    font.setBold(bold);
    font.setItalic(italic);
    QFontMetricsF metrics(font, &device_);
    return fonts_.emplace(std::move(key), DeviceFont{font, metrics, QRawFont(), {}}).first->second;
}

double PainterSurface::DrawText(const QString& text) {
    const double points = FontSize();
    if (!Ready() || !(points > 0) || !std::isfinite(points) || points * 20 / tppY_ > kFarAway / 100)
        return 0;
    const double pixels = points * 20 / tppY_;
    if (pixels < 0.5) {
        // Under half a device pixel the font system has no size to draw at: it searches every
        // font file for one, for each new size, and draws nothing. Such text leaves no mark; its
        // line is as high as that of the font at a size that can be drawn, scaled down.
        constexpr double kDrawablePixels = 12;
        const DeviceFont& f =
            FontFor(FontName(), points * kDrawablePixels / pixels, FontBold(), FontItalic());
        return f.metrics.height() * tppY_ * pixels / kDrawablePixels;
    }
    DeviceFont& f = FontFor(FontName(), points, FontBold(), FontItalic());
    painter_.setFont(f.font);
    QPointF at = ToDevice(CurrentX(), CurrentY());
    if (Near(at) && !text.isEmpty()) {
        const StretchScope stretch(painter_, at, FontStretch(), true);
        painter_.setPen(ColorFromRgb(ForeColor()));
        if (recordText_) {
            // Laid out once, drawn and noted from the same glyphs; the baseline where drawText
            // puts it (a line with a fallback font may stand higher than the font's ascent).
            QTextLayout layout(text, f.font, &device_);
            // Without its cache a layout frees its glyphs at endLayout and shapes the text
            // anew for draw and again for glyphRuns.
            layout.setCacheEnabled(true);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            layout.draw(&painter_, QPointF(at.x(), at.y() + f.metrics.ascent() - line.ascent()));
            // The same text in the same font comes out as the same glyphs, which the note
            // already holds: the design's fixed texts and honorifics are noted once.
            if (f.noted.size() >= kMaxNotedTexts) f.noted.clear();
            if (!f.noted.contains(text)) {
                drawn_.AddLayout(layout);
                f.noted.insert(text);
            }
        } else {
            painter_.drawText(QPointF(at.x(), at.y() + f.metrics.ascent()), text);
        }
    }
    return f.metrics.height() * tppY_;
}

double PainterSurface::DrawVerticalText(const QString& text, int direction) {
    const double points = FontSize();
    if (!Ready() || !(points > 0) || !std::isfinite(points) || points * 20 / tppY_ > kFarAway / 100)
        return 0;
    QPointF at = ToDevice(CurrentX(), CurrentY());
    const double pixels = points * 20 / tppY_;
    // Under half a pixel there is no size to draw at (see DrawText): the column leaves no mark.
    if (!Near(at) || text.isEmpty() || pixels < 0.5) return points * 20;
    DeviceFont& f = FontFor(FontName(), points, FontBold(), FontItalic());
    if (!f.japanese.isValid()) f.japanese = RawFontFor(f.font, pixels, &device_);
    const VerticalColumn column = ShapeVertical(f.japanese, VerticalColumnText(text, direction),
                                                direction == kVerticalTateChuYoko);
    const StretchScope stretch(painter_, at, FontStretch(), false);
    painter_.setPen(ColorFromRgb(ForeColor()));
    for (const VerticalGlyphRun& run : column.runs) {
        if (recordText_) drawn_.Add(run.font, run.glyphs, run.texts);
        QGlyphRun glyphs;
        glyphs.setRawFont(run.font);
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        if (run.turned || run.across) {
            painter_.save();
            painter_.translate(at + run.pivot);
            if (run.turned) painter_.rotate(90);
            if (run.condense != 1) painter_.scale(run.condense, 1);
            painter_.drawGlyphRun(QPointF(0, 0), glyphs);
            painter_.restore();
        } else {
            painter_.drawGlyphRun(at, glyphs);
        }
    }
    return points * 20;
}

void PainterSurface::DrawClear() {
    if (!Ready()) return;
    painter_.fillRect(QRect(0, 0, device_.width(), device_.height()), back_);
}

}  // namespace yorimaru
