#include "ui/lists/listprintdialog.h"

#include "document/itemcaption.h"
#include "lists/mergerender.h"
#include "render/paintersurface.h"
#include "render/sheet.h"
#include "settings/settingsops.h"
#include "support/scriptedprinter.h"
#include "support/testservices.h"
#include "ui/main/paperwidget.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

QString Fixture(const char* name) {
    return QStringLiteral(YORIMARU_FIXTURES "/lists/") + QString::fromUtf8(name);
}

template <class T>
T* Child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// A printer whose pages call a hook as they end, so that a test can act in the middle of a run.
class HookedPrinter final : public RecordingPrinter {
public:
    void NewPage() override {
        RecordingPrinter::NewPage();
        if (onPage) onPage();
    }
    std::function<void()> onPage;
};

struct ListPrintTest : ::testing::Test, FakeServices {
    App app;
    ScriptedPrinter printer;
    QTemporaryDir dir;
    std::unique_ptr<ListPrintDialog> dialog;

    ListPrintTest() {
        SetBuiltInItemDefaults(app);
        SetLabelCountFromStyle(app, app.LabelStyle);
        app.MainViewZoomType = 1;
        SetViewZoom(app);
        services.printer = &printer;
    }

    ListPrintDialog& Open() {
        dialog = std::make_unique<ListPrintDialog>(app, services);
        dialog->Open();
        return *dialog;
    }
    ScriptedCommonDialog& Dialogs() { return *this->dialogs.made.at(0); }
    void Choose(const QString& path) {
        Dialogs().script.push_back(ScriptedCommonDialog::ChooseFile(path));
        Click(Child<QPushButton>(dialog.get(), u"cmdListFile"_qs));
    }
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A list of n records "名前k" with a heading row.
    QString Numbered(int n) {
        QByteArray csv = "氏名,番号\r\n";
        for (int k = 1; k <= n; ++k) csv += QStringLiteral("名前%1,%1\r\n").arg(k).toUtf8();
        return Write("numbered.csv", csv);
    }
    QString Text(const char* label) {
        return Child<QLabel>(dialog.get(), QString::fromUtf8(label))->text();
    }
    QComboBox* Item(int i) {
        return Child<QComboBox>(dialog.get(), QStringLiteral("cmbItemColumn_%1").arg(i));
    }
    QSpinBox* Spin(const char* name) {
        return Child<QSpinBox>(dialog.get(), QString::fromUtf8(name));
    }
    QString Stored(const char* k) {
        return store.Get(kAppName, kSettingsSection, QString::fromUtf8(k));
    }
};

TEST_F(ListPrintTest, OpensEmptyOnAFirstUseAndWritesNothingUntilClosed) {
    ListPrintDialog& d = Open();
    EXPECT_EQ(d.windowTitle(), u"住所録から印刷"_qs);
    EXPECT_TRUE(Child<QLineEdit>(&d, u"txtListFile"_qs)->text().isEmpty());
    EXPECT_TRUE(Child<QCheckBox>(&d, u"chkHeadings"_qs)->isChecked());
    EXPECT_FALSE(Item(0)->isEnabled());
    EXPECT_EQ(Item(0)->currentText(), u"(ラベルの文字)"_qs);
    EXPECT_FALSE(Child<QPushButton>(&d, u"cmdPrint"_qs)->isEnabled());
    EXPECT_EQ(Spin("spnStartPos")->maximum(), 12);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 0 件 (全 0 件)、用紙 0 枚"_qs);
    EXPECT_EQ(store.SaveCount(), 0);
    Click(Child<QPushButton>(&d, u"cmdCancel"_qs));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(Stored("ListHeadings"), u"-1"_qs);
    EXPECT_EQ(Stored("ListStartPos"), u"1"_qs);
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 4);
}

