/*
 * The tests point QSettings' per-user INI path at a temporary folder, then let a QSettingsStore
 * read and write its file there. That path must be set before a store is made, since QSettings
 * applies it only to objects created later. Saved values reach the disk through Flush() or by the
 * time the store goes out of scope, so the inner blocks mark when the file can be inspected.
 * Results are checked through a second store, through plain QSettings or as raw bytes. The failure
 * tests expect Flush() to return false, with the file's path in FailureText().
 */
#include "files/filetestsupport.h"
#include "platform/busypointer.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace yorimaru;

TEST(QSettingsStore, WritesTheIniFileOfTheUserAndReadsHandEditedLists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    const QString file = dir.filePath(QStringLiteral("Yorimaru for Win.ini"));
    {
        // No Flush() is called here: closing the block has to be enough for the file to exist
        // afterwards.
        QSettingsStore store;
        store.Save(QStringLiteral("Yorimaru for Win"), kSettingsSection,
                   QStringLiteral("SetItem(3)"), QStringLiteral("1,1,0"));
        store.Save(QStringLiteral("Yorimaru for Win"), kSettingsSection,
                   QStringLiteral("SetFontName(0)"), QStringLiteral("ＭＳ Ｐゴシック"));
    }
    ASSERT_TRUE(QFile::exists(file));
    // A new store, so the values have to outlive the one that saved them.
    QSettingsStore store;
    EXPECT_EQ(store.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection,
                        QStringLiteral("SetItem(3)")),
              QStringLiteral("1,1,0"));
    EXPECT_EQ(store.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection,
                        QStringLiteral("SetFontName(0)")),
              QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_TRUE(
        store.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("Nothing"))
            .isEmpty());

    // A person edits the file by hand and leaves the quotes off a list.
    QFile f(dir.filePath(QStringLiteral("Yorimaru for Win.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Without quotes QSettings reads the commas as list separators and drops the blanks around the
    // items. The store must join such a list again, so "1, 2, 3 ,4" comes back as the single text
    // "1,2,3,4".
    f.write("[Settings]\nMainPos=1, 2, 3 ,4\n");
    f.close();
    QSettingsStore edited;
    EXPECT_EQ(
        edited.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("MainPos")),
        QStringLiteral("1,2,3,4"));
}

namespace {

// The application name is also the file's base name: the store's file is this text with ".ini"
// added.
const QString kApp = QStringLiteral("Yorimaru for Win");

// Gives each test a folder of its own, with the settings path already turned to it and the store's
// file not yet present. Tests that need a file call Put() or WriteBuiltInStore() before making the
// store under test.
struct StoreFolder : ::testing::Test {
    QTemporaryDir dir;
    QString file;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        file = dir.filePath(QStringLiteral("Yorimaru for Win.ini"));
    }
    // Gives empty bytes when the file cannot be opened, so a missing file and an empty one look
    // alike to the caller.
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole content. The bytes are on disk on return, because the QFile closes as it
    // goes out of scope. A failed ASSERT leaves only this helper, and the calling test runs on.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A store as the program keeps it: every built-in setting.
    void WriteBuiltInStore() {
        QSettingsStore store;
        App app;
        NoBusyPointer busy;
        // The defaults are only saved into the store here; the Flush() after it makes a failed
        // write show up at once, before a test relies on the file.
        WriteFirstRunDefaults(app, store, busy, ScreenTwips{19200, 14400});
        ASSERT_TRUE(store.Flush()) << store.FailureText().toStdString();
    }
};

}  // namespace

