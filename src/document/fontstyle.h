#pragma once

#include <QString>

#include <cstdint>

namespace yorimaru {

// The names under which an item's FontStyle code is shown: 0 "Regular", 1 "Italic", 2 "Bold",
// 3 "Bold Italic". Any other code has no name (empty text).
QString FontStyleName(int code);
// The code of a style name, compared exactly (case and blanks count); 0 for any other text.
int16_t FontStyleCode(const QString& name);
// The style name of a bold and italic state: "Regular", "Italic", "Bold" or "Bold Italic".
QString FontStyleNameOf(bool bold, bool italic);

}  // namespace yorimaru
