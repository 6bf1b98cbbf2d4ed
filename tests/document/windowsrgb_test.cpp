/*
 * Checks the conversion between QColor and a 32-bit number that holds red in the low byte, then
 * green, then blue.
 */
#include "document/windowsrgb.h"

#include <gtest/gtest.h>

using namespace yorimaru;

TEST(WindowsRgb, RedInTheLowByte) {
    struct Case {
        int32_t rgb;
        QColor colour;
        int32_t back;
    };
    // In 0x00563412 the low byte 0x12 is red and 0x56 is blue. -1 has all bits set and reads as
    // white, but comes back as 0x00FFFFFF.
    const Case cases[] = {
        {0x000000FF, QColor(255, 0, 0), 0x000000FF},
        {0x0000FF00, QColor(0, 255, 0), 0x0000FF00},
        {0x00FF0000, QColor(0, 0, 255), 0x00FF0000},
        {0x00E0FFFF, QColor(0xFF, 0xFF, 0xE0), 0x00E0FFFF},  // light yellow
        {0x00563412, QColor(0x12, 0x34, 0x56), 0x00563412},
        {0, QColor(0, 0, 0), 0},
        {0x02563412, QColor(0x12, 0x34, 0x56), 0x00563412},  // the high byte is no colour
        {-1, QColor(255, 255, 255), 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromRgb(c.rgb), c.colour) << c.rgb;
        EXPECT_EQ(RgbFromColor(c.colour), c.back) << c.rgb;
    }
    // Pure red given as hue, saturation and value.
    EXPECT_EQ(RgbFromColor(QColor::fromHsv(0, 255, 255)), 0x000000FF);
}
