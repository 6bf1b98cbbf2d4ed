#pragma once

#include "render/pdftext.h"
#include "render/surface.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QSet>

#include <map>
#include <optional>
#include <tuple>

class QPaintDevice;

namespace yorimaru {

// A surface over a QPainter on any paint device: picPaper's image, a printer, a PDF writer.
// On an image of more device pixels per pixel (a 200 % screen) the surface works in the image's
// pixels and the painter draws at the device's resolution: lines and text are as sharp as the
// screen, in the same places as at 100 %.
// Twips become device pixels by the surface's twips per pixel; fonts are drawn at their point
// size on the device (1440 / twips per pixel dots per inch), not through a scaling transform, so
// the screen, paper and a PDF agree in twips. Lines are drawn without antialiasing, text with.
//
// Painting begins at the first drawing call, so on a printer that call starts the job and its
// page. A size or place the device cannot show (a font of zero points or less, a place millions
// of pixels away) draws nothing.
class PainterSurface : public Surface {
public:
    // At the given resolution: the screen's twips per pixel for the preview's image.
    PainterSurface(QPaintDevice& device, double twipsPerPixelX, double twipsPerPixelY);
    // At the device's own resolution, read when painting begins (a printer's dots).
    explicit PainterSurface(QPaintDevice& device);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // The colour Clear fills with; white unless told.
    void SetBackColor(const QColor& colour) { back_ = colour; }

    // Ends the current page of a paged device (a printer, a PDF); the next drawing call starts
    // a new one, so a page ended just before End adds no blank page. The current position goes
    // back to 0, 0.
    void BreakPage();
    // Ends painting: a print job is sent. False when the device reported a failure. The current
    // position goes back to 0, 0.
    bool End();
    // Ends painting and forgets any failure, ready for a new run.
    void Reset();
    // True once the device refused to begin, a page could not be started or End failed; no
    // further call draws until Reset.
    bool Failed() const { return failed_; }
    bool Active() const { return painter_.isActive(); }
    double TwipsPerPixelX() const { return tppX_; }
    double TwipsPerPixelY() const { return tppY_; }
    // Whether the surface notes the glyphs it draws and the characters they stand for (for a
    // PDF's text maps; see DrawnText). The note starts anew when painting begins.
    void RecordDrawnText(bool on) { recordText_ = on; }
    const DrawnText& Drawn() const { return drawn_; }

protected:
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawBox(double x1, double y1, double x2, double y2) override;
    void DrawFilledBox(double x1, double y1, double x2, double y2) override;
    // Every box in one fill of the painter: the device pixels of each as DrawFilledBox gives
    // them, but one change of pen and brush for all (a PDF gets one fill of many rectangles).
    void DrawFilledBoxes(std::span<const Corners> boxes) override;
    // On a PDF (a PDF file, or a print job Qt writes as one) the bars are glyphs of the bars font,
    // four a glyph, each glyph on the pixel nearest its place; elsewhere, and where the glyphs
    // cannot stand for the row (bars not half a pitch wide, bands not one pitch high, pixels that
    // are not square), the filled boxes of DrawFilledBoxes.
    void DrawBars(const BarRow& row, std::span<const Bar> bars) override;
    void DrawArc(double cx, double cy, double radius, double start, double end) override;
    double DrawText(const QString& text) override;
    // Shapes the column with HarfBuzz on the font file Qt chose and draws its glyphs as glyphs
    // (a PDF embeds them as text).
    double DrawVerticalText(const QString& text, int direction) override;
    void DrawClear() override;

    // Begins painting on the device; a printer may first check that it has somewhere to print.
    virtual bool BeginDevice(QPainter& painter, QPaintDevice& device);
    QPaintDevice& Device() { return device_; }

private:
    // A font and its metrics on this device, made once per name, size and style for a drawing:
    // finding a font anew for every item costs the font system far more than drawing it, most of
    // all at sizes below a pixel.
    struct DeviceFont {
        QFont font;
        QFontMetricsF metrics;
        QRawFont japanese;    // the font file for vertical columns; made when one is first drawn
        QSet<QString> noted;  // lines of this font whose glyphs the PDF note holds (a few)
    };
    using FontKey = std::tuple<QString, double, bool, bool>;  // name, points, bold, italic

    bool Ready();
    QPointF ToDevice(double x, double y) const;
    // The device pixels a filled box covers; none when it lies far off the device.
    std::optional<QRect> FilledPixels(double x1, double y1, double x2, double y2) const;
    void UsePen();
    bool FinerDevice() const;
    QPointF OnPixels(const QPointF& p) const;
    double PenOffset() const;  // pixels
    DeviceFont& FontFor(const QString& name, double points, bool bold, bool italic);
    bool DrawBarGlyphs(const BarRow& row, std::span<const Bar> bars);

    QPaintDevice& device_;
    double tppX_ = 15, tppY_ = 15;
    bool ownResolution_ = false;
    QPainter painter_;
    QColor back_ = Qt::white;
    bool pageBreak_ = false;
    bool failed_ = false;
    std::map<FontKey, DeviceFont> fonts_;
    bool recordText_ = false;
    DrawnText drawn_;
    QRawFont barFont_;  // the bars font at the pitch of the last glyph row
    double barPitch_ = 0;
};

}  // namespace yorimaru
