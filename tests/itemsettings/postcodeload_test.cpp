// その他 > 郵便番号データの読み込み: Japan Post's files chosen in the open dialog become the table
// of the main window's barcodes, and the user is told what was read or why nothing was.

#include "fixture.h"

#include "document/itemdraw.h"
#include "platform/commondialog.h"
#include "postcode/postcodefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct PostcodeLoadTest : SettingsFixture {
    QTemporaryDir dir;
    PostcodeLocations where;
    int opened = 0;
    ScriptedCommonDialog* fileDialog = nullptr;

    void SetUp() override {
        where.dataFolder = dir.filePath(QStringLiteral("data"));
        where.skkTowns = dir.filePath(QStringLiteral("none.zipcode"));
        where.skkOffices = dir.filePath(QStringLiteral("none.office.zipcode"));
        QDir().mkpath(where.dataFolder);
        Start();
        main->OpenPostcodes = [this] {
            ++opened;
            return OpenPostcodeTable(where);
        };
        main->ImportPostcodes = [this](const QStringList& files) {
            return ImportJapanPostFiles(files, where);
        };
        // A barcode item makes the window open the table for its drawing: here, without data.
        app.LabelSettings[0].Item[1] = 1;
        app.LabelSettings[0].ItemDraw[1] = kDrawCustomerBarcode;
        main->RefreshPreview();
        messages.shown.clear();  // that there is no data
        ASSERT_EQ(opened, 1);
    }
    // A copy of a fixture dated 30 November 2026, the date the data then gives.
    QString Copy(const char* name) {
        const QString to = dir.filePath(QLatin1String(name));
        QFile::copy(QStringLiteral(YORIMARU_FIXTURES "/postcode/") + QLatin1String(name), to);
        QFile f(to);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2026, 11, 30), QTime(12, 0)),
                      QFileDevice::FileModificationTime);
        return to;
    }
    // Runs the menu command with the open dialog answering `answer`.
    // The window makes that dialog on the first use and keeps it.
    void Load(ScriptedCommonDialog::Answer answer) {
        if (fileDialog) {
            fileDialog->script.push_back(answer);
        } else {
            dialogs.onMake = [this, answer](ScriptedCommonDialog& d) {
                fileDialog = &d;
                d.script.push_back(answer);
            };
        }
        Child<QAction>(main.get(), QStringLiteral("mnuOtherPostcodes"))->trigger();
    }
};

}  // namespace

TEST_F(PostcodeLoadTest, TheChosenFilesAreReadAndTheNextDrawingUsesThem) {
    const QStringList files{Copy("utf_ken_all.csv"), Copy("JIGYOSYO.CSV")};
    const int before = opened;
    Load(ScriptedCommonDialog::ChooseFiles(files));
    ASSERT_FALSE(dialogs.made.empty());
    ASSERT_EQ(dialogs.made.back()->uses.size(), 1u);
    const DialogUse& use = dialogs.made.back()->uses[0];
    EXPECT_EQ(use.kind, "open");
    EXPECT_EQ(use.title, QStringLiteral("郵便番号データの読み込み"));
    EXPECT_TRUE(use.flags & cdlOFNAllowMultiselect);
    EXPECT_TRUE(use.filter.contains(QStringLiteral("*.csv")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0],
        (MessageBox{QStringLiteral("郵便番号データを読み込みました.\n"
                                   "9 件の郵便番号を読み込みました (データの日付 2026-11-30).\n"
                                   "utf_ken_all.csv の 1 行を読み飛ばしました (最初は 4 行目).\n"
                                   "JIGYOSYO.CSV の 1 行を読み飛ばしました (最初は 2 行目)."),
                    MsgButtons::Ok, MsgIcon::Information, 0, kAppName}));
    // The cached table was dropped: the drawing after the load opened the new one.
    EXPECT_EQ(opened, before + 1);
    EXPECT_EQ(OpenPostcodeTable(where).table->DataDate(), QDate(2026, 11, 30));
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(PostcodeLoadTest, WhatCannotBeReadIsToldAndTheTableKept) {
    QFile bad(dir.filePath(QStringLiteral("memo.csv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("a,b\r\n");
    bad.close();
    const struct {
        QStringList files;
        QString text;
    } cases[] = {
        {{bad.fileName()},
         QStringLiteral("郵便番号データを読み込めませんでした.\nmemo.csv を読めません: "
                        "日本郵便の郵便番号データの形ではありません.")},
        {{Copy("JIGYOSYO.CSV")}, QString()},  // businesses alone: refused
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        const int before = opened;
        Load(ScriptedCommonDialog::ChooseFiles(c.files));
        ASSERT_EQ(messages.shown.size(), 1u);
        const MessageBox& box = messages.shown[0];
        if (!c.text.isEmpty()) {
            EXPECT_EQ(box.text, c.text);
        }
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("郵便番号データを読み込めませんでした.\n")))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(u'.')) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(u'。'));
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.title, kAppName);
        EXPECT_EQ(opened, before);
    }
    EXPECT_FALSE(QFile::exists(QDir(where.dataFolder).filePath(ImportedCacheName())));
}

TEST_F(PostcodeLoadTest, CancellingTheDialogDoesNothing) {
    const int before = opened;
    Load(ScriptedCommonDialog::Cancel());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(opened, before);
}
