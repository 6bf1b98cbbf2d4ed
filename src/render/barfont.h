#pragma once

#include "render/bars.h"

#include <QRawFont>
#include <QString>

#include <cstdint>
#include <span>

namespace yorimaru {

// The program's font of four-state bars (data/fonts/yorimaru-bars.ttf, made by
// scripts/make-bar-font), through which a PDF gets a barcode as a few glyphs, not a rectangle a
// bar: a tenth of the page content, and the same few strings again and again.
//
// Drawn at a pixel size of one bar pitch, a glyph is one to four bars from its origin on the
// baseline rightwards, each half a pitch wide, in three bands of one pitch above the baseline
// (so the row's top lies three pitches above it); it advances one pitch a bar.

// The family the font is known by once loaded; the font choices leave it out.
QString BarFontFamily();
// The font at `pixels` pixels a pitch, loaded on first use; an invalid font when it cannot be
// loaded (then the bars are drawn as boxes).
QRawFont BarFont(double pixels);
// The most bars one glyph holds.
constexpr size_t kMaxBarsAGlyph = 4;
// The glyph of one to kMaxBarsAGlyph bars, left to right; 0 (no glyph) for another count.
uint32_t BarGlyph(std::span<const Bar> bars);

}  // namespace yorimaru
