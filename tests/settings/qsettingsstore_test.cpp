#include "settings/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace yorimaru;

TEST(QSettingsStore, WritesTheIniFileOfTheUserAndReadsHandEditedLists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    const QString file = dir.filePath(QStringLiteral("Yorimaru for Win.ini"));
    {
        QSettingsStore store;
        store.Save(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("SetItem(3)"),
                   QStringLiteral("1,1,0"));
        store.Save(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("SetFontName(0)"),
                   QStringLiteral("ＭＳ Ｐゴシック"));
    }
    ASSERT_TRUE(QFile::exists(file));
    QSettingsStore store;
    EXPECT_EQ(store.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("SetItem(3)")),
              QStringLiteral("1,1,0"));
    EXPECT_EQ(store.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("SetFontName(0)")),
              QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_TRUE(store.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("Nothing")).isEmpty());

    // A person edits the file by hand and leaves the quotes off a list.
    QFile f(dir.filePath(QStringLiteral("Yorimaru for Win.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Settings]\nMainPos=1, 2, 3 ,4\n");
    f.close();
    QSettingsStore edited;
    EXPECT_EQ(edited.Get(QStringLiteral("Yorimaru for Win"), kSettingsSection, QStringLiteral("MainPos")),
              QStringLiteral("1,2,3,4"));
}