TEST_F(ListPrintTest, AChosenListFillsTheMappingAndTheCounts) {
    ListPrintDialog& d = Open();
    Choose(Fixture("utf8_bom.csv"));
    EXPECT_EQ(Dialogs().uses.at(0).title, u"住所録を開く"_qs);
    EXPECT_EQ(Dialogs().uses.at(0).filter,
              u"住所録 (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt|すべてのファイル (*.*)|*.*"_qs);
    EXPECT_EQ(Child<QLineEdit>(&d, u"txtListFile"_qs)->text(),
              QDir::toNativeSeparators(Fixture("utf8_bom.csv")));
    EXPECT_EQ(Child<QComboBox>(&d, u"cmbEncoding"_qs)->itemText(0),
              u"自動判別 (UTF-8 BOM 付き)"_qs);
    // Column n to item n, for the four columns; the rest keep the label's own text.
    EXPECT_EQ(Item(0)->currentText(), u"1: 氏名"_qs);
    EXPECT_EQ(Item(3)->currentText(), u"4: 敬称"_qs);
    EXPECT_EQ(Item(4)->currentText(), u"(ラベルの文字)"_qs);
    EXPECT_EQ(Item(0)->count(), 5);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 2 件 (全 2 件)、用紙 1 枚"_qs);
    EXPECT_TRUE(Child<QPushButton>(&d, u"cmdPrint"_qs)->isEnabled());

    // Without headings the first row is a record and the columns have numbers only.
    Child<QCheckBox>(&d, u"chkHeadings"_qs)->setChecked(false);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 3 件 (全 3 件)、用紙 1 枚"_qs);
    EXPECT_EQ(Item(0)->currentText(), u"1: 列1"_qs);
    EXPECT_EQ(d.Run().plan.RecordAt(0, 0), 0);
    EXPECT_EQ(busy.depth, 0);
}

// The rows of the mapping are named as the item input and the item settings name the items.
TEST_F(ListPrintTest, TheMappingRowsAreNamedAsTheItemsEverywhere) {
    ListPrintDialog& d = Open();
    const char16_t* const expected[kItemMax] = {u"項目１", u"項目２", u"項目３", u"項目４",
                                                u"項目５", u"項目６", u"項目７", u"項目８",
                                                u"項目９", u"項目10"};
    for (int i = 0; i < kItemMax; ++i) {
        EXPECT_EQ(ItemCaption(i), QString::fromUtf16(expected[i]));
        EXPECT_EQ(Child<QLabel>(&d, QStringLiteral("lblItem_%1").arg(i))->text(),
                  QString::fromUtf16(expected[i]));
    }
    EXPECT_TRUE(ItemCaption(-1).isEmpty());
    EXPECT_TRUE(ItemCaption(kItemMax).isEmpty());
}

// The buttons speak as those of the other dialogs; ﾍﾙﾌﾟ and F1 open the dialog's own help page.
TEST_F(ListPrintTest, ButtonsAndHelpAsInTheOtherDialogs) {
    ListPrintDialog& d = Open();
    EXPECT_EQ(Child<QPushButton>(&d, u"cmdCancel"_qs)->text(), u"ｷｬﾝｾﾙ"_qs);
    EXPECT_EQ(Child<QPushButton>(&d, u"cmdHelp"_qs)->text(), u"ﾍﾙﾌﾟ"_qs);
    Click(Child<QPushButton>(&d, u"cmdHelp"_qs));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(&d, Qt::Key_F1);
    EXPECT_EQ(help.calls, (std::vector<std::string>{"topic 15", "topic 15"}));
    EXPECT_TRUE(d.isVisible());
}

// The encoding found is written into the first entry of the combo box, which grows to show it.
TEST_F(ListPrintTest, TheEncodingFoundIsShownWhole) {
    ListPrintDialog& d = Open();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    Choose(Fixture("cp932.csv"));
    QComboBox* encoding = Child<QComboBox>(&d, u"cmbEncoding"_qs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QComboBox fresh;
    fresh.setFont(encoding->font());
    for (int i = 0; i < encoding->count(); ++i) fresh.addItem(encoding->itemText(i));
    EXPECT_GE(encoding->width(), fresh.sizeHint().width()) << encoding->currentText().toStdString();
}

// A list that holds no record says so beside its counts.
TEST_F(ListPrintTest, AListWithoutRecordsSaysSo) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString status;
    };
    const Case cases[] = {
        {"empty.csv", "", u"ファイルは空で、印刷するレコードがありません."_qs},
        {"headings.csv", "郵便番号,住所,氏名\r\n",
         u"1 行目の見出しのほかに行がなく、印刷するレコードがありません."_qs},
    };
    ListPrintDialog& d = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Write(c.name, c.bytes));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(Text("lblStatus").endsWith(c.status)) << Text("lblStatus").toStdString();
        EXPECT_FALSE(Child<QPushButton>(&d, u"cmdPrint"_qs)->isEnabled());
    }
    // Without headings, the heading row is the one record.
    Child<QCheckBox>(&d, u"chkHeadings"_qs)->setChecked(false);
    EXPECT_FALSE(Text("lblStatus").contains(u"レコードがありません"_qs))
        << Text("lblStatus").toStdString();
}

