#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace yorimaru {

// The names under which an item's FontStyle code is shown: 0 "Regular", 1 "Italic", 2 "Bold",
// 3 "Bold Italic". Any other code has no name (empty text).
QString FontStyleName(int code);
// The code of a style name, compared exactly (case and blanks count); 0 for any other text.
int16_t FontStyleCode(const QString& name);
// The style name of a bold and italic state: "Regular", "Italic", "Bold" or "Bold Italic".
QString FontStyleNameOf(bool bold, bool italic);

// What a FontStyle code asks of the font.
struct FontFace {
    bool bold = false;
    bool italic = false;
    bool operator==(const FontFace&) const = default;
};
// Bold and italic of a code (0 neither, 1 italic, 2 bold, 3 both); nothing for any other code.
std::optional<FontFace> FontFaceOf(int code);
// The same for a style name, compared exactly as FontStyleCode does; nothing for any other text.
std::optional<FontFace> FontFaceOf(const QString& name);

}  // namespace yorimaru