TEST_F(StoreFolder, TheFileIsWrittenAsQSettingsWritesIt) {
    // Each value written once by QSettings itself and once by the store: the same bytes.
    const QStringList values{
        QStringLiteral("1,1,0,1,1,1,1,1,1,1"),
        QStringLiteral("ＭＳ Ｐゴシック,ＭＳ 明朝,MS UI Gothic"),
        QStringLiteral("汎用  Ａ４-全面タック用 宛名ラベル"),
        QStringLiteral(" blank at both ends "),
        QStringLiteral("a=b;c"),
        QStringLiteral("quote \" and backslash \\ here"),
        QStringLiteral("tab\there\nand a line"),
        QString(QChar(1)) + QStringLiteral("abc"),
        QStringLiteral("@Variant(not really)"),
        QStringLiteral("@at the start"),
        QStringLiteral("ﾃﾞｨﾌｫﾙﾄ ①№㈱ 😀"),
        QString(),
        QStringLiteral("Ver 2.01"),
        QStringLiteral("\x7f"),
    };
    // The values are ones the INI format has to treat specially. A comma outside quotes would
    // split the text into a list, a leading @ marks a typed value, and character 1 before "abc"
    // must not be read back as one longer hexadecimal escape.
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        const QString byQt = dir.filePath(QStringLiteral("qt.ini"));
        // Both files are removed before each value, so no key from an earlier round can enter the
        // comparison.
        QFile::remove(byQt);
        {
            // QSettings writes its pending values when destroyed, so the block must close before
            // the bytes are read.
            QSettings qt(byQt, QSettings::IniFormat);
            qt.setValue(QStringLiteral("Settings/SetFontName(3)"), v);
        }
        QFile::remove(file);
        {
            QSettingsStore store;
            store.Save(kApp, kSettingsSection, QStringLiteral("SetFontName(3)"), v);
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_EQ(Bytes(file), Bytes(byQt));
        // Equal bytes show the same format; this reading shows that the value itself survives it.
        QSettings back(file, QSettings::IniFormat);
        EXPECT_EQ(back.value(QStringLiteral("Settings/SetFontName(3)")).toString(), v);
    }
}

TEST_F(StoreFolder, KeysTheFileHoldsAreKeptAsTheyWere) {
    // %28 and %29 are how an INI key spells the parentheses, so the second key is SetItem(3). The
    // lines cover an unquoted list, a quoted text, a typed value and a second section.
    Put(file,
        "[Settings]\nMainPos=1, 2, 3 ,4\nSetItem%283%29=\"1,1,0\"\nOther=@Rect(1 2 3 4)\n"
        "\n[Elsewhere]\nkey=value\n");
    {
        QSettingsStore store;
        store.Save(kApp, kSettingsSection, QStringLiteral("MainViewZoomType"), QStringLiteral("2"));
    }
    QSettings back(file, QSettings::IniFormat);
    // Still four items. Had the store written its joined text "1,2,3,4" back, it would be quoted
    // and read as one item.
    EXPECT_EQ(back.value(QStringLiteral("Settings/MainPos")).toStringList(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4")}));
    EXPECT_EQ(back.value(QStringLiteral("Settings/SetItem(3)")).toString(),
              QStringLiteral("1,1,0"));
    EXPECT_EQ(back.value(QStringLiteral("Settings/Other")).toRect(), QRect(1, 2, 3, 4));
    EXPECT_EQ(back.value(QStringLiteral("Elsewhere/key")).toString(), QStringLiteral("value"));
    EXPECT_EQ(back.value(QStringLiteral("Settings/MainViewZoomType")).toString(),
              QStringLiteral("2"));
}

#ifdef Q_OS_UNIX
TEST_F(StoreFolder, ANearlyFullDiskKeepsTheOldFile) {
    WriteBuiltInStore();
    const QByteArray old = Bytes(file);
    // Makes sure there is a sizeable old file to lose; an unreadable one would give size 0 and
    // stop the test here.
    ASSERT_GT(old.size(), 10000);
    QSettingsStore store;
    // One long value makes the file larger than the disk has room for.
    store.Save(kApp, kSettingsSection, QStringLiteral("SetLabelStyle"), QString(3000, u'長'));
    {
        // The limit leaves 4096 bytes above the old size, while 3000 characters of three UTF-8
        // bytes each need 9000. It holds until the block closes.
        test::FileSizeLimit limit(old.size() + 4096);
        EXPECT_FALSE(store.Flush());
    }
    // The failed write must not have truncated or partly overwritten the file.
    EXPECT_EQ(Bytes(file), old);
    EXPECT_TRUE(
        store.FailureText().startsWith(QDir::toNativeSeparators(file) + QStringLiteral("\n\n")))
        << store.FailureText().toStdString();
    // The settings file must be the only one left in the folder, with no partial file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("Yorimaru for Win.ini")});
    // With room again the next flush writes it.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(QSettings(file, QSettings::IniFormat)
                  .value(QStringLiteral("Settings/SetLabelStyle"))
                  .toString(),
              QString(3000, u'長'));
}
#endif

TEST_F(StoreFolder, AFolderInPlaceOfTheFileCannotBeWritten) {
    // The directory takes the exact name of the settings file, so the path exists but cannot be
    // opened for writing.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Yorimaru for Win.ini")));
    QSettingsStore store;
    store.Save(kApp, kSettingsSection, QStringLiteral("MainViewZoomType"), QStringLiteral("2"));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(
        store.FailureText().startsWith(QDir::toNativeSeparators(file) + QStringLiteral("\n\n")));
    EXPECT_TRUE(QFileInfo(file).isDir());
    // The value saved stays readable for the rest of the session.
    EXPECT_EQ(store.Get(kApp, kSettingsSection, QStringLiteral("MainViewZoomType")),
              QStringLiteral("2"));
}

#ifdef Q_OS_UNIX
TEST_F(StoreFolder, APipeInPlaceOfTheFileIsNeitherReadNorReplaced) {
    // Reading the pipe would wait for a writer for ever; the store reads nothing from it and
    // refuses to write over it.
    test::NamedPipe pipe(file);
    ASSERT_TRUE(pipe.ok());
    QSettingsStore store;
    EXPECT_EQ(store.Get(kApp, kSettingsSection, QStringLiteral("MainViewZoomType")), QString());
    store.Save(kApp, kSettingsSection, QStringLiteral("MainViewZoomType"), QStringLiteral("2"));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(
        store.FailureText().startsWith(QDir::toNativeSeparators(file) + QStringLiteral("\n\n")))
        << store.FailureText().toStdString();
    // A regular file at this path would mean that the pipe had been replaced.
    EXPECT_FALSE(QFileInfo(file).isFile());
}
#endif

#ifdef Q_OS_UNIX
TEST_F(StoreFolder, AReadOnlyFolderOrFileCannotBeWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
    WriteBuiltInStore();
    const QByteArray old = Bytes(file);
    // The two cases differ: in a writable folder, Unix lets a new file be renamed over a read-only
    // one, so the second round checks that the store respects the file's own permissions.
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        const QString target = folder ? dir.path() : file;
        const QFile::Permissions before = QFile::permissions(target);
        // The execute bit keeps the folder enterable, so the file in it can still be reached while
        // writing is denied.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
        QSettingsStore store;
        store.Save(kApp, kSettingsSection, QStringLiteral("MainViewZoomType"), QStringLiteral("3"));
        EXPECT_FALSE(store.Flush());
        // Restored before the checks, so the next round starts from a writable folder and the
        // temporary folder can be removed at the end.
        QFile::setPermissions(target, before);
        EXPECT_EQ(Bytes(file), old);
        EXPECT_TRUE(store.FailureText().contains(QDir::toNativeSeparators(file)));
    }
}
#endif

