/*
 * Converts between QColor and a packed integer whose lowest byte is red: 0x0000FF is pure red,
 * 0xFF0000 blue.
 */
#include "document/windowsrgb.h"

namespace yorimaru {

QColor ColorFromRgb(int32_t rgb) {
    const auto u = uint32_t(rgb);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

int32_t RgbFromColor(const QColor& colour) {
    const QColor c = colour.toRgb();
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace yorimaru
