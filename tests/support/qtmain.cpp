// The main() of every test program: a settings folder of its own, a QApplication under the
// offscreen platform, fonts for Japanese text, then GoogleTest.
#include "render/fonts.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Each test process gets empty config and runtime folders, so that no test reads or writes
    // the user's settings and tests running side by side never share a settings file.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/yorimaru-test-XXXXXX"));
    if (!home.isValid()) return 2;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(config);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    yorimaru::RegisterFontSubstitutions();
    return RUN_ALL_TESTS();
}
