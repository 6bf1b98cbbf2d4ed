#include "render/barfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace yorimaru {

QString BarFontFamily() { return QStringLiteral("Yorimaru Bars"); }

QRawFont BarFont(double pixels) {
    // Through the font database, not QRawFont's own loading: Qt's PDF writer embeds a font it
    // knows by a file, and draws the glyphs of one loaded from bytes as paths. Registered once;
    // the fonts made from it live with their callers, never past the application.
    static const bool loaded = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/yorimaru-bars.ttf"));
        return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(BarFontFamily());
    }();
    if (!loaded || !(pixels > 0)) return QRawFont();
    QFont font(BarFontFamily());
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.familyName() != BarFontFamily()) return QRawFont();
    raw.setPixelSize(pixels);
    return raw;
}

uint32_t BarGlyph(std::span<const Bar> bars) {
    // The first glyph of the rows of each length (see scripts/make-bar-font).
    constexpr uint32_t kFirst[5] = {0, 337, 321, 257, 1};
    if (bars.empty() || bars.size() > kMaxBarsAGlyph) return 0;
    uint32_t value = 0;
    for (Bar b : bars) value = value * 4 + uint32_t(b);
    return kFirst[bars.size()] + value;
}

}  // namespace yorimaru
