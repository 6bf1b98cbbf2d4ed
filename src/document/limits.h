#pragma once

namespace yorimaru {

// The fixed dimensions of every document.
inline constexpr int kLabelMax = 30;        // labels in every document, 0..29
inline constexpr int kItemMax = 10;         // items of every label, 0..9
inline constexpr int kItemTextLength = 60;  // fixed width of an item text, UTF-16 units

}  // namespace yorimaru
