/*
 * Maps between FontStyle codes, style names and bold/italic pairs through one table of four names.
 * A name's index is its code, 2 for bold plus 1 for italic, so the table's order must not change.
 */
#include "document/fontstyle.h"

#include <array>

namespace yorimaru {

namespace {
const std::array<QString, 4>& Names() {
    static const std::array<QString, 4> names{QStringLiteral("Regular"), QStringLiteral("Italic"),
                                              QStringLiteral("Bold"),
                                              QStringLiteral("Bold Italic")};
    return names;
}
}  // namespace

QString FontStyleName(int code) {
    if (code < 0 || code > 3) return {};
    return Names()[code];
}

int16_t FontStyleCode(const QString& name) {
    for (int code = 0; code < 4; ++code) {
        if (Names()[code] == name) return int16_t(code);
    }
    // Unknown text is indistinguishable from "Regular" here; FontFaceOf(name) returns nullopt for
    // it instead.
    return 0;
}

QString FontStyleNameOf(bool bold, bool italic) {
    return Names()[(bold ? 2 : 0) + (italic ? 1 : 0)];
}

std::optional<FontFace> FontFaceOf(int code) {
    if (code < 0 || code > 3) return std::nullopt;
    // Code 3 is bold (3 >= 2) and italic (3 % 2 is 1); code 2 is bold alone.
    return FontFace{code >= 2, code % 2 == 1};
}

std::optional<FontFace> FontFaceOf(const QString& name) {
    for (int code = 0; code < 4; ++code) {
        if (Names()[code] == name) return FontFaceOf(code);
    }
    return std::nullopt;
}

}  // namespace yorimaru
