#pragma once

#include <cstdint>

namespace yorimaru {

// The four kinds of bar of a four-state barcode (Japan Post's customer barcode). The bars stand
// in three bands of equal height.
enum class Bar : uint8_t {
    Long,    // the full height
    Upper,   // the timing part and the part above it (ascender)
    Lower,   // the timing part and the part below it (descender)
    Timing,  // the middle third only
};

// Whether a bar of the kind covers the top band, and the bottom band (every bar covers the
// middle one).
constexpr bool ReachesTop(Bar b) { return b == Bar::Long || b == Bar::Upper; }
constexpr bool ReachesBottom(Bar b) { return b == Bar::Long || b == Bar::Lower; }

}  // namespace yorimaru
