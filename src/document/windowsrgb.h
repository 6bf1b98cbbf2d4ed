#pragma once

#include <QColor>

#include <cstdint>

namespace yorimaru {

// A Windows RGB value (red in the low byte, then green, then blue) as a colour; the high byte is
// no colour and is ignored.
QColor ColorFromRgb(int32_t rgb);
// A colour as a Windows RGB value, the high byte 0.
int32_t RgbFromColor(const QColor& colour);

}  // namespace yorimaru
