#pragma once

namespace yorimaru {

// Registers substitutes for the Windows font names that documents and settings carry
// ("ＭＳ Ｐゴシック", "ＭＳ 明朝" ...), so that Japanese text shows where those fonts are missing.
void RegisterFontSubstitutions();

}  // namespace yorimaru
