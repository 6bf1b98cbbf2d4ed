#pragma once

#include <QString>

namespace yorimaru {

// The caption of item `item` (0-based) as every window names it: "項目１" to "項目９" with a
// full-width digit, then "項目10". Empty for an index outside 0..9.
QString ItemCaption(int item);

}  // namespace yorimaru
