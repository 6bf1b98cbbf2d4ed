// yorimaru-render styles and --style: the user's styles file read as the program reads it, and a
// design drawn on another sheet style with the labels beyond its count dropped.

#include "settings/userstyles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

struct StylesRun {
    int exitCode = -1;
    QString out, err;
};

StylesRun Render(const QStringList& args, const QString& configHome) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(e);
    p.start(QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("../tools/render/yorimaru-render")),
            args);
    StylesRun r;
    if (!p.waitForStarted(30000) || !p.waitForFinished(60000)) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Three labels of 80 x 40 mm down an A4 sheet, pre-cut, corners of 3 mm.
const SheetStyle kThree{QStringLiteral("試験用 縦３面"),
                        11907,
                        16840,
                        true,
                        1000,
                        1500,
                        0,
                        3000,
                        1,
                        3,
                        3,
                        4536,
                        2268,
                        170};

}  // namespace

TEST(RenderStyles, TheUsersStylesAreListedAfterTheBuiltInOnesAndDrawnOn) {
    QTemporaryDir config;
    QString failure;
    ASSERT_TRUE(SaveUserStyles(config.filePath(QStringLiteral("Yorimaru for Win styles.txt")),
                               {kThree}, &failure))
        << failure.toStdString();
    const StylesRun list = Render({QStringLiteral("styles")}, config.path());
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList lines = list.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << list.out.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tbuilt-in\t")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("通常はがき\tbuilt-in\t")));
    EXPECT_EQ(lines[5], QStringLiteral("試験用 縦３面\tuser\tpaper 210.0x297.0 mm\tlabel 80.0x40.0 "
                                       "mm r 3.0\t1x3 = 3\ttop 26.5 left 17.6\tpitch 0.0 52.9\t"
                                       "pre-cut"));

    // The design's twelve labels on three: nine dropped, said on stderr.
    const QString design = QStringLiteral(YORIMARU_FIXTURES "/full_document.dat");
    const StylesRun ops = Render(
        {QStringLiteral("ops"), design, QStringLiteral("--style"), kThree.name}, config.path());
    ASSERT_EQ(ops.exitCode, 0) << ops.err.toStdString();
    EXPECT_TRUE(ops.err.contains(QStringLiteral("labels 4 to 12 of the design are dropped")))
        << ops.err.toStdString();
    // The first label's first item at the style's origin (1000, 1500) plus its place, and no
    // item below the third label (1500 + 2 x 3000 + 2268 twips).
    EXPECT_TRUE(ops.out.contains(QStringLiteral("\ntext 1113.4 1613.4 10.5 ")));
    int texts = 0;
    for (const QString& op : ops.out.split(u'\n')) {
        if (!op.startsWith(QLatin1String("text "))) continue;
        ++texts;
        EXPECT_LT(op.section(u' ', 2, 2).toDouble(), 9768.0) << op.toStdString();
    }
    EXPECT_GT(texts, 3);

    const StylesRun none = Render(
        {QStringLiteral("ops"), design, QStringLiteral("--style"), QStringLiteral("ない用紙")},
        config.path());
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.err.contains(QStringLiteral("there is no sheet style \"ない用紙\"")));
}
