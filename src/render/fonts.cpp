/*
 * Maps the Windows font names to Japanese fonts found on other systems, and tests whether the
 * result can draw Japanese. The test asks for the fonts by their Windows names, so the
 * substitutions have to be registered before it for them to count.
 */
#include "render/fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

namespace yorimaru {

void RegisterFontSubstitutions() {
    // Order matters in each of these lists: Qt tries the families from first to last, so the
    // preferred one leads.
    const QStringList gothicP{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                              QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
    // Fixed-width faces come first here, and a proportional one is only the last resort, since
    // text laid out for ＭＳ ゴシック expects even cells.
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                             QStringLiteral("Noto Sans Mono CJK JP"),
                             QStringLiteral("Noto Sans CJK JP")};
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

bool JapaneseFontAvailable() {
    const QString sample = QStringLiteral("東京都新宿区様あア");
    for (const QString& name : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝")}) {
        const QFontMetrics metrics{QFont(name)};
        bool all = true;
        // One missing character rules the font out, but either of the two names passing is enough
        // for the whole test.
        for (const QChar c : sample) all = all && metrics.inFont(c);
        if (all) return true;
    }
    return false;
}

QString MissingJapaneseFontText() {
    return QStringLiteral(
        "日本語を表示できるフォントが見つかりません.\n\n"
        "このままでは漢字やかなが □ で表示・印刷されます. "
        "IPA フォント (パッケージ fonts-ipafont-gothic と fonts-ipafont-mincho) を"
        "インストールしてください.");
}

}  // namespace yorimaru
