// A label file named on the command line (yorimaru FILE.dat): it opens as if chosen in the open
// dialog, with the same checks and the same messages, and the program goes on whatever the file.

#include "files/filetestsupport.h"
#include "files/labelfile.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

// One program start: a fresh store, window and scripted services.
struct Start : FakeServices {
    App app;
    std::unique_ptr<MainWindow> w;
    Start() {
        w = std::make_unique<MainWindow>(app, services);
        EXPECT_TRUE(w->Load());
    }
    ScriptedCommonDialog& Dialog() { return *dialogs.made.at(0); }
    // The same file through the ﾌｧｲﾙ > 開く command.
    void OpenThroughTheMenu(const QString& path) {
        Dialog().script.push_back(ScriptedCommonDialog::ChooseFile(path));
        w->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
    }
};

struct OpenAtStart : ::testing::Test {
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(OpenAtStart, TheFileIsReadAndShownAsAfterTheOpenCommand) {
    const QString path = Path("full_document.dat");
    PutFile(path, FixtureBytes("full_document.dat"));
    Start start;
    EXPECT_TRUE(start.w->OpenFileGivenAtStart(path));

    App expected;
    ReadLabelFile(expected, FixtureBytes("full_document.dat"));
    EXPECT_EQ(Difference(DocumentOf(start.app), DocumentOf(expected)), "");
    EXPECT_TRUE(start.messages.shown.empty());
    EXPECT_EQ(start.w->windowTitle(), QStringLiteral("FULL_DOCUMENT.DAT - Yorimaru for Win"));
    EXPECT_EQ(start.app.DataChanged, 0);
    EXPECT_EQ(start.app.FilePath, path);
    EXPECT_EQ(start.w->focusWidget(), start.w->paper());
    // The open dialog then starts from that file, as after choosing it there.
    start.Dialog().script.push_back(ScriptedCommonDialog::Cancel());
    start.w->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
    ASSERT_EQ(start.Dialog().uses.size(), 1u);
    EXPECT_EQ(start.Dialog().uses[0].fileName, path);
}

// A name relative to the folder the program was started in is that folder's file.
TEST_F(OpenAtStart, ARelativeNameIsTheFileOfTheCurrentFolder) {
    PutFile(Path("relative.dat"), FixtureBytes("worked_example.dat"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Start start;
    const bool read = start.w->OpenFileGivenAtStart(QStringLiteral("./relative.dat"));
    QDir::setCurrent(before);
    EXPECT_TRUE(read);
    EXPECT_EQ(start.app.FilePath, QDir(dir.path()).filePath(QStringLiteral("relative.dat")));
    EXPECT_EQ(start.w->windowTitle(), QStringLiteral("RELATIVE.DAT - Yorimaru for Win"));
}

// Whatever is wrong with the file, the user sees what the open command would have shown for
// it, and the untitled document stays on screen.
TEST_F(OpenAtStart, AFileThatCannotBeReadGetsTheOpenCommandsMessage) {
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        QString beginning;
    } cases[] = {
        {"missing.dat", [](const QString&) {}, QString()},
        {"other.dat", [](const QString& p) { PutFile(p, "yorimaru Ver2.01 \r\n"); },
         QStringLiteral("選択したファイルを読むことができません.")},
        {"folder.dat", [](const QString& p) { QDir().mkpath(p); }, QString()},
        {"unreadable.dat",
         [](const QString& p) {
             PutFile(p, FixtureBytes("worked_example.dat"));
             QFile::setPermissions(p, QFileDevice::WriteOwner);
         },
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        c.make(path);
        if (QLatin1String(c.name) == QLatin1String("unreadable.dat") &&
            QFile(path).open(QIODevice::ReadOnly))
            continue;  // run as root: every file can be read
        Start atStart, byMenu;
        EXPECT_FALSE(atStart.w->OpenFileGivenAtStart(path));
        byMenu.OpenThroughTheMenu(path);

        ASSERT_EQ(atStart.messages.shown.size(), 1u);
        EXPECT_EQ(atStart.messages.shown, byMenu.messages.shown);
        const MessageBox& box = atStart.messages.shown[0];
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        if (c.beginning.isEmpty())
            EXPECT_TRUE(
                box.text.startsWith(QDir::toNativeSeparators(path) + QStringLiteral("\n\n")))
                << box.text.toStdString();
        else
            EXPECT_TRUE(box.text.startsWith(c.beginning)) << box.text.toStdString();
        EXPECT_EQ(atStart.w->windowTitle(), QStringLiteral("無題 - Yorimaru for Win"));
        EXPECT_EQ(atStart.app.DataChanged, 0);
        EXPECT_EQ(atStart.busy.depth, 0);
    }
}

#ifdef Q_OS_UNIX
TEST_F(OpenAtStart, APipeIsRefusedWithoutWaitingForAWriter) {
    const QString path = Path("pipe.dat");
    NamedPipe pipe(path);
    ASSERT_TRUE(pipe.ok());
    Start start;
    EXPECT_FALSE(start.w->OpenFileGivenAtStart(path));
    ASSERT_EQ(start.messages.shown.size(), 1u);
    EXPECT_EQ(start.messages.shown[0].text,
              QDir::toNativeSeparators(path) +
                  QStringLiteral("\n\n通常のファイルではないため、開くことができません."));
    EXPECT_EQ(start.w->windowTitle(), QStringLiteral("無題 - Yorimaru for Win"));
}
#endif
