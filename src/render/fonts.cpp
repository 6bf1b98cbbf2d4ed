#include "render/fonts.h"

#include <QFont>
#include <QStringList>

namespace yorimaru {

void RegisterFontSubstitutions() {
    const QStringList gothicP{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                              QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                             QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList minchoP{QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝"),
                              QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAMincho")};
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
                             QStringLiteral("Noto Serif CJK JP")};
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), gothicP);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), gothicP);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), gothicP);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), minchoP);
    QFont::insertSubstitutions(QStringLiteral("MS PMincho"), minchoP);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
    QFont::insertSubstitutions(QStringLiteral("MS Mincho"), mincho);
}

}  // namespace yorimaru