TEST_F(StoreFolder, AHugeHandMadeFileIsReadWithoutItsOverlongLines) {
    // 2 MB: a line of a million and a half commas between sound keys.
    QByteArray bytes =
        "[Settings]\nAboutAppVersion=Ver 2.01\nSetItem%280%29=" + QByteArray(1500000, ',') +
        "\nSetFontName%280%29=\"IPAGothic,IPAMincho\"\n" +
        "SetLabelStyle=" + QByteArray(600000, 'x') + "\nMainViewZoomType=3\n";
    // Sound keys stand before, between and after the two long lines, which shows that reading
    // resumes after a skipped line.
    Put(file, bytes);
    QSettingsStore store;
    EXPECT_EQ(store.Get(kApp, kSettingsSection, QStringLiteral("AboutAppVersion")),
              QStringLiteral("Ver 2.01"));
    EXPECT_EQ(store.Get(kApp, kSettingsSection, QStringLiteral("SetFontName(0)")),
              QStringLiteral("IPAGothic,IPAMincho"));
    EXPECT_EQ(store.Get(kApp, kSettingsSection, QStringLiteral("MainViewZoomType")),
              QStringLiteral("3"));
    // A line too long to be read counts as a missing key: the result is empty, not a shortened
    // value.
    EXPECT_TRUE(store.Get(kApp, kSettingsSection, QStringLiteral("SetItem(0)")).isEmpty());
    EXPECT_TRUE(store.Get(kApp, kSettingsSection, QStringLiteral("SetLabelStyle")).isEmpty());
}

TEST_F(StoreFolder, AValueIsCutAtItsLimit) {
    // At 200000 characters these values are still read and then cut, unlike the far longer lines
    // above. The commas arrive as a list and the quoted text as a plain string, so both ways of
    // reading must apply the limit.
    Put(file, "[Settings]\nSetFontName%280%29=" + QByteArray(200000, ',') + "\nSetLabelStyle=\"" +
                  QByteArray(200000, 'y') + "\"\n");
    QSettingsStore store;
    EXPECT_EQ(store.Get(kApp, kSettingsSection, QStringLiteral("SetFontName(0)")).size(),
              QSettingsStore::kMaxStoreValueLength);
    EXPECT_EQ(store.Get(kApp, kSettingsSection, QStringLiteral("SetLabelStyle")),
              QString(QSettingsStore::kMaxStoreValueLength, u'y'));
}
