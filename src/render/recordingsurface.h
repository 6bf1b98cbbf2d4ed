#pragma once

#include "render/surface.h"

#include <QStringList>

namespace yorimaru {

// A surface that keeps every call as one line of text, with its numbers in twips as the surface
// receives them (at most 3 decimals, no trailing zeros):
//   clear | width W | style S | color C | line X1 Y1 X2 Y2 | box X1 Y1 X2 Y2 | fill X1 Y1 X2 Y2
//   arc CX CY R START END | text X Y SIZE BOLD ITALIC COLOR "FONT" "TEXT"
//   vtext X Y SIZE BOLD ITALIC COLOR "FONT" DIRECTION "TEXT"
// (a vertical column, DIRECTION 1 縦, 2 縦・漢数字 or 3 縦・縦中横, with the text as given).
// A text or column drawn at a stretch other than 100 (Surface::SetFontStretch) ends with
// " stretch PERCENT".
// Font name, size, bold, italic and the current position are state that a text line carries.
// In the quoted names and texts a backslash and a double quote are written with a backslash.
class RecordingSurface : public Surface {
public:
    void SetDrawWidth(int pixels) override;
    void SetDrawStyle(int style) override;
    void SetForeColor(int32_t rgb) override;

    // Adds a line of the surface's owner (a printer's "page" and "end").
    void Record(const QString& op) { ops_.append(op); }
    const QStringList& Ops() const { return ops_; }
    // Every line followed by a line feed.
    QString Text() const;

protected:
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawBox(double x1, double y1, double x2, double y2) override;
    void DrawFilledBox(double x1, double y1, double x2, double y2) override;
    void DrawArc(double cx, double cy, double radius, double start, double end) override;
    // Records the text; the next line starts the font size in twips (points x 20) lower.
    double DrawText(const QString& text) override;
    // Records the column; the next one starts the font size in twips to the left.
    double DrawVerticalText(const QString& text, int direction) override;
    void DrawClear() override;

private:
    QStringList ops_;
};

// A number as the recorded lines write it: at most 3 decimals, no trailing zeros, no "-0".
QString FormatTwips(double v);
// A text in double quotes, with backslashes and double quotes escaped by a backslash.
QString QuoteText(const QString& s);

}  // namespace yorimaru