TEST_F(ListPrintTest, StartRangeAndPagingThroughThePreview) {
    ListPrintDialog& d = Open();
    Choose(Numbered(30));
    Spin("spnStartPos")->setValue(5);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 30 件 (全 30 件)、用紙 3 枚"_qs);
    EXPECT_EQ(Text("lblSheet"), u"用紙 1 / 3 枚目"_qs);
    EXPECT_FALSE(Child<QPushButton>(&d, u"cmdPrevSheet"_qs)->isEnabled());
    Click(Child<QPushButton>(&d, u"cmdNextSheet"_qs));
    Click(Child<QPushButton>(&d, u"cmdNextSheet"_qs));
    EXPECT_EQ(Text("lblSheet"), u"用紙 3 / 3 枚目"_qs);
    EXPECT_FALSE(Child<QPushButton>(&d, u"cmdNextSheet"_qs)->isEnabled());
    EXPECT_EQ(d.ShownSheet(), 2);

    // The preview is the main preview's drawing of the third sheet's texts, at 50 %.
    const LabelTextArray texts = MergedSheetLabels(d.Run(), 2);
    EXPECT_EQ(texts[9].ItemText[0], u"名前30"_qs);
    EXPECT_EQ(texts[10].ItemText[0], QString());
    QImage expected(d.PreviewImage().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        PainterSurface s(expected, TwipsPerPixelX(&d), TwipsPerPixelY(&d));
        SheetView view = SheetViewOf(app);
        view.texts = &texts;
        view.zoom = 0.5;
        view.zoomType = 0;
        DrawSheet(view, s);
    }
    EXPECT_EQ(d.PreviewImage(), expected);
    EXPECT_EQ(d.PreviewImage().width(), TwipsToPxX(11907 * 0.5));

    // A range of records 13 to 14 from position 12: two sheets; the view goes back to the last.
    Spin("spnStartPos")->setValue(12);
    Spin("spnFrom")->setValue(13);
    Spin("spnTo")->setValue(14);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 2 件 (全 30 件)、用紙 2 枚"_qs);
    EXPECT_EQ(Text("lblSheet"), u"用紙 2 / 2 枚目"_qs);
    EXPECT_EQ(MergedSheetLabels(d.Run(), 1)[0].ItemText[0], u"名前14"_qs);
}

