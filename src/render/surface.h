#pragma once

#include "render/bars.h"

#include <QString>

#include <cstdint>
#include <span>

namespace yorimaru {

// A drawing surface in twips (1440 per inch), as the preview box and the printer page offer it.
// Everything the sheet drawing does goes through one: the preview, the printer, a PDF and the
// tests all get the same calls.
//
// Coordinates, lengths and radii are twips from the surface's top-left corner. Pen widths are
// device pixels (screen pixels, printer dots). Colours are Windows RGB values (red in the low
// byte). The state (pen, colour, font, current position) persists from call to call; a new
// surface has pen width 1, a solid pen, black, the font ＭＳ Ｐゴシック of 9 points and its
// current position at 0, 0.
class Surface {
public:
    // Pen styles.
    enum PenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

    virtual ~Surface() = default;

    // --- state
    virtual void SetDrawWidth(int pixels) { drawWidth_ = pixels; }
    int DrawWidth() const { return drawWidth_; }
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
    virtual void SetDrawStyle(int style) { drawStyle_ = style; }
    int DrawStyle() const { return drawStyle_; }
    // The colour of every line, box, arc and text.
    virtual void SetForeColor(int32_t rgb) { foreColor_ = rgb; }
    int32_t ForeColor() const { return foreColor_; }

    void SetCurrentX(double twips) { currentX_ = twips; }
    void SetCurrentY(double twips) { currentY_ = twips; }
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }

    void SetFontName(const QString& name) { fontName_ = name; }
    // Points on the device.
    void SetFontSize(double points) { fontSize_ = points; }
    void SetFontBold(bool on) { fontBold_ = on; }
    void SetFontItalic(bool on) { fontItalic_ = on; }
    // The width of the text's characters along its line (down its column for PrintVertical), in
    // percent of the font's own: below 100 a condensed text, as a Windows font's width or
    // QFont::setStretch. Values of 0 or less draw as 100.
    void SetFontStretch(int percent) { fontStretch_ = percent; }
    int FontStretch() const { return fontStretch_; }
    const QString& FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    bool FontBold() const { return fontBold_; }
    bool FontItalic() const { return fontItalic_; }

    // --- drawing, in the foreground colour with the current pen. As on a Windows picture box or
    // printer, a line or box leaves the current position at its second point, an arc at its centre.

    // A straight segment.
    void Line(double x1, double y1, double x2, double y2) {
        DrawLine(x1, y1, x2, y2);
        MoveTo(x2, y2);
    }
    // An outlined box with the two points as opposite corners.
    void Box(double x1, double y1, double x2, double y2) {
        DrawBox(x1, y1, x2, y2);
        MoveTo(x2, y2);
    }
    // A box filled with the foreground colour; at least one device pixel however small.
    void FilledBox(double x1, double y1, double x2, double y2) {
        DrawFilledBox(x1, y1, x2, y2);
        MoveTo(x2, y2);
    }
    // Many filled boxes in the foreground colour, as FilledBox for each in turn (the current
    // position ends at the last one's second corner); a device may fill them all at once.
    struct Corners {
        double x1, y1, x2, y2;
    };
    void FilledBoxes(std::span<const Corners> boxes) {
        if (boxes.empty()) return;
        DrawFilledBoxes(boxes);
        MoveTo(boxes.back().x2, boxes.back().y2);
    }
    // A row of four-state bars in the foreground colour: the left edge of bar i `pitch` twips
    // right of bar i - 1's, from x; each bar `width` wide; the row three bands of `band` high
    // from y down, a bar covering the bands of its kind. As FilledBoxes of those boxes, one a
    // bar (the current position ends at the last bar's bottom-right corner); a device may draw
    // them otherwise.
    struct BarRow {
        double x, y, pitch, width, band;
    };
    void Bars(const BarRow& row, std::span<const Bar> bars) {
        if (bars.empty()) return;
        DrawBars(row, bars);
        const Corners last = BarBox(row, bars.size() - 1, bars.back());
        MoveTo(last.x2, last.y2);
    }
    // The box of bar i of the row, of kind `bar`.
    static Corners BarBox(const BarRow& row, size_t i, Bar bar) {
        const double left = row.x + double(i) * row.pitch;
        return {left, row.y + (ReachesTop(bar) ? 0 : row.band), left + row.width,
                row.y + (ReachesBottom(bar) ? 3 : 2) * row.band};
    }
    // An arc of a circle, angles in radians counter-clockwise from 3 o'clock as seen on the page,
    // drawn counter-clockwise from start to end.
    void Arc(double cx, double cy, double radius, double start, double end) {
        DrawArc(cx, cy, radius, start, end);
        MoveTo(cx, cy);
    }
    // The text in the current font with the top-left corner of its first character cell at the
    // current position, on a transparent background; then the current position moves to the start
    // of the next line (x 0, y one line lower).
    void Print(const QString& text) {
        const double lineHeight = DrawText(text);
        MoveTo(0, currentY_ + lineHeight);
    }
    // The text written top to bottom in the current font, `direction` 1 (縦), 2 (縦・漢数字,
    // digits as kanji numerals) or 3 (縦・縦中横): a column one em of the font wide whose top-left
    // corner is the current position, the characters upright one below the other in the font's
    // vertical forms. Then the current position moves to the top of the next column, one column to
    // the left.
    void PrintVertical(const QString& text, int direction) {
        const double width = DrawVerticalText(text, direction);
        MoveTo(currentX_ - width, currentY_);
    }
    // Fills the surface with its background colour; the current position goes to 0, 0.
    void Clear() {
        MoveTo(0, 0);
        DrawClear();
    }

protected:
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void DrawBox(double x1, double y1, double x2, double y2) = 0;
    virtual void DrawFilledBox(double x1, double y1, double x2, double y2) = 0;
    virtual void DrawFilledBoxes(std::span<const Corners> boxes) {
        for (const Corners& b : boxes) DrawFilledBox(b.x1, b.y1, b.x2, b.y2);
    }
    virtual void DrawBars(const BarRow& row, std::span<const Bar> bars);
    virtual void DrawArc(double cx, double cy, double radius, double start, double end) = 0;
    // Prints at the current position; returns the height of the line in twips.
    virtual double DrawText(const QString& text) = 0;
    // Writes the column at the current position; returns its width in twips.
    virtual double DrawVerticalText(const QString& text, int direction) = 0;
    virtual void DrawClear() = 0;

    void MoveTo(double x, double y) {
        currentX_ = x;
        currentY_ = y;
    }

private:
    int drawWidth_ = 1;
    int drawStyle_ = Solid;
    int32_t foreColor_ = 0;
    double currentX_ = 0;
    double currentY_ = 0;
    QString fontName_ = QStringLiteral("ＭＳ Ｐゴシック");
    double fontSize_ = 9;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    int fontStretch_ = 100;
};

}  // namespace yorimaru
