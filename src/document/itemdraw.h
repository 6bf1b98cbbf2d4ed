#pragma once

#include <cstdint>

namespace yorimaru {

// How an item is drawn (LabelSetting::ItemDraw), as the item settings dialog offers it and the
// label file stores it: 0 its text (the default), 1 the seven digits of a postcode each in the
// box printed on a postcard (郵便番号枠), 2 Japan Post's customer barcode of its postcode and
// address, 3 the postcode boxes with their outlines drawn too (for plain paper). Any other value
// draws the text.
enum : int16_t {
    kDrawText = 0,
    kDrawPostcodeBoxes = 1,
    kDrawCustomerBarcode = 2,
    kDrawPostcodeBoxesOutlined = 3,
};

inline constexpr int kItemDrawCount = 4;

constexpr bool IsItemDraw(int mode) { return mode >= 0 && mode < kItemDrawCount; }

constexpr bool IsPostcodeBoxes(int mode) {
    return mode == kDrawPostcodeBoxes || mode == kDrawPostcodeBoxesOutlined;
}

// The size of an item's postcode boxes (LabelSetting::ItemBoxScale) in percent of the postcard's
// printed boxes; 0 stands for 100 (so that a design that never set it keeps its bytes). A
// sender's smaller boxes take about 75.
inline constexpr int kMinBoxScale = 20, kMaxBoxScale = 300;

constexpr bool IsBoxScale(int percent) {
    return percent == 0 || (percent >= kMinBoxScale && percent <= kMaxBoxScale);
}

// The scale as a factor: 1 for 0 and for any value the field does not take.
constexpr double BoxScaleFactor(int percent) {
    return percent != 0 && IsBoxScale(percent) ? percent / 100.0 : 1.0;
}

}  // namespace yorimaru
