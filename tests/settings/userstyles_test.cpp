// The user's styles file: written and read back, a damaged entry passed over and named once, and
// a file that cannot be written leaving the old one whole.

#include "settings/userstyles.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace yorimaru;
using yorimaru::test::ScriptedMessages;

namespace {

SheetStyle A4x21() {
    return SheetStyle{QStringLiteral("ラベル屋  Ａ４ ２１面"),
                      11907,
                      16840,
                      true,
                      0,
                      482,
                      3969,
                      2268,
                      3,
                      7,
                      21,
                      3969,
                      2268,
                      113};
}

SheetStyle Postcard() {
    return SheetStyle{QStringLiteral("はがき ３面 (手で切る)"),
                      5670,
                      8392,
                      false,
                      567,
                      567,
                      0,
                      2500,
                      1,
                      3,
                      3,
                      4536,
                      2268,
                      0};
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(UserStylesFile, StylesAreWrittenAsDocumentedAndReadBackWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Yorimaru for Win styles.txt"));
    QString failure;
    ASSERT_TRUE(SaveUserStyles(path, {A4x21(), Postcard()}, &failure)) << failure.toStdString();
    const QByteArray bytes = Bytes(path);
    EXPECT_TRUE(bytes.contains("\n[style]\nname=\xe3\x83\xa9"));  // UTF-8 ラ
    EXPECT_TRUE(
        bytes.contains("paper=11907,16840\nlabel=3969,2268\ngrid=3,7,21\n"
                       "origin=0,482\npitch=3969,2268\nradius=113\nprecut=1\n"));
    const UserStylesRead read = LoadUserStyles(path);
    EXPECT_TRUE(read.damaged.isEmpty());
    ASSERT_EQ(read.styles.size(), 2u);
    EXPECT_EQ(read.styles[0], A4x21());
    EXPECT_EQ(read.styles[1], Postcard());
    // A file that is not there holds no style and no damage.
    EXPECT_TRUE(LoadUserStyles(dir.filePath(QStringLiteral("none.txt"))).styles.empty());
}

TEST(UserStylesFile, ADamagedEntryIsPassedOverAndNamedTheOthersKept) {
    // CR LF, a comment, an entry whose pitch is no number, one whose labels overlap, one without
    // a name, and a sound one after them.
    QByteArray text = UserStylesText({A4x21()});
    text +=
        "\n[style]\nname=壊れた用紙\npaper=11907,16840\nlabel=3969,2268\ngrid=3,7,21\n"
        "origin=0,482\npitch=abc,2268\nradius=0\nprecut=1\n";
    text +=
        "\n[style]\nname=重なる用紙\npaper=11907,16840\nlabel=3969,2268\ngrid=3,7,21\n"
        "origin=0,482\npitch=3000,2268\nradius=0\nprecut=1\n";
    text += "\n[style]\npaper=11907,16840\n";
    text += UserStylesText({Postcard()});
    text.replace("\n", "\r\n");
    const UserStylesRead read = ParseUserStyles(text);
    ASSERT_EQ(read.styles.size(), 2u);
    EXPECT_EQ(read.styles[0], A4x21());
    EXPECT_EQ(read.styles[1], Postcard());
    ASSERT_EQ(read.damaged.size(), 3);
    EXPECT_TRUE(read.damaged[0].startsWith(QStringLiteral("壊れた用紙: pitch ")));
    EXPECT_TRUE(read.damaged[1].startsWith(QStringLiteral("重なる用紙: ラベルが重なって")));
    EXPECT_TRUE(read.damaged[2].startsWith(QStringLiteral("4 番目の用紙: 名前がありません")));
}

TEST(UserStylesFile, LoadingReportsTheDamageOnceAndAddsTheSoundStylesToTheTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("styles.txt"));
    Write(path, UserStylesText({A4x21()}) + "\n[style]\nname=壊れた用紙\npaper=1,1\n");
    ScriptedMessages messages;
    LoadUserStylesReporting(path, messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("\n壊れた用紙: label ")));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    ASSERT_NE(FindSheetStyle(A4x21().name), nullptr);
    EXPECT_EQ(FindSheetStyle(A4x21().name)->labelCount, 21);
    EXPECT_EQ(UserStyles().size(), 1u);

    // Replacing the list writes it and changes the table's rows; a folder that cannot be written
    // leaves the file, the table and the list as they were and says so.
    ASSERT_TRUE(ReplaceUserStyles({Postcard()}, path, messages));
    EXPECT_EQ(FindSheetStyle(A4x21().name), nullptr);
    EXPECT_NE(FindSheetStyle(Postcard().name), nullptr);
    const QByteArray before = Bytes(path);
    const QString blocked = dir.filePath(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(ReplaceUserStyles({A4x21()}, blocked, messages));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[1].text.startsWith(
        QStringLiteral("用紙の登録ファイルに書き込むことができませんでした.")));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_NE(FindSheetStyle(Postcard().name), nullptr);
    EXPECT_EQ(FindSheetStyle(A4x21().name), nullptr);
    ASSERT_TRUE(ReplaceUserStyles({}, QString(), messages));  // the table as it was
    EXPECT_EQ(FindSheetStyle(Postcard().name), nullptr);
}
