// The program's own command line, run as a user runs it: --help and --version answer without a
// display, a wrong command line ends with 2 before a window is made.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

// env: variables set (NAME=value) or removed (NAME) for the run.
ProgramRun Yorimaru(const QStringList& args, const QStringList& env = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& v : env) {
        if (v.contains(u'='))
            e.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        else
            e.remove(v);
    }
    p.setProcessEnvironment(e);
    p.start(QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("../src/app/yorimaru")),
            args);
    ProgramRun r;
    if (!p.waitForStarted(30000) || !p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not start or end");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace

// Without any display at all, as over a plain terminal.
TEST(ProgramCommandLine, HelpAndVersionAnswerOnStdoutWithoutADisplay) {
    const QStringList noDisplay{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                QStringLiteral("WAYLAND_DISPLAY")};
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun r = Yorimaru({QLatin1String(option)}, noDisplay);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("使い方: yorimaru [FILE.dat]\n")))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("  --version  ")));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    const ProgramRun v = Yorimaru({QStringLiteral("--version")}, noDisplay);
    EXPECT_EQ(v.exitCode, 0) << v.err.toStdString();
    EXPECT_EQ(v.out, QStringLiteral("Yorimaru for Win %1\n").arg(QStringLiteral(YORIMARU_VERSION)));
}

TEST(ProgramCommandLine, AWrongCommandLineEndsWithTwoAndSaysWhy) {
    const struct {
        QStringList args;
        QString reason;
    } cases[] = {
        {{QStringLiteral("a.dat"), QStringLiteral("b.dat")},
         QStringLiteral("開くラベルファイルは 1 つだけ指定してください.")},
        {{QStringLiteral("--print"), QStringLiteral("a.dat")},
         QStringLiteral("--print というオプションはありません.")},
        {{QString()}, QStringLiteral("ラベルファイルの名前が空です.")},
        // After "--" a name that looks like an option is a file name: two of them are too many.
        {{QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("-x.dat")},
         QStringLiteral("開くラベルファイルは 1 つだけ指定してください.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ProgramRun r = Yorimaru(c.args, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("yorimaru: ") + c.reason +
                                   QStringLiteral("\n使い方: yorimaru [FILE.dat]\n")))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

namespace {

// The long options named in a text: in roff the minus signs are written \-.
QSet<QString> LongOptions(QString text) {
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    QSet<QString> options;
    const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
    for (auto m = option.globalMatch(text); m.hasNext();) options << m.next().captured();
    return options;
}

QString ManPage(const char* name) {
    QFile f(QStringLiteral(YORIMARU_FIXTURES "/../../docs/man/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// The manual pages tell of every option the commands have, and of none they lack.
TEST(ProgramCommandLine, TheManualPagesNameEveryOption) {
    QProcess render;
    render.start(QDir(QCoreApplication::applicationDirPath())
                     .filePath(QStringLiteral("../tools/render/yorimaru-render")),
                 {QStringLiteral("--help")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QSet<QString> renderOptions =
        LongOptions(QString::fromUtf8(render.readAllStandardOutput()));
    EXPECT_TRUE(renderOptions.contains(QStringLiteral("--no-headings")));
    EXPECT_EQ(LongOptions(ManPage("yorimaru-render.1")), renderOptions);

    const ProgramRun program = Yorimaru({QStringLiteral("--help")});
    // The program's page also tells of "--", which ends the options.
    EXPECT_EQ(LongOptions(ManPage("yorimaru.1")), LongOptions(program.out));
    EXPECT_TRUE(ManPage("yorimaru.1").contains(QStringLiteral(".RB [ \\-\\- ]")));
}
