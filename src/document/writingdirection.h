#pragma once

#include <cstdint>

namespace yorimaru {

// The writing direction of an item (LabelSetting::WritingDirection), as the item settings dialog
// offers it and the label file stores it: 0 横 (left to right, the default), 1 縦 (top to bottom),
// 2 縦・漢数字 (top to bottom, digits as kanji numerals). Any other value draws as 横.
enum : int16_t {
    kHorizontal = 0,
    kVertical = 1,
    kVerticalKanjiDigits = 2,
};

inline constexpr int kWritingDirectionCount = 3;

// True for the three directions, false for any other value (from a damaged file or store).
constexpr bool IsWritingDirection(int direction) {
    return direction >= 0 && direction < kWritingDirectionCount;
}

// True for the two vertical directions.
constexpr bool IsVertical(int direction) {
    return direction == kVertical || direction == kVerticalKanjiDigits;
}

}  // namespace yorimaru
