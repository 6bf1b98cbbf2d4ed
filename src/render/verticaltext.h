#pragma once

#include "document/writingdirection.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace yorimaru {

// The text a vertical column shows for an item's text: half-width letters, digits, signs and
// blanks become their full-width forms (they stand upright in the column) and half-width katakana
// become full-width katakana. With kVerticalKanjiDigits the digits 0-9 of either width become
// 〇一二三四五六七八九, and a hyphen or minus sign between two digits becomes －. Any other
// direction gives the text unchanged.
// With kVerticalTateChuYoko a run of kLeastAcross to kMostAcross digits or Latin letters (either
// width) becomes half-width, to be set across in one cell (縦中横); single ones and longer runs
// are as with kVertical.
QString VerticalColumnText(const QString& text, int direction);

// The shortest and longest runs of letters and digits that 縦・縦中横 sets across in one cell.
inline constexpr int kLeastAcross = 2, kMostAcross = 3;

// A digit 0-9 or a Latin letter, half- or full-width.
bool IsDigitOrLatin(QChar c);

// Glyphs of one font in a vertical column.
struct VerticalGlyphRun {
    QRawFont font;          // at the pixel size drawn
    QList<quint32> glyphs;  // glyph ids of `font`
    // The characters of the column's text each glyph shows (empty for a glyph after the first
    // of a cluster), by position in glyphs.
    QStringList texts;
    // Baseline origins in pixels: from the column's top-left corner, or for a turned run from
    // `pivot` in the turned frame.
    QList<QPointF> positions;
    // A dash, bracket or long vowel mark for which the font has no vertical form: drawn a quarter
    // turn clockwise about `pivot` (the centre of its cell, pixels from the column's corner), as
    // vertical text turns such signs.
    bool turned = false;
    QPointF pivot;
    // Letters or digits set across in one cell (縦中横): positions from `pivot` (the centre of
    // the cell), drawn scaled across by `condense` about it (below 1 when wider than an em).
    bool across = false;
    double condense = 1;
};

// A text shaped top to bottom: the glyphs stand upright, in the font's vertical forms where it
// has them (OpenType vert, vrt2), each below the one before by its vertical advance.
struct VerticalColumn {
    QList<VerticalGlyphRun> runs;  // in text order; more than one where a fallback font served
    double width = 0;              // one em of the font, pixels
    double height = 0;             // the sum of the vertical advances, pixels
};

// Shapes `text` as it stands (no conversion) top to bottom with HarfBuzz, script Japanese,
// language ja, on the font file of `font` at its pixel size. Characters that font lacks are
// shaped on the font Qt falls back to for them, where it finds one. With `across` (縦・縦中横)
// each run of half-width letters and digits is set across in a cell one em high (a run with
// condense other than 1 when wider than an em).
VerticalColumn ShapeVertical(const QRawFont& font, const QString& text, bool across = false);

// The font Qt uses for `font` on `device` (or the screen), at `pixelSize` pixels, for Japanese
// text; invalid when there is none. A font smaller than a pixel on the device keeps its face.
QRawFont RawFontFor(const QFont& font, double pixelSize, QPaintDevice* device = nullptr);

}  // namespace yorimaru
