#pragma once

#include <cstdint>

namespace yorimaru {

// The writing direction of an item (LabelSetting::WritingDirection), as the item settings dialog
// offers it and the label file stores it: 0 横 (left to right, the default), 1 縦 (top to bottom),
// 2 縦・漢数字 (top to bottom, digits as kanji numerals), 3 縦・縦中横 (top to bottom, runs of two
// or three digits or Latin letters set upright side by side in one cell). Any other value draws
// as 横.
enum : int16_t {
    kHorizontal = 0,
    kVertical = 1,
    kVerticalKanjiDigits = 2,
    kVerticalTateChuYoko = 3,
};

inline constexpr int kWritingDirectionCount = 4;

// True for the four directions, false for any other value (from a damaged file or store).
constexpr bool IsWritingDirection(int direction) {
    return direction >= 0 && direction < kWritingDirectionCount;
}

// True for the three vertical directions.
constexpr bool IsVertical(int direction) {
    return direction == kVertical || direction == kVerticalKanjiDigits ||
           direction == kVerticalTateChuYoko;
}

}  // namespace yorimaru
