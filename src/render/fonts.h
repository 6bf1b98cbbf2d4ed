#pragma once

#include <QString>

namespace yorimaru {

// Registers substitutes for the Windows font names that documents and settings carry
// ("ＭＳ Ｐゴシック", "ＭＳ 明朝" ...), so that Japanese text shows where those fonts are missing.
void RegisterFontSubstitutions();

// Whether the fonts that stand for the Windows font names can draw Japanese (a few kanji and
// kana, through Qt's own fallback fonts as well). Without such a font every kanji prints as a box.
bool JapaneseFontAvailable();
// What to tell the user when none can: which packages bring the fonts.
QString MissingJapaneseFontText();

}  // namespace yorimaru
