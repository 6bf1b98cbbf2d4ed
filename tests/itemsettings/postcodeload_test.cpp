// その他 > 郵便番号データの読み込み: Japan Post's files chosen in the open dialog become the table
// of the main window's barcodes, and the user is told what was read or why nothing was. And the
// window's one table: opened when a postcode feature first needs it, shared by the dialogs.

#include "fixture.h"

#include "document/itemdraw.h"
#include "platform/commondialog.h"
#include "postcode/postcodefiles.h"
#include "postcode/postcodetable.h"
#include "ui/input/texteditdialog.h"
#include "ui/settings/itemroledialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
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
    // The window's table is the loaded one, not read again; later opens find it too.
    EXPECT_EQ(opened, before);
    EXPECT_EQ(main->Postcodes().Table()->DataDate(), QDate(2026, 11, 30));
    EXPECT_EQ(main->Postcodes().Table()->Find(u"1000001").size(), 1u);
    EXPECT_EQ(OpenPostcodeTable(where).table->DataDate(), QDate(2026, 11, 30));
    EXPECT_EQ(busy.depth, 0);
}

// After the load the item input's lookup finds the loaded towns, and the window does not open
// the table again for it.
TEST_F(PostcodeLoadTest, TheItemInputLooksUpInTheLoadedData) {
    app.Design.Roles[3] = ItemRole::Postcode;
    app.Design.Roles[5] = ItemRole::Address1;
    Load(ScriptedCommonDialog::ChooseFiles({Copy("utf_ken_all.csv")}));
    messages.shown.clear();
    QString filled;
    drivers.push_back([&filled](QDialog& d) {
        auto* input = dynamic_cast<TextEditDialog*>(&d);
        ASSERT_TRUE(input);
        auto box = [input](int i) {
            return input->findChild<QLineEdit*>(QStringLiteral("txtItemEdit_%1").arg(i));
        };
        box(3)->setText(QStringLiteral("100-0001"));
        input->findChild<QPushButton*>(QStringLiteral("cmdAddressFromPostcode"))->click();
        filled = box(5)->text();
        input->reject();
    });
    const int before = opened;
    main->OpenItemInput();
    EXPECT_EQ(filled, QStringLiteral("東京都千代田区千代田"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(opened, before);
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

namespace {

// The main window over the fixtures' skkdic-extra files, its table's opens counted.
struct SharedPostcodeTest : SettingsFixture {
    QTemporaryDir dir;
    PostcodeLocations where;
    int opened = 0;

    void SetUp() override {
        where.dataFolder = dir.filePath(QStringLiteral("data"));
        where.skkTowns = QStringLiteral(YORIMARU_FIXTURES "/postcode/SKK-JISYO.zipcode");
        where.skkOffices = QStringLiteral(YORIMARU_FIXTURES "/postcode/SKK-JISYO.office.zipcode");
    }
    std::function<PostcodeData()> Counting() {
        return [this] {
            ++opened;
            return OpenPostcodeTable(where);
        };
    }
    void WithoutData() {
        where.skkTowns = dir.filePath(QStringLiteral("none.zipcode"));
        where.skkOffices = dir.filePath(QStringLiteral("none.office.zipcode"));
    }
    void UsePostcodeRoles() {
        app.Design.Roles[3] = ItemRole::Postcode;
        app.Design.Roles[5] = ItemRole::Address1;
    }
    void DrawBarcode(int item) {
        app.LabelSettings[0].Item[item] = 1;
        app.LabelSettings[0].ItemDraw[item] = kDrawCustomerBarcode;
    }
    // 項目の入力 with postcode `typed` in item 3 and a click on `button`; what item 5 then holds.
    QString LookUp(const char* button, const QString& typed) {
        QString filled;
        drivers.push_back([&filled, button, typed](QDialog& d) {
            auto* input = dynamic_cast<TextEditDialog*>(&d);
            ASSERT_TRUE(input);
            auto box = [input](int i) {
                return input->findChild<QLineEdit*>(QStringLiteral("txtItemEdit_%1").arg(i));
            };
            box(3)->setText(typed);
            box(5)->setText(QStringLiteral("東京都千代田区霞が関1-3-2"));
            input->findChild<QPushButton*>(QLatin1String(button))->click();
            filled = box(5)->text();
            input->reject();
        });
        main->OpenItemInput();
        return filled;
    }
};

}  // namespace

// A start and its preview without any postcode item never read the data.
TEST_F(SharedPostcodeTest, AStartWithoutPostcodeItemsDoesNotOpenTheTable) {
    main = std::make_unique<MainWindow>(app, services);
    main->OpenPostcodes = Counting();
    ASSERT_TRUE(main->Load());
    main->RefreshPreview();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(main->Postcodes().Opened());
}

// The preview's barcode opens the table; the item input, the item settings and the list dialog
// then take the same one.
TEST_F(SharedPostcodeTest, TheDialogsTakeTheTableThePreviewOpened) {
    Start();
    main->OpenPostcodes = Counting();
    UsePostcodeRoles();
    app.LabelTexts[0].ItemText[1] =
        PadItemText(QStringLiteral("1000013 東京都千代田区霞が関1-3-2"));
    DrawBarcode(1);
    app.LabelSettings[0].FontSize[1] = 8;  // its bars fit the label
    main->RefreshPreview();
    ASSERT_EQ(opened, 1);
    const std::shared_ptr<const PostcodeTable> table = main->Postcodes().Table();

    EXPECT_EQ(LookUp("cmdAddressFromPostcode", QStringLiteral("1000001")),
              QStringLiteral("東京都千代田区千代田1-3-2"));
    QString note;
    ItemSetting([&note](ItemSettingDialog& d) {
        note = d.lblBarcodeNote->text();
        d.reject();
    });
    // No note: the barcode was made from the table (without it the note says there is no data).
    EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    drivers.push_back([](QDialog& d) { d.reject(); });
    main->PrintListCommand();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(main->Postcodes().Table(), table);
    EXPECT_TRUE(messages.shown.empty());
}

// A design without roles: the list dialog leaves the table unopened until its roles are given
// there; then its check asks for the window's table and checks the records with it.
TEST_F(SharedPostcodeTest, TheListDialogOpensTheTableWhenRolesGivenThereNeedIt) {
    Start();
    main->OpenPostcodes = Counting();
    ASSERT_FALSE(app.Design.HasRoles());
    const QString list = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("郵便番号,住所\r\n1000013,東京都千代田区霞が関1-3-2\r\n"
                               "9999999,東京都港区芝公園\r\n")
                    .toUtf8());
    }
    QString before, after;
    int openedBefore = -1, listed = -1;
    drivers.push_back([&](QDialog& d) {
        dialogs.made.back()->script.push_back(ScriptedCommonDialog::ChooseFile(list));
        d.findChild<QPushButton*>(QStringLiteral("cmdListFile"))->click();
        before = d.findChild<QLabel*>(QStringLiteral("lblPostcodes"))->text();
        openedBefore = opened;
        d.findChild<QPushButton*>(QStringLiteral("cmdItemRoles"))->click();
        after = d.findChild<QLabel*>(QStringLiteral("lblPostcodes"))->text();
        listed = d.findChild<QListWidget*>(QStringLiteral("lstPostcodes"))->count();
        d.reject();
    });
    drivers.push_back([](QDialog& d) {
        auto* roles = dynamic_cast<ItemRoleDialog*>(&d);
        ASSERT_TRUE(roles);
        roles->cmbItemRole[0]->setCurrentIndex(int(ItemRole::Postcode));
        roles->cmbItemRole[1]->setCurrentIndex(int(ItemRole::Address1));
        roles->cmdDecision->click();
    });
    main->PrintListCommand();
    EXPECT_EQ(openedBefore, 0);
    EXPECT_EQ(before, QStringLiteral(
                          "役割が郵便番号の項目に列を選ぶと、郵便番号と住所が合うかを確かめます."));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(main->Postcodes().Opened());
    EXPECT_FALSE(after.startsWith(QStringLiteral("郵便番号のデータがないため")))
        << after.toStdString();
    EXPECT_EQ(listed, 1);  // 9999999 is no postcode of the table
}

// Without data the first postcode feature says so; the next dialogs do not say it again.
TEST_F(SharedPostcodeTest, WithoutDataTheNoticeIsToldOnceAcrossDialogs) {
    WithoutData();
    Start();
    main->OpenPostcodes = Counting();
    UsePostcodeRoles();
    EXPECT_EQ(LookUp("cmdAddressFromPostcode", QStringLiteral("1000001")),
              QStringLiteral("東京都千代田区霞が関1-3-2"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("郵便番号データがありません")))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(modals.beeps, 0);

    EXPECT_EQ(LookUp("cmdPostcodeFromAddress", QString()),
              QStringLiteral("東京都千代田区霞が関1-3-2"));
    DrawBarcode(1);
    main->RefreshPreview();
    QString note;
    ItemSetting([&note](ItemSettingDialog& d) {
        note = d.lblBarcodeNote->text();
        d.reject();
    });
    EXPECT_EQ(note, QStringLiteral("項目２: 郵便番号データがありません"));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(modals.beeps, 1);
    EXPECT_EQ(opened, 1);
}
