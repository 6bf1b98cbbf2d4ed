#include "render/barfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace yorimaru {

QString BarFontFamily() { return QStringLiteral("Yorimaru Bars"); }

QRawFont BarFont(double pixels) {
    // Through the font database, not QRawFont's own loading: Qt's PDF writer embeds a font it
    // knows by a file, and draws the glyphs of one loaded from bytes as paths.
    static const QRawFont base = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/yorimaru-bars.ttf"));
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(BarFontFamily()))
            return QRawFont();
        QFont font(BarFontFamily());
        font.setStyleStrategy(QFont::NoFontMerging);
        QRawFont raw = QRawFont::fromFont(font);
        return raw.familyName() == BarFontFamily() ? raw : QRawFont();
    }();
    if (!base.isValid() || !(pixels > 0)) return QRawFont();
    QRawFont sized = base;
    sized.setPixelSize(pixels);
    return sized;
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
