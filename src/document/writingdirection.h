#pragma once

#include <cstdint>

namespace yorimaru {

// How an item's text runs, as the item settings dialog offers it and the label file stores it:
// 0 横 (left to right, the default), 1 縦 (top to bottom), 2 縦・漢数字 (top to bottom, digits as
// kanji numerals). Any other stored value draws as 横.
enum WritingDirection : int16_t {
    kHorizontal = 0,
    kVertical = 1,
    kVerticalKanjiDigits = 2,
};

// True for the two vertical directions.
constexpr bool IsVertical(int direction) {
    return direction == kVertical || direction == kVerticalKanjiDigits;
}

}  // namespace yorimaru