TEST_F(ListPrintTest, WithoutAListThePreviewShowsTheDesignsOwnTexts) {
    app.LabelTexts[0].ItemText[0] = PadItemText(u"山田 太郎"_qs);
    app.LabelTexts[11].ItemText[2] = PadItemText(u"東京都港区"_qs);
    ListPrintDialog& d = Open();
    ASSERT_EQ(Item(0)->currentText(), u"(ラベルの文字)"_qs);
    const auto drawn = [&](const LabelTextArray& texts) {
        QImage image(d.PreviewImage().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        PainterSurface s(image, TwipsPerPixelX(&d), TwipsPerPixelY(&d));
        SheetView view = SheetViewOf(app);
        view.texts = &texts;
        view.zoom = 0.5;
        view.zoomType = 0;
        DrawSheet(view, s);
        return image;
    };
    EXPECT_EQ(d.PreviewImage(), drawn(app.LabelTexts));
    EXPECT_NE(d.PreviewImage(), drawn(LabelTextArray()));
}

TEST_F(ListPrintTest, AnUndecodableListIsRefusedWithItsPlaceAndKeepsTheOldOne) {
    ListPrintDialog& d = Open();
    Choose(Fixture("cp932.csv"));
    EXPECT_EQ(Child<QComboBox>(&d, u"cmbEncoding"_qs)->itemText(0),
              u"自動判別 (シフトJIS (CP932))"_qs);
    EXPECT_EQ(Item(1)->currentText(), u"2: カナ"_qs);
    Choose(Fixture("bad_byte.csv"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages.shown[0].title, kAppName);
    EXPECT_TRUE(messages.shown[0].text.contains(u"2 行 6 桁目のバイト 0xFF"_qs))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(Child<QLineEdit>(&d, u"txtListFile"_qs)->text(),
              QDir::toNativeSeparators(Fixture("cp932.csv")));
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 2 件 (全 2 件)、用紙 1 枚"_qs);

    // Read as UTF-8 by the user's choice, the CP932 list is refused and the choice goes back.
    QComboBox* encoding = Child<QComboBox>(&d, u"cmbEncoding"_qs);
    encoding->setCurrentIndex(1);
    emit encoding->activated(1);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[1].text.contains(
        u"1 行 1 桁目のバイト 0x8E が、UTF-8 の文字になりません."_qs))
        << messages.shown[1].text.toStdString();
    EXPECT_EQ(encoding->currentIndex(), 0);
}

TEST_F(ListPrintTest, TextsPastTheirLabelAreListed) {
    ListPrintDialog& d = Open();
    Choose(Write("long.csv",
                 (u"氏名,住所\n短い,東京\n長い,"_qs + QString(40, u'長') + u"\n"_qs).toUtf8()));
    QListWidget* list = Child<QListWidget>(&d, u"lstOverflow"_qs);
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith(u"レコード 2 (3 行目) 項目２: "_qs))
        << list->item(0)->text().toStdString();
    EXPECT_TRUE(
        list->item(0)->text().endsWith(u"㎜ はみ出します 「"_qs + QString(40, u'長') + u"」"_qs));
    EXPECT_TRUE(Text("lblOverflow").startsWith(u"ラベルの右端からはみ出す文字が 1 件"_qs));
    // Taken out of the mapping, the long text is no longer printed, nor listed.
    Item(1)->setCurrentIndex(0);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Text("lblOverflow"), u"ラベルからはみ出す文字はありません."_qs);
}

TEST_F(ListPrintTest, AVerticalTextPastTheBottomEdgeIsListed) {
    for (LabelSetting& s : app.LabelSettings) s.WritingDirection[1] = kVertical;
    ListPrintDialog& d = Open();
    // Twelve characters of 12 points down (2880 twips) from 6 mm: past the bottom edge; across
    // they would fit.
    Choose(Write("tall.csv", (u"氏名,住所\n高い,"_qs + QString(12, u'高') + u"\n"_qs).toUtf8()));
    QListWidget* list = Child<QListWidget>(&d, u"lstOverflow"_qs);
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith(u"レコード 1 (2 行目) 項目２: "_qs))
        << list->item(0)->text().toStdString();
    EXPECT_TRUE(Text("lblOverflow").startsWith(u"ラベルの下端からはみ出す文字が 1 件"_qs))
        << Text("lblOverflow").toStdString();
}

TEST_F(ListPrintTest, PrintsTheChosenSheetsInOneJobAndRemembersTheChoices) {
    ListPrintDialog& d = Open();
    Choose(Numbered(30));
    Spin("spnStartPos")->setValue(5);
    Item(1)->setCurrentIndex(0);
    Dialogs().script.push_back([](CommonDialog& c) {
        EXPECT_EQ(c.Flags, 0);
        EXPECT_EQ(c.Min, 1);
        EXPECT_EQ(c.Max, 3);
        EXPECT_EQ(c.FromPage, 1);
        EXPECT_EQ(c.ToPage, 3);
        c.FromPage = 2;
        c.ToPage = 3;
        return true;
    });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(Dialogs().uses.back().kind, "printer");
    EXPECT_EQ(printer.Ops().count(u"page"_qs), 2);
    EXPECT_EQ(printer.Ops().last(), u"end"_qs);
    EXPECT_FALSE(printer.Ops().contains(u"abort"_qs));
    // Record 9 opens the second sheet; record 8 ends the first, which was not asked for.
    EXPECT_TRUE(printer.Recording().Text().contains(u"\"名前9\""_qs));
    EXPECT_FALSE(printer.Recording().Text().contains(u"\"名前8\""_qs));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(busy.depth, 0);
    EXPECT_EQ(Stored("ListFilePath"), dir.filePath(u"numbered.csv"_qs));
    EXPECT_EQ(Stored("ListColumns"), u"1,0,0,0,0,0,0,0,0,0"_qs);
    EXPECT_EQ(Stored("ListHeadings"), u"-1"_qs);
    EXPECT_EQ(Stored("ListStartPos"), u"5"_qs);

    // The next use opens on the same list, mapping and start position.
    ListPrintDialog& again = Open();
    EXPECT_EQ(Child<QLineEdit>(&again, u"txtListFile"_qs)->text(),
              QDir::toNativeSeparators(dir.filePath(u"numbered.csv"_qs)));
    EXPECT_EQ(Item(0)->currentIndex(), 1);
    EXPECT_EQ(Item(1)->currentIndex(), 0);
    EXPECT_EQ(Spin("spnStartPos")->value(), 5);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 30 件 (全 30 件)、用紙 3 枚"_qs);
}

