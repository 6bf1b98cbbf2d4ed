// The offer of the older release's settings as the main window's load makes it.
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QTemporaryDir>

using namespace yorimaru;

namespace {

const QString kQuestionStart =
    QStringLiteral("ウインドウズのフォルダに Yorimaru for Win の古いバージョン");

// The services look for the INI file in this temporary folder, which Place fills, and not in the
// real Windows folder. Each test has its own folder, store and messages.
struct StartFixture : ::testing::Test, test::FakeServices {
    QTemporaryDir windows;

    StartFixture() {
        services.windowsDirectory = [this] { return windows.path(); };
    }
    // QFile::copy refuses to overwrite, so a second call in one test would fail. The ASSERT leaves
    // only this helper; the calling test still runs on.
    void Place(const char* fixture) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(YORIMARU_FIXTURES "/ini/") + QLatin1String(fixture),
                                windows.filePath(QStringLiteral("YORIMARU.INI"))));
    }
    QString Got(const QString& k) { return store.Get(kAppName, kSettingsSection, k); }
    int Questions() const {
        int n = 0;
        // A match adds 1; the result box that follows an answer starts differently and is not
        // counted.
        for (const MessageBox& b : messages.shown) n += b.text.startsWith(kQuestionStart);
        return n;
    }
};

}  // namespace

TEST_F(StartFixture, AfterYesTheSameStartOpensAtTheImportedPlaceAndZoom) {
    Place("old101.ini");
    messages.script = {MsgAnswer::Yes};
    App app;
    MainWindow w(app, services);
    ASSERT_TRUE(w.Load());
    // The question, then the result; an ASSERT, since shown[1] is read below.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("環境ファイルの情報を引き継ぎました."));

    // The store holds the last two numbers the other way round: 7000, 6000 here is 6000,7000 in
    // MainPos below.
    EXPECT_EQ(w.geometry(), TwipsToPx(1500, 1200, 7000, 6000, &w));
    // Zoom type 3, stored below as "3", gives a ViewZoom of 2.
    EXPECT_EQ(app.ViewZoom, 2);
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_3"))->isChecked());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_1"))->isChecked());
    EXPECT_EQ(app.LabelCount, 12);
    EXPECT_EQ(app.LabelSettings[29].FontSize[0], 10.5f);
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(busy.depth, 0);
    EXPECT_EQ(Got(key::MainPos), QStringLiteral("1500,1200,6000,7000"));
    EXPECT_EQ(Got(key::MainViewZoomType), QStringLiteral("3"));
    EXPECT_EQ(Got(QStringLiteral("SetFontSize(29)")),
              QStringLiteral("10.5,10.5,12,12,12,12,12,12,12,12"));

    // Closing stores MainIniSetup 0: the next start asks nothing and keeps the imported defaults.
    w.close();
    EXPECT_EQ(Got(key::MainIniSetup), QStringLiteral("0"));
    // The first start's two boxes must go before the check for none. The INI file is still in the
    // folder, so the silence comes from what the store kept.
    messages.shown.clear();
    App next;
    MainWindow again(next, services);
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(next.LabelStyle, QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"));
    EXPECT_EQ(next.LabelSettings[12].FontName[0], QStringLiteral("ＭＳ 明朝"));
}

TEST_F(StartFixture, CancelEndsTheProgramAndTheOfferComesAgainAtTheNextStart) {
    Place("old101.ini");
    messages.script = {MsgAnswer::Cancel};
    {
        // The block ends the first window and App before the second start; the store and messages
        // live on in the fixture.
        App app;
        MainWindow w(app, services);
        EXPECT_FALSE(w.Load());
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_FALSE(w.isVisible());
    }
    // Only the first start's defaults were written: the place, zoom and settings of the file were
    // not, and MainIniSetup is still -1.
    EXPECT_EQ(store.SaveCount(), 223);
    EXPECT_EQ(Got(key::MainIniSetup), QStringLiteral("-1"));
    EXPECT_EQ(Got(key::MainViewZoomType), QStringLiteral("1"));
    EXPECT_EQ(busy.depth, 0);

    // messages.shown is not cleared here, so the 2 below is one question from each start, and
    // back() is the box after No.
    messages.script = {MsgAnswer::No};
    App app;
    MainWindow w(app, services);
    EXPECT_TRUE(w.Load());
    EXPECT_EQ(Questions(), 2);
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("新規に作成しました."));
    EXPECT_EQ(app.ViewZoom, 0.75);  // No keeps the stored zoom
    EXPECT_EQ(app.MainIniSetup, 0);
}

TEST_F(StartFixture, AStoreThatWasAlreadyOfferedAsksNothing) {
    Place("old101.ini");
    // Both are saved before Load reads the store. The INI file is in place, so only stored values
    // can keep the question away.
    store.Save(kAppName, kSettingsSection, key::AboutAppVersion, kAppVersion);
    store.Save(kAppName, kSettingsSection, key::MainIniSetup, QStringLiteral("0"));
    App app;
    MainWindow w(app, services);
    EXPECT_TRUE(w.Load());
    EXPECT_TRUE(messages.shown.empty());
}
