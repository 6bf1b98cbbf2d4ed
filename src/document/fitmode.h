#pragma once

#include <cstdint>

namespace yorimaru {

// What the drawing does with an item's text that runs past its label's edge
// (LabelSetting::FitMode), as the item settings dialog offers it and a label file stores it.
enum : int16_t {
    kFitNone = 0,      // 何もしない: drawn as it is, past the edge
    kFitCondense = 1,  // 縮める: condensed along its line down to kLeastStretch, then smaller
    kFitWrap = 2,  // 折り返す: an address item breaks into a second line; others as kFitNone
};

inline constexpr int kFitModeCount = 3;

// The narrowest a condensed text is drawn, in percent of its natural width.
inline constexpr int kLeastStretch = 50;

// True for the three modes, false for any other value (from a damaged file or store).
constexpr bool IsFitMode(int mode) { return mode >= 0 && mode < kFitModeCount; }

}  // namespace yorimaru