TEST_F(ListPrintTest, ACancelledPrintDialogPrintsNothing) {
    ListPrintDialog& d = Open();
    Choose(Numbered(3));
    Dialogs().script.push_back(ScriptedCommonDialog::Cancel());
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_TRUE(printer.Ops().isEmpty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ListPrintTest, CancellingTheProgressAbortsTheJobAndSaysSo) {
    HookedPrinter hooked;
    services.printer = &hooked;
    ListPrintDialog& d = Open();
    Choose(Numbered(40));
    hooked.onPage = [&] {
        auto* progress = d.findChild<QProgressDialog*>(u"frmListPrintProgress"_qs);
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->labelText(), u"用紙 1 / 4 枚目を印刷しています..."_qs);
        progress->cancel();
    };
    Dialogs().script.push_back([](CommonDialog&) { return true; });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(hooked.Ops().count(u"page"_qs), 1);
    EXPECT_EQ(hooked.Ops().last(), u"abort"_qs);
    EXPECT_FALSE(hooked.Ops().contains(u"end"_qs));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"印刷を中止しました."_qs);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(ListPrintTest, APrinterFailureIsReportedAsForOneSheet) {
    ListPrintDialog& d = Open();
    Choose(Numbered(20));
    printer.failWhen = [](const QStringList& ops) { return ops.count(u"page"_qs) >= 1; };
    Dialogs().script.push_back([](CommonDialog&) { return true; });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(printer.Ops().last(), u"abort"_qs);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"プリンタに問題があります."_qs);
    EXPECT_EQ(messages.shown[0].title, u"YORIMARU"_qs);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(ListPrintTest, ADesignOfNoKnownStylePrintsNothingAndSaysWhy) {
    app.LabelStyle = u"汎用 Ａ４-全面タック用 宛名ラベル"_qs;  // one blank short
    ListPrintDialog& d = Open();
    Choose(Numbered(3));
    EXPECT_EQ(Text("lblCounts"),
              u"用紙の種類が分からないため、印刷できません. 項目の設定で用紙を選んでください."_qs);
    EXPECT_FALSE(Child<QPushButton>(&d, u"cmdPrint"_qs)->isEnabled());
    EXPECT_EQ(d.Run().SheetCount(), 0);
}

TEST_F(ListPrintTest, ARememberedListThatIsGoneIsNamedAndItsMappingKept) {
    store.Save(kAppName, kSettingsSection, u"ListFilePath"_qs, dir.filePath(u"gone.csv"_qs));
    store.Save(kAppName, kSettingsSection, u"ListColumns"_qs, u"2,1,0,0,0,0,0,0,0,0"_qs);
    store.Save(kAppName, kSettingsSection, u"ListHeadings"_qs, u"0"_qs);
    store.Save(kAppName, kSettingsSection, u"ListStartPos"_qs, u"40"_qs);
    ListPrintDialog& d = Open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(
        Text("lblStatus").startsWith(QDir::toNativeSeparators(dir.filePath(u"gone.csv"_qs))));
    EXPECT_FALSE(Child<QCheckBox>(&d, u"chkHeadings"_qs)->isChecked());
    EXPECT_EQ(Spin("spnStartPos")->value(), 12);
    d.reject();
    EXPECT_EQ(Stored("ListColumns"), u"2,1,0,0,0,0,0,0,0,0"_qs);
    EXPECT_EQ(Stored("ListFilePath"), dir.filePath(u"gone.csv"_qs));
}

}  // namespace
