#include "ui/lists/listprintdialog.h"

#include "document/itemcaption.h"
#include "files/filetestsupport.h"
#include "lists/mergerender.h"
#include "postcode/postcodetable.h"
#include "render/itemfit.h"
#include "render/paintersurface.h"
#include "render/sheet.h"
#include "render/sheetgeometry.h"
#include "settings/settingsops.h"
#include "support/scriptedprinter.h"
#include "support/testservices.h"
#include "ui/services/qtprinter.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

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
    EXPECT_EQ(Stored("ListZoom"), u"0"_qs);
    EXPECT_EQ(Stored("ListEncoding"), u"0"_qs);
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 6);
}

TEST_F(ListPrintTest, AChosenListFillsTheMappingAndTheCounts) {
    ListPrintDialog& d = Open();
    Choose(Fixture("utf8_bom.csv"));
    EXPECT_EQ(Dialogs().uses.at(0).title, u"住所録を開く"_qs);
    EXPECT_EQ(Dialogs().uses.at(0).filter,
              u"住所録 (*.csv;*.tsv;*.txt;*.xlsx;*.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|"
              u"すべてのファイル (*.*)|*.*"_qs);
    EXPECT_EQ(Child<QLineEdit>(&d, u"txtListFile"_qs)->text(),
              QDir::toNativeSeparators(Fixture("utf8_bom.csv")));
    EXPECT_EQ(Child<QComboBox>(&d, u"cmbEncoding"_qs)->itemText(0),
              u"自動判別 (UTF-8 BOM 付き)"_qs);
    // Column n to item n, for the four columns; the rest keep the label's own text.
    EXPECT_EQ(Item(0)->currentText(), u"1: 氏名"_qs);
    EXPECT_EQ(Item(3)->currentText(), u"4: 敬称"_qs);
    EXPECT_EQ(Item(4)->currentText(), u"(ラベルの文字)"_qs);
    // The label's text, 空欄, and the four columns.
    EXPECT_EQ(Item(0)->count(), 6);
    EXPECT_EQ(Item(0)->itemText(1), u"(空欄)"_qs);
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

TEST_F(ListPrintTest, AWrappedAddressWhoseNextColumnPassesTheLeftEdgeIsListed) {
    // Twelve characters of 12 points down from 6 mm wrap at the bottom edge into a second
    // column one line height to the left of the first, which starts 1 mm in: past the left edge.
    app.Design.Roles[1] = ItemRole::Address1;
    for (LabelSetting& s : app.LabelSettings) {
        s.WritingDirection[1] = kVertical;
        s.FitMode[1] = kFitWrap;
        s.LeftLineStartPoi[1] = 1;
    }
    const LabelSetting& s = app.LabelSettings[0];
    TextMeter meter;
    const double past =
        meter.LineHeight(s.FontName[1], double(s.FontSize[1]), s.FontStyle[1]) - kTwipsPerMm;
    ListPrintDialog& d = Open();
    Choose(Write("wide.csv", (u"氏名,住所\n広い,"_qs + QString(12, u'広') + u"\n"_qs).toUtf8()));
    QListWidget* list = Child<QListWidget>(&d, u"lstOverflow"_qs);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), u"レコード 1 (2 行目) 項目２: %1 ㎜ はみ出します 「"_qs.arg(
                                         std::ceil(past / kTwipsPerMm * 10) / 10, 0, 'f', 1) +
                                         QString(12, u'広') + u"」"_qs);
    EXPECT_TRUE(Text("lblOverflow").startsWith(u"ラベルの左端からはみ出す文字が 1 件"_qs))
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

    // The next use opens on the same list and mapping, and at the first label of a fresh sheet:
    // the partly used sheet of the last run is rarely the one in the printer again.
    ListPrintDialog& again = Open();
    EXPECT_EQ(Child<QLineEdit>(&again, u"txtListFile"_qs)->text(),
              QDir::toNativeSeparators(dir.filePath(u"numbered.csv"_qs)));
    EXPECT_EQ(Item(0)->currentIndex(), 2);  // after the label's text and 空欄
    EXPECT_EQ(Item(1)->currentIndex(), 0);
    EXPECT_EQ(Spin("spnStartPos")->value(), 1);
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
    EXPECT_EQ(Spin("spnStartPos")->value(), 1);
    d.reject();
    EXPECT_EQ(Stored("ListColumns"), u"2,1,0,0,0,0,0,0,0,0"_qs);
    EXPECT_EQ(Stored("ListFilePath"), dir.filePath(u"gone.csv"_qs));
}

// --- Reading a list in the encoding the user chose

// Read as UTF-8 by the user's choice, a Shift-JIS list is refused; the message says that the
// file reads as Shift-JIS when told from its bytes, instead of asking for a Shift-JIS file.
TEST_F(ListPrintTest, AForcedEncodingThatDoesNotFitNamesTheOneThatDoes) {
    ListPrintDialog& d = Open();
    Choose(Fixture("cp932.csv"));
    QComboBox* encoding = Child<QComboBox>(&d, u"cmbEncoding"_qs);
    encoding->setCurrentIndex(1);
    emit encoding->activated(1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QDir::toNativeSeparators(Fixture("cp932.csv")) +
                  u"\n\n1 行 1 桁目のバイト 0x8E が、UTF-8 の文字になりません."
                  u"\n\nこのファイルは、自動判別なら シフトJIS (CP932) のテキストとして読めます. "
                  u"文字コードを「自動判別」にしてください."_qs);
    EXPECT_EQ(encoding->currentIndex(), 0);
}

// A remembered encoding is used again for the remembered list; when it no longer fits, the
// status line says so and what would, and choosing 自動判別 reads the list.
TEST_F(ListPrintTest, ARememberedEncodingThatDoesNotFitIsNamedAndCanBeLeft) {
    store.Save(kAppName, kSettingsSection, u"ListFilePath"_qs, Fixture("cp932.csv"));
    store.Save(kAppName, kSettingsSection, u"ListEncoding"_qs, u"1"_qs);
    ListPrintDialog& d = Open();
    QComboBox* encoding = Child<QComboBox>(&d, u"cmbEncoding"_qs);
    EXPECT_EQ(encoding->currentIndex(), 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(
        Text("lblStatus")
            .endsWith(u"\nこのファイルは、自動判別なら シフトJIS (CP932) のテキストとして読めます. "
                      u"文字コードを「自動判別」にしてください."_qs))
        << Text("lblStatus").toStdString();
    EXPECT_FALSE(Child<QPushButton>(&d, u"cmdPrint"_qs)->isEnabled());
    encoding->setCurrentIndex(0);
    emit encoding->activated(0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 2 件 (全 2 件)、用紙 1 枚"_qs);
    EXPECT_EQ(Item(1)->currentText(), u"2: カナ"_qs);
    d.reject();
    EXPECT_EQ(Stored("ListEncoding"), u"0"_qs);
}

// A file that fits no encoding keeps the advice to save it in one of them.
TEST_F(ListPrintTest, AFileOfNoEncodingKeepsTheAdviceWhateverTheChoice) {
    store.Save(kAppName, kSettingsSection, u"ListFilePath"_qs, Fixture("bad_byte.csv"));
    store.Save(kAppName, kSettingsSection, u"ListEncoding"_qs, u"1"_qs);
    Open();
    EXPECT_TRUE(Text("lblStatus")
                    .endsWith(u"\n住所録は UTF-8 かシフトJIS のテキストとして保存してください."_qs))
        << Text("lblStatus").toStdString();
    EXPECT_FALSE(Text("lblStatus").contains(u"自動判別なら"_qs));
}

// --- Every item on the design's own text

struct CopiesTest : ListPrintTest {
    CopiesTest() {
        for (int k = 0; k < 12; ++k)
            app.LabelTexts[size_t(k)].ItemText[0] =
                PadItemText(QStringLiteral("差出人%1").arg(k + 1));
    }
    void AllOnTheLabelsText() {
        for (int i = 0; i < kItemMax; ++i) Item(i)->setCurrentIndex(0);
    }
    // The preview of a sheet on which the labels `from`..`to` (0-based) show the design's texts.
    QImage Drawn(int from, int to) {
        LabelTextArray texts;
        for (int k = from; k <= to; ++k)
            texts[size_t(k)].ItemText[0] = QStringLiteral("差出人%1").arg(k + 1);
        QImage image(dialog->PreviewImage().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        PainterSurface s(image, TwipsPerPixelX(dialog.get()), TwipsPerPixelY(dialog.get()));
        SheetView view = SheetViewOf(app);
        view.texts = &texts;
        view.zoom = 0.5;
        view.zoomType = 0;
        DrawSheet(view, s);
        return image;
    }
};

TEST_F(CopiesTest, WithNoColumnChosenTheDialogSaysWhyNothingPrints) {
    ListPrintDialog& d = Open();
    Choose(Numbered(3));
    EXPECT_FALSE(Spin("spnCopies")->isEnabled());
    AllOnTheLabelsText();
    EXPECT_EQ(
        Text("lblCounts"),
        u"印刷するレコード 0 件 (全 3 件)、用紙 0 枚\n"
        u"どの項目にも住所録の列を選んでいないため、\n印刷するレコードがありません.\n"
        u"同じラベルを何枚も印刷するときは、\nラベルの文字を印刷する枚数を入れてください."_qs);
    EXPECT_TRUE(Spin("spnCopies")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&d, u"cmdPrint"_qs)->isEnabled());

    // Columns that are empty in every record of the range print nothing either.
    Choose(Write("blank.csv", "氏名,住所\r\n,東京\r\n,大阪\r\n"));
    Item(1)->setCurrentIndex(0);
    EXPECT_EQ(Text("lblCounts"),
              u"印刷するレコード 0 件 (全 2 件)、用紙 0 枚\n"
              u"選んだ列が、範囲のどのレコードでも空のため、\n印刷するレコードがありません."_qs);
    EXPECT_FALSE(Spin("spnCopies")->isEnabled());
}

// 30 labels from position 5: eight on the first sheet, twelve on the second, ten on the third,
// each label showing the design's own label of its position, in the preview and on paper.
TEST_F(CopiesTest, TheDesignsLabelsPrintAsManyTimesAsAsked) {
    ListPrintDialog& d = Open();
    Choose(Numbered(3));
    AllOnTheLabelsText();
    Spin("spnStartPos")->setValue(5);
    Spin("spnCopies")->setValue(30);
    EXPECT_EQ(Text("lblCounts"),
              u"ラベルの文字 30 枚、用紙 3 枚\n"
              u"どの項目にも住所録の列を選んでいないため、\n住所録のレコードは印刷しません."_qs);
    EXPECT_EQ(Text("lblSheet"), u"用紙 1 / 3 枚目"_qs);
    EXPECT_EQ(d.PreviewImage(), Drawn(4, 11));
    Click(Child<QPushButton>(&d, u"cmdNextSheet"_qs));
    EXPECT_EQ(d.PreviewImage(), Drawn(0, 11));
    Click(Child<QPushButton>(&d, u"cmdNextSheet"_qs));
    EXPECT_EQ(d.PreviewImage(), Drawn(0, 9));
    EXPECT_TRUE(Text("lblOverflow").isEmpty());

    Dialogs().script.push_back([](CommonDialog& c) {
        EXPECT_EQ(c.Max, 3);
        return true;
    });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(printer.Ops().count(u"page"_qs), 3);
    EXPECT_EQ(printer.Ops().last(), u"end"_qs);
    const QString printed = printer.Recording().Text();
    EXPECT_EQ(printed.count(u"\"差出人5\""_qs), 3);   // on every sheet
    EXPECT_EQ(printed.count(u"\"差出人1\""_qs), 2);   // not before the start
    EXPECT_EQ(printed.count(u"\"差出人12\""_qs), 2);  // not after the 30th
    EXPECT_FALSE(printed.contains(u"\"名前1\""_qs));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// Without a list, too, the design's labels can be printed a number of times; choosing a column
// again prints the list and leaves the count aside.
TEST_F(CopiesTest, TheCountWorksWithoutAListAndGivesWayToAColumn) {
    ListPrintDialog& d = Open();
    ASSERT_TRUE(Spin("spnCopies")->isEnabled());
    Spin("spnCopies")->setValue(13);
    EXPECT_EQ(Text("lblCounts"), u"ラベルの文字 13 枚、用紙 2 枚"_qs);
    EXPECT_TRUE(Child<QPushButton>(&d, u"cmdPrint"_qs)->isEnabled());
    EXPECT_EQ(d.PreviewImage(), Drawn(0, 11));
    Choose(Numbered(3));
    EXPECT_FALSE(Spin("spnCopies")->isEnabled());
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 3 件 (全 3 件)、用紙 1 枚"_qs);
    EXPECT_EQ(MergedSheetLabels(d.Run(), 0)[0].ItemText[0], u"名前1"_qs);
}

// --- Items the design does not print

TEST_F(ListPrintTest, AnItemThatIsNotPrintedSaysSoInItsRowAndTakesNoColumn) {
    for (LabelSetting& s : app.LabelSettings) s.Item[1] = 0;
    app.LabelSettings[3].Item[2] = 0;
    app.LabelSettings[7].Item[2] = 0;
    for (int k : {0, 2, 4, 6, 8}) app.LabelSettings[size_t(k)].Item[3] = 0;
    app.LabelSettings[20].Item[4] = 0;  // beyond the sheet's twelve labels
    Open();
    Choose(Fixture("utf8_bom.csv"));
    EXPECT_EQ(Text("lblItemNote_0"), QString());
    EXPECT_EQ(Text("lblItemNote_1"), u"印字しない"_qs);
    EXPECT_EQ(Text("lblItemNote_2"), u"ラベル 4・8 で印字しない"_qs);
    EXPECT_EQ(Text("lblItemNote_3"), u"5 枚のラベルで印字しない"_qs);
    EXPECT_EQ(Text("lblItemNote_4"), QString());
    // Column n goes to item n, except to the item that is printed on no label.
    EXPECT_EQ(Item(0)->currentText(), u"1: 氏名"_qs);
    EXPECT_EQ(Item(1)->currentText(), u"(ラベルの文字)"_qs);
    EXPECT_EQ(Item(2)->currentText(), u"3: 住所"_qs);
    EXPECT_EQ(Item(3)->currentText(), u"4: 敬称"_qs);
    EXPECT_FALSE(Item(1)->toolTip().isEmpty());
    EXPECT_TRUE(Item(0)->toolTip().isEmpty());
    // The user may still give it a column; the row goes on saying it does not print.
    Item(1)->setCurrentIndex(2);
    EXPECT_EQ(Text("lblItemNote_1"), u"印字しない"_qs);
}

// --- Finding one's way in a long list

TEST_F(ListPrintTest, TheJumpBoxShowsTheSheetTypedAndPrintsNothing) {
    ListPrintDialog& d = Open();
    QSpinBox* jump = Spin("spnJumpSheet");
    EXPECT_FALSE(jump->isEnabled());
    Choose(Numbered(40));
    ASSERT_TRUE(jump->isEnabled());
    EXPECT_EQ(jump->maximum(), 4);
    jump->selectAll();
    QTest::keyClicks(jump, u"3"_qs);
    EXPECT_EQ(d.ShownSheet(), 0);  // not before Enter
    QTest::keyClick(jump, Qt::Key_Return);
    EXPECT_EQ(d.ShownSheet(), 2);
    EXPECT_EQ(Text("lblSheet"), u"用紙 3 / 4 枚目"_qs);
    EXPECT_EQ(MergedSheetLabels(d.Run(), 2)[0].ItemText[0], u"名前25"_qs);
    // Enter there is no print command.
    EXPECT_EQ(Dialogs().uses.size(), 1u);
    EXPECT_TRUE(printer.Ops().isEmpty());
    // Typed where the keyboard focus is, in the dialog on the screen.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    jump->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    jump->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), u"2"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.ShownSheet(), 1);
    EXPECT_EQ(Dialogs().uses.size(), 1u);
    EXPECT_TRUE(d.isVisible());
    // The buttons move the box with them.
    Click(Child<QPushButton>(&d, u"cmdNextSheet"_qs));
    EXPECT_EQ(jump->value(), 3);
    Click(Child<QPushButton>(&d, u"cmdPrevSheet"_qs));
    Click(Child<QPushButton>(&d, u"cmdPrevSheet"_qs));
    EXPECT_EQ(jump->value(), 1);
    EXPECT_EQ(Text("lblSheet"), u"用紙 1 / 4 枚目"_qs);
}

struct OverflowMarkTest : ListPrintTest {
    // 20 records; the 15th (sheet 2, position 3) has an address too long for its label.
    QString LongOne() {
        QString csv = u"氏名,住所\n"_qs;
        for (int k = 1; k <= 20; ++k)
            csv +=
                QStringLiteral("名前%1,%2\n").arg(k).arg(k == 15 ? QString(40, u'長') : u"東京"_qs);
        return Write("long.csv", csv.toUtf8());
    }
    static int MarkPixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(255, 0, 0);
        return n;
    }
};

TEST_F(OverflowMarkTest, ADoubleClickShowsTheLabelMarkedOnItsSheet) {
    ListPrintDialog& d = Open();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    Choose(LongOne());
    QListWidget* list = Child<QListWidget>(&d, u"lstOverflow"_qs);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(d.ShownSheet(), 0);
    const QImage unmarked = [&] {
        Click(Child<QPushButton>(&d, u"cmdNextSheet"_qs));
        QImage image = d.PreviewImage().copy();
        Click(Child<QPushButton>(&d, u"cmdPrevSheet"_qs));
        return image;
    }();
    EXPECT_EQ(MarkPixels(unmarked), 0);

    QCoreApplication::processEvents();  // the list lays out its entries
    const QRect entry = list->visualItemRect(list->item(0));
    ASSERT_FALSE(entry.isEmpty());
    // A double-click as the mouse gives it: a click, then a second press that is a double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    EXPECT_EQ(d.ShownSheet(), 1);
    EXPECT_EQ(Text("lblSheet"), u"用紙 2 / 2 枚目"_qs);
    EXPECT_EQ(d.MarkedLabel(), std::make_pair(1, 2));
    EXPECT_GT(MarkPixels(d.PreviewImage()), 100);
    // Only the marked label's place differs from the sheet without the mark.
    const SheetView view = SheetViewOf(app);
    const LabelRect r = LabelRectOf(*view.style, 2);
    const QRect label(TwipsToPxX(r.left * 0.5), TwipsToPxY(r.top * 0.5),
                      TwipsToPxX((r.right - r.left) * 0.5), TwipsToPxY((r.bottom - r.top) * 0.5));
    for (int y = 0; y < unmarked.height(); y += 3)
        for (int x = 0; x < unmarked.width(); x += 3) {
            if (!label.adjusted(-2, -2, 2, 2).contains(x, y)) {
                ASSERT_EQ(d.PreviewImage().pixel(x, y), unmarked.pixel(x, y)) << x << "," << y;
            }
        }
    // A change of the run takes the mark away.
    Spin("spnStartPos")->setValue(2);
    EXPECT_EQ(d.MarkedLabel(), std::make_pair(-1, -1));
    EXPECT_EQ(MarkPixels(d.PreviewImage()), 0);
}

// The mark is drawn on the preview only: the pages printed are those of a run without it.
TEST_F(OverflowMarkTest, TheMarkIsNeverPrinted) {
    const auto printAll = [&](bool mark) {
        ScriptedPrinter paper;
        services.printer = &paper;
        ListPrintDialog& d = Open();
        Choose(LongOne());
        QListWidget* list = Child<QListWidget>(&d, u"lstOverflow"_qs);
        if (mark) {
            list->setCurrentRow(0);
            QTest::keyClick(list, Qt::Key_Return);  // the keyboard's double-click
            EXPECT_EQ(d.MarkedLabel(), std::make_pair(1, 2));
            EXPECT_EQ(Dialogs().uses.size(), 1u);  // Enter there printed nothing
        }
        Dialogs().script.push_back([](CommonDialog&) { return true; });
        Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
        EXPECT_EQ(paper.Ops().count(u"page"_qs), 2);
        return paper.Recording().Text();
    };
    const QString plain = printAll(false);
    dialogs.made.clear();
    EXPECT_EQ(printAll(true), plain);
}

// A path typed or pasted into the file box is read as a chosen one, with the same checks.
TEST_F(ListPrintTest, APathTypedIntoTheFileBoxIsReadWithTheOpenChecks) {
    const QString numbered = Numbered(3);
    const QString other = Write("other.csv", "氏名\r\n一\r\n二\r\n三\r\n四\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.csv"_qs));
    const QString pipe = dir.filePath(u"pipe.csv"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ListPrintDialog& d = Open();
    QLineEdit* box = Child<QLineEdit>(&d, u"txtListFile"_qs);
    const auto type = [&](const QString& text) {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    type(QDir::toNativeSeparators(numbered));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 3 件 (全 3 件)、用紙 1 枚"_qs);
    EXPECT_EQ(box->text(), QDir::toNativeSeparators(numbered));
    EXPECT_EQ(Dialogs().uses.size(), 0u);  // Enter there is no print command

    struct Refused {
        QString typed;
        QString text;
    };
    const Refused refused[] = {
        {dir.filePath(u"gone.csv"_qs),
         QDir::toNativeSeparators(dir.filePath(u"gone.csv"_qs)) +
             u"\n\nファイルが見つかりません. ファイルの名前と場所を確かめてください."_qs},
        {dir.filePath(u"folder.csv"_qs),
         QDir::toNativeSeparators(dir.filePath(u"folder.csv"_qs)) +
             u"\n\nフォルダです. 住所録のファイルの名前まで入力してください."_qs},
        {pipe, QDir::toNativeSeparators(pipe) +
                   u"\n\n通常のファイルではないため、開くことができません."_qs},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.shown.clear();
        type(c.typed);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        // The list in use stays, and the box names it again.
        EXPECT_EQ(box->text(), QDir::toNativeSeparators(numbered));
        EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 3 件 (全 3 件)、用紙 1 枚"_qs);
    }

    // Quoted, as a file URL, or by its name beside the list in use; leaving the box takes it too.
    messages.shown.clear();
    const QString accepted[] = {u"\""_qs + other + u"\""_qs,
                                QUrl::fromLocalFile(numbered).toString(), u"  other.csv "_qs};
    int records = 4;
    for (const QString& typed : accepted) {
        SCOPED_TRACE(typed.toStdString());
        type(typed);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(Text("lblCounts"),
                  QStringLiteral("印刷するレコード %1 件 (全 %1 件)、用紙 1 枚").arg(records));
        records = records == 4 ? 3 : 4;
    }
    box->setText(QDir::toNativeSeparators(numbered));
    emit box->editingFinished();
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 3 件 (全 3 件)、用紙 1 枚"_qs);
    d.reject();
    EXPECT_EQ(Stored("ListFilePath"), numbered);
}

// The preview's zoom and the encoding chosen are remembered with the other choices; odd stored
// values give the built-in ones.
TEST_F(ListPrintTest, TheZoomAndTheEncodingAreRemembered) {
    ListPrintDialog& d = Open();
    QComboBox* zoom = Child<QComboBox>(&d, u"cmbZoom"_qs);
    ASSERT_EQ(zoom->count(), 4);
    EXPECT_EQ(zoom->itemText(3), u"200㌫"_qs);
    Choose(Fixture("cp932.csv"));
    QComboBox* encoding = Child<QComboBox>(&d, u"cmbEncoding"_qs);
    encoding->setCurrentIndex(2);
    emit encoding->activated(2);
    zoom->setCurrentIndex(2);
    EXPECT_EQ(d.PreviewImage().width(), TwipsToPxX(11907 * 1.0));
    EXPECT_EQ(store.SaveCount(), 0);
    d.reject();
    EXPECT_EQ(Stored("ListZoom"), u"2"_qs);
    EXPECT_EQ(Stored("ListEncoding"), u"2"_qs);

    ListPrintDialog& again = Open();
    EXPECT_EQ(Child<QComboBox>(&again, u"cmbZoom"_qs)->currentIndex(), 2);
    EXPECT_EQ(again.PreviewImage().width(), TwipsToPxX(11907 * 1.0));
    EXPECT_EQ(Child<QComboBox>(&again, u"cmbEncoding"_qs)->currentIndex(), 2);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 2 件 (全 2 件)、用紙 1 枚"_qs);

    struct Case {
        QString zoom, encoding;
        int zoomIndex, encodingIndex;
    };
    const Case cases[] = {
        {u"3"_qs, u" 1 "_qs, 3, 1}, {u"x9"_qs, u"7"_qs, 0, 0}, {u"-2"_qs, u""_qs, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom.toStdString());
        store.Save(kAppName, kSettingsSection, u"ListZoom"_qs, c.zoom);
        store.Save(kAppName, kSettingsSection, u"ListEncoding"_qs, c.encoding);
        ListPrintDialog& odd = Open();
        EXPECT_EQ(Child<QComboBox>(&odd, u"cmbZoom"_qs)->currentIndex(), c.zoomIndex);
        EXPECT_EQ(odd.PreviewImage().width(), TwipsToPxX(11907 * kViewZooms[size_t(c.zoomIndex)]));
        EXPECT_EQ(Child<QComboBox>(&odd, u"cmbEncoding"_qs)->currentIndex(), c.encodingIndex);
    }
}

// A remembered start position is not taken again: a new sheet starts at its first label.
TEST_F(ListPrintTest, TheStartPositionStartsAtOneOnEveryOpening) {
    store.Save(kAppName, kSettingsSection, u"ListStartPos"_qs, u"7"_qs);
    Open();
    Choose(Numbered(12));
    EXPECT_EQ(Spin("spnStartPos")->value(), 1);
    EXPECT_EQ(Text("lblCounts"), u"印刷するレコード 12 件 (全 12 件)、用紙 1 枚"_qs);
}

}  // namespace

// The run prints on the paper of the design's style: the print dialog already shows it, and a
// paper changed there does not hold for the run.
TEST_F(ListPrintTest, TheRunPrintsOnThePaperOfTheStyle) {
    app.LabelStyle = SheetStyles()[3].name;  // GB956, 100 x 148 mm
    SetLabelCountFromStyle(app, app.LabelStyle);
    ListPrintDialog& d = Open();
    Choose(Numbered(3));
    QStringList beforeTheDialog;
    Dialogs().script.push_back([&](CommonDialog&) {
        beforeTheDialog = printer.papers;
        return true;
    });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(beforeTheDialog, QStringList{u"paper 5670 8392"_qs});
    EXPECT_EQ(printer.papers, QStringList(2, u"paper 5670 8392"_qs));
    EXPECT_EQ(printer.Ops().count(u"page"_qs), 2);
}

// A list run into a PDF file that is there (chosen in the print dialog): 中止 after the first
// sheet leaves the file byte for byte and no temporary file beside it; the run done to its end
// replaces the file with all its sheets.
TEST_F(ListPrintTest, ARunIntoAFileReplacesTheFileOnlyWhenItEnds) {
    QTemporaryDir out;
    const QString path = out.filePath(u"mailing.pdf"_qs);
    const QByteArray old = "%PDF-1.4\r\n% the user's own file\r\n%%EOF\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const auto bytes = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    };
    const auto names = [&out] {
        return QDir(out.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    QPrinter paper;
    paper.setOutputFormat(QPrinter::PdfFormat);
    paper.setOutputFileName(path);
    QtPrinter qt(paper);
    services.printer = &qt;
    ListPrintDialog& d = Open();
    Choose(Numbered(40));

    // 中止 as the second sheet is about to be drawn: the first is in the file being written.
    QString cancelledAt;
    QTimer cancel;
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* progress = d.findChild<QProgressDialog*>(u"frmListPrintProgress"_qs);
        if (!progress || progress->value() < 1 || progress->wasCanceled()) return;
        cancelledAt = progress->labelText();
        progress->cancel();
    });
    cancel.start();
    Dialogs().script.push_back([](CommonDialog&) { return true; });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    cancel.stop();
    EXPECT_EQ(cancelledAt, u"用紙 2 / 4 枚目を印刷しています..."_qs);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"印刷を中止しました."_qs);
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(names(), QStringList{u"mailing.pdf"_qs});

    Dialogs().script.push_back([](CommonDialog&) { return true; });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(messages.shown.size(), 1u);
    const QByteArray printed = bytes();
    EXPECT_EQ(QString::fromLatin1(printed).count(QRegularExpression(u"/Type\\s*/Page\\b"_qs)), 4);
    EXPECT_EQ(names(), QStringList{u"mailing.pdf"_qs});
    dialog.reset();  // before the printer it was given
}

#ifdef Q_OS_UNIX
// A list run into a PDF file that is there whose writes fail (a full disk) says there is a
// printer problem and leaves the file byte for byte, with no temporary file beside it.
TEST_F(ListPrintTest, ARunIntoAFileOnAFullDiskKeepsTheFile) {
    QTemporaryDir out;
    const QString path = out.filePath(u"mailing.pdf"_qs);
    const QByteArray old = "%PDF-1.4\r\n% the user's own file\r\n%%EOF\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QPrinter paper;
    paper.setOutputFormat(QPrinter::PdfFormat);
    paper.setOutputFileName(path);
    QtPrinter qt(paper);
    services.printer = &qt;
    ListPrintDialog& d = Open();
    Choose(Numbered(40));
    Dialogs().script.push_back([](CommonDialog&) { return true; });
    {
        const FileSizeLimit full(4096);
        Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"プリンタに問題があります."_qs);
    EXPECT_NE(d.result(), QDialog::Accepted);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    EXPECT_EQ(QDir(out.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{u"mailing.pdf"_qs});
    dialog.reset();  // before the printer it was given
}
#endif

namespace {

// A design whose items 1 to 4 are the postcode, the address, the name and the joint names.
void GiveRoles(App& app) {
    app.Design.Roles[0] = ItemRole::Postcode;
    app.Design.Roles[1] = ItemRole::Address1;
    app.Design.Roles[2] = ItemRole::Name;
    app.Design.Roles[3] = ItemRole::JointName;
}

const QByteArray kRolesList =
    "\xe5\xa7\x93,\xe5\x90\x8d,\xe9\x83\xb5\xe4\xbe\xbf\xe7\x95\xaa\xe5\x8f\xb7,"  // 姓,名,郵便番号,
    "\xe4\xbd\x8f\xe6\x89\x80,\xe9\x80\xa3\xe5\x90\x8d,\xe6\x95\xac\xe7\xa7\xb0,"  // 住所,連名,敬称,
    "\xe5\x8d\xb0\xe5\x88\xb7\r\n"                                                 // 印刷
    "\xe5\xb1\xb1\xe7\x94\xb0,\xe5\xa4\xaa\xe9\x83\x8e,1000001,"                   // 山田,太郎,
    "\xe6\x9d\xb1\xe4\xba\xac,\xe8\x8a\xb1\xe5\xad\x90,,\xe2\x97\x8b\r\n"  // 東京,花子,,○
    "\xe9\x88\xb4\xe6\x9c\xa8,\xe4\xb8\x80\xe9\x83\x8e,5300001,"           // 鈴木,一郎,
    "\xe5\xa4\xa7\xe9\x98\xaa,,\xe5\x85\x88\xe7\x94\x9f,\xc3\x97\r\n"      // 大阪,,先生,×
    "\xe4\xbd\x90\xe8\x97\xa4,\xe6\xac\xa1\xe9\x83\x8e,6000001,"           // 佐藤,次郎,
    "\xe4\xba\xac\xe9\x83\xbd,,\xe5\x85\x88\xe7\x94\x9f,1\r\n";            // 京都,,先生,1

}  // namespace

TEST_F(ListPrintTest, TheHeadingsMapTheItemsOfADesignWithRoles) {
    GiveRoles(app);
    ListPrintDialog& d = Open();
    Choose(Write("roles.csv", kRolesList));
    EXPECT_EQ(Item(0)->currentText(), u"3: 郵便番号"_qs);
    EXPECT_EQ(Item(1)->currentText(), u"4: 住所"_qs);
    EXPECT_EQ(Item(2)->currentText(), u"1＋2: 姓＋名"_qs);  // the join the headings suggest
    EXPECT_EQ(Item(3)->currentText(), u"5: 連名"_qs);
    EXPECT_EQ(Item(4)->currentText(), u"(ラベルの文字)"_qs);
    // The join is an entry of every box, after the columns.
    EXPECT_EQ(Item(4)->itemText(Item(4)->count() - 1), u"1＋2: 姓＋名"_qs);
    auto* choice = Child<QCheckBox>(&d, u"chkChoice"_qs);
    EXPECT_TRUE(choice->isVisibleTo(&d));
    EXPECT_TRUE(choice->isChecked());
    EXPECT_EQ(choice->text(), u"列 7「印刷」で ○ のレコードだけを印刷する(&X)"_qs);
    // Records 1 and 3 are marked; the second is not printed.
    EXPECT_EQ(d.Run().plan.Records(), (std::vector<int>{0, 2}));
    LabelTextArray texts = MergedSheetLabels(d.Run(), 0);
    EXPECT_EQ(texts[0].ItemText[0], u"100-0001"_qs);
    EXPECT_EQ(texts[0].ItemText[2], u"山田　太郎　様"_qs);
    EXPECT_EQ(texts[0].ItemText[3], u"花子　様"_qs);
    EXPECT_EQ(texts[1].ItemText[2], u"佐藤　次郎　先生"_qs);  // the record's own honorific
    // The user turns the column off: every record prints.
    choice->click();
    EXPECT_EQ(d.Run().plan.RecordCount(), 3);
    // A choice of one column in place of the join.
    Item(2)->setCurrentIndex(2);
    texts = MergedSheetLabels(d.Run(), 0);
    EXPECT_EQ(texts[0].ItemText[2], u"山田　様"_qs);
}

TEST_F(ListPrintTest, PrintingKeepsTheMappingWithTheDesignForTheNextListOfTheSameHeadings) {
    GiveRoles(app);
    // Each opening has its own common dialog: the last one made.
    const auto latest = [this] { return dialogs.made.back(); };
    const auto choose = [&](const QString& path) {
        latest()->script.push_back(ScriptedCommonDialog::ChooseFile(path));
        Click(Child<QPushButton>(dialog.get(), u"cmdListFile"_qs));
    };
    const auto print = [&] {
        latest()->script.push_back([](CommonDialog&) { return true; });
        Click(Child<QPushButton>(dialog.get(), u"cmdPrint"_qs));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    };
    Open();
    choose(Write("2026.csv", kRolesList));
    Item(1)->setCurrentIndex(0);  // the design's own text for the address
    print();
    EXPECT_EQ(app.Design.ListColumns, u"3,0,1+2,5,0,0,0,0,0,0"_qs);
    EXPECT_EQ(app.DataChanged, -1);
    // The same mapping printed again leaves the document as it is.
    app.DataChanged = 0;
    Open();
    EXPECT_EQ(Item(1)->currentText(), u"(ラベルの文字)"_qs);
    const int pagesBefore = int(printer.Ops().count(u"page"_qs));
    print();
    EXPECT_GT(printer.Ops().count(u"page"_qs), pagesBefore);
    EXPECT_EQ(app.DataChanged, 0);

    // Another design opens the remembered list as it keeps it, whatever this user chose last.
    app.Design.ListColumns = u"3,0,1,5,0,0,0,0,0,0"_qs;
    Open();
    EXPECT_EQ(Item(2)->currentText(), u"1: 姓"_qs);
    // Next year's list prints the same way.
    choose(Write("2027.csv", kRolesList));
    EXPECT_EQ(Item(1)->currentText(), u"(ラベルの文字)"_qs);
    EXPECT_EQ(Item(2)->currentText(), u"1: 姓"_qs);
    // Another list of the same headings keeps what the boxes show.
    Item(4)->setCurrentIndex(5);
    choose(Write("copy.csv", kRolesList));
    EXPECT_EQ(Child<QLineEdit>(dialog.get(), u"txtListFile"_qs)->text(),
              QDir::toNativeSeparators(dir.filePath(u"copy.csv"_qs)));
    EXPECT_EQ(Item(4)->currentText(), u"4: 住所"_qs);
    // A list of other headings is mapped by its own.
    choose(Write("other.csv",
                 "\xe5\x90\x8d\xe5\x89\x8d,\xe4\xbd\x8f\xe6\x89\x80\r\n"
                 "a,b\r\n"));  // 名前,住所
    EXPECT_EQ(Item(2)->currentText(), u"1: 名前"_qs);
    EXPECT_EQ(Item(1)->currentText(), u"2: 住所"_qs);
    EXPECT_EQ(Item(4)->currentText(), u"(ラベルの文字)"_qs);
}

TEST_F(ListPrintTest, TheItemRolesButtonRemapsByTheHeadings) {
    ListPrintDialog& d = Open();
    auto* roles = Child<QPushButton>(&d, u"cmdItemRoles"_qs);
    EXPECT_FALSE(roles->isVisibleTo(&d));  // nothing to open it with
    int opened = 0;
    d.SetRolesEditor([&](App& design, QWidget* owner) {
        ++opened;
        EXPECT_EQ(owner, &d);
        GiveRoles(design);
        return true;
    });
    EXPECT_TRUE(roles->isVisibleTo(&d));
    Choose(Write("roles.csv", kRolesList));
    // No roles yet: column n to item n.
    EXPECT_EQ(Item(2)->currentText(), u"3: 郵便番号"_qs);
    Click(roles);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Item(0)->currentText(), u"3: 郵便番号"_qs);
    EXPECT_EQ(Item(2)->currentText(), u"1＋2: 姓＋名"_qs);
    EXPECT_EQ(MergedSheetLabels(d.Run(), 0)[0].ItemText[2], u"山田　太郎　様"_qs);
}

// An item of the addressee whose heading the list lacks shows 空欄 and prints nothing of the
// address typed into the design's label; the user may still choose the label's text, and a design
// that keeps 空欄 in its mapping opens with it.
TEST_F(ListPrintTest, AnAddresseeItemWithoutItsHeadingIsBlank) {
    GiveRoles(app);
    app.Design.Roles[4] = ItemRole::Address3;
    app.Design.Roles[5] = ItemRole::Sender;
    for (LabelText& t : app.LabelTexts) {
        t.ItemText[4] = PadItemText(u"郵便ビル503号"_qs);
        t.ItemText[5] = PadItemText(u"差出人の住所"_qs);
    }
    ListPrintDialog& d = Open();
    Choose(Write("roles.csv", kRolesList));
    EXPECT_EQ(Item(4)->currentText(), u"(空欄)"_qs);
    EXPECT_EQ(Item(5)->currentText(), u"(ラベルの文字)"_qs);
    LabelTextArray texts = MergedSheetLabels(d.Run(), 0);
    EXPECT_EQ(texts[0].ItemText[4], QString());
    EXPECT_EQ(texts[0].ItemText[5], u"差出人の住所"_qs);
    Item(4)->setCurrentIndex(0);
    EXPECT_EQ(MergedSheetLabels(d.Run(), 0)[0].ItemText[4], u"郵便ビル503号"_qs);
    Item(4)->setCurrentIndex(1);
    dialogs.made.back()->script.push_back([](CommonDialog&) { return true; });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(app.Design.ListColumns, u"3,4,1+2,5,-,0,0,0,0,0"_qs);

    app.Design.ListColumns = u"3,-,1+2,5,-,0,0,0,0,0"_qs;
    ListPrintDialog& again = Open();
    EXPECT_EQ(Item(1)->currentText(), u"(空欄)"_qs);
    EXPECT_EQ(Item(4)->currentText(), u"(空欄)"_qs);
    texts = MergedSheetLabels(again.Run(), 0);
    EXPECT_EQ(texts[0].ItemText[1], QString());
    EXPECT_EQ(texts[0].ItemText[0], u"100-0001"_qs);
}

TEST_F(ListPrintTest, ASpreadsheetWithTwoSheetsOffersTheSheetToRead) {
    ListPrintDialog& d = Open();
    Choose(QStringLiteral(YORIMARU_FIXTURES "/lists/list.xlsx"));
    auto* sheets = Child<QComboBox>(&d, u"cmbSheetOfFile"_qs);
    EXPECT_TRUE(sheets->isVisibleTo(&d));
    EXPECT_EQ(sheets->count(), 2);
    EXPECT_EQ(sheets->currentText(), u"住所録"_qs);
    EXPECT_EQ(Text("lblStatus"), u"3 行、4 列 (表計算のファイル、シート「住所録」)"_qs);
    EXPECT_EQ(Item(0)->currentText(), u"1: 氏名"_qs);
    EXPECT_EQ(d.Run().plan.RecordCount(), 2);
    sheets->setCurrentIndex(1);
    emit sheets->activated(1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Item(1)->currentText(), u"2: 二枚目"_qs);
    EXPECT_EQ(d.Run().plan.RecordCount(), 0);  // the headings row alone
}

// The encoding box means something only for a text list, the sheet box only for a spreadsheet:
// the other one is greyed, whichever kind comes first or next (and for a remembered spreadsheet
// that no longer reads).
TEST_F(ListPrintTest, TheEncodingBoxIsForTextListsAndTheSheetBoxForSpreadsheets) {
    ListPrintDialog& d = Open();
    auto* encoding = Child<QComboBox>(&d, u"cmbEncoding"_qs);
    auto* encodingCaption = Child<QLabel>(&d, u"lblEncoding"_qs);
    auto* sheets = Child<QComboBox>(&d, u"cmbSheetOfFile"_qs);
    auto* sheetsCaption = Child<QLabel>(&d, u"lblSheetOfFile"_qs);
    // What the two boxes show: on or greyed, the encoding box's first entry, the sheets offered.
    const auto shown = [&] {
        EXPECT_EQ(encodingCaption->isEnabled(), encoding->isEnabled());
        EXPECT_EQ(sheetsCaption->isEnabled(), sheets->isEnabled());
        // Both stay in their places: greyed, not hidden.
        EXPECT_TRUE(encoding->isVisibleTo(&d));
        EXPECT_TRUE(sheets->isVisibleTo(&d));
        return QStringLiteral("%1 %2 / %3 %4")
            .arg(encoding->isEnabled() ? u"on"_qs : u"greyed"_qs, encoding->itemText(0),
                 sheets->isEnabled() ? u"on"_qs : u"greyed"_qs)
            .arg(sheets->count())
            .toStdString();
    };
    EXPECT_EQ(shown(), "on 自動判別 / greyed 0");  // no list yet: a CSV may come
    Choose(Fixture("list.xlsx"));
    EXPECT_EQ(shown(), "greyed 自動判別 / on 2");
    Choose(Fixture("cp932.csv"));
    EXPECT_EQ(shown(), "on 自動判別 (シフトJIS (CP932)) / greyed 0");
    Choose(Fixture("list.ods"));
    EXPECT_EQ(shown(), "greyed 自動判別 / on 2");
    // A damaged spreadsheet keeps the list in use, and its boxes.
    Choose(Write("damaged.xlsx", "PK\x03\x04 not a spreadsheet"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(shown(), "greyed 自動判別 / on 2");
    Choose(Fixture("utf8_plain.csv"));
    EXPECT_EQ(shown(), "on 自動判別 (UTF-8) / greyed 0");
    // The greyed caption is still read on the dialog's grey: its letters are drawn clearly
    // darker than the ground around them.
    const QImage caption = sheetsCaption->grab().toImage();
    const int ground = qGray(caption.pixel(0, 0));
    int dark = 0;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x)
            if (qGray(caption.pixel(x, y)) < ground - 48) ++dark;
    EXPECT_GT(dark, 20) << "ground " << ground;
    Click(Child<QPushButton>(&d, u"cmdCancel"_qs));

    // Remembered, but no longer readable: the encoding would not help it.
    store.Save(kAppName, kSettingsSection, u"ListFilePath"_qs, dir.filePath(u"damaged.xlsx"_qs));
    ListPrintDialog& again = Open();
    EXPECT_FALSE(Child<QComboBox>(&again, u"cmbEncoding"_qs)->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(&again, u"cmbSheetOfFile"_qs)->isEnabled());
    EXPECT_EQ(Child<QComboBox>(&again, u"cmbSheetOfFile"_qs)->count(), 0);
}

// A spreadsheet opened with a text list's encoding remembered, or after one was forced: the greyed
// box names no encoding, and what the dialog remembers is 自動判別.
TEST_F(ListPrintTest, TheGreyedEncodingBoxOfASpreadsheetNamesNoEncoding) {
    store.Save(kAppName, kSettingsSection, u"ListFilePath"_qs,
               QStringLiteral(YORIMARU_FIXTURES "/lists/list.xlsx"));
    store.Save(kAppName, kSettingsSection, u"ListEncoding"_qs, u"2"_qs);
    ListPrintDialog& d = Open();
    auto* encoding = Child<QComboBox>(&d, u"cmbEncoding"_qs);
    EXPECT_FALSE(encoding->isEnabled());
    EXPECT_EQ(encoding->currentText(), u"自動判別"_qs);
    EXPECT_EQ(d.Run().plan.RecordCount(), 2);
    // A text list with its encoding forced, then the spreadsheet again.
    Choose(Fixture("cp932.csv"));
    encoding->setCurrentIndex(2);
    emit encoding->activated(2);
    ASSERT_EQ(encoding->currentIndex(), 2);
    Choose(QStringLiteral(YORIMARU_FIXTURES "/lists/list.xlsx"));
    EXPECT_EQ(encoding->currentText(), u"自動判別"_qs);
    Click(Child<QPushButton>(&d, u"cmdCancel"_qs));
    EXPECT_EQ(Stored("ListEncoding"), u"0"_qs);
}

// An item drawn as the customer barcode is drawn, in the preview and on paper, by the drawer the
// main window gives the dialog, with each record's text.
TEST_F(ListPrintTest, ABarcodeItemIsDrawnByTheDrawerGiven) {
    for (LabelSetting& s : app.LabelSettings) s.ItemDraw[0] = kDrawCustomerBarcode;
    QStringList drawn;
    ListPrintDialog& d = Open();
    d.SetBarcodeDrawer([&drawn](Surface&, const QString& text, double, double) { drawn << text; });
    Choose(Numbered(3));
    EXPECT_TRUE(drawn.contains(u"名前1"_qs)) << drawn.join(u'|').toStdString();
    drawn.clear();
    Dialogs().script.push_back([](CommonDialog&) { return true; });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    EXPECT_EQ(printer.Ops().count(u"page"_qs), 1);
    EXPECT_TRUE(drawn.contains(u"名前3"_qs)) << drawn.join(u'|').toStdString();
}

namespace {

QStringList RowTexts(const QListWidget* list, bool shownOnly = false) {
    QStringList texts;
    for (int n = 0; n < list->count(); ++n)
        if (!shownOnly || !list->item(n)->isHidden()) texts << list->item(n)->text();
    return texts;
}

}  // namespace

TEST_F(ListPrintTest, AnUntickedRecordIsLeftOutOfTheCountsTheRunAndThePrint) {
    ListPrintDialog& d = Open();
    Choose(Numbered(13));
    QListWidget* rows = Child<QListWidget>(&d, u"lstRecords"_qs);
    ASSERT_EQ(rows->count(), 13);
    // Each row: the record's number and the texts of its mapped items (氏名, 番号).
    EXPECT_EQ(rows->item(0)->text(), u"1: 名前1　1"_qs);
    EXPECT_EQ(rows->item(12)->text(), u"13: 名前13　13"_qs);
    for (int n = 0; n < rows->count(); ++n) EXPECT_EQ(rows->item(n)->checkState(), Qt::Checked);
    EXPECT_TRUE(Text("lblCounts").startsWith(u"印刷するレコード 13 件 (全 13 件)、"_qs));

    rows->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(Text("lblCounts").startsWith(u"印刷するレコード 12 件 (全 13 件)、"_qs))
        << Text("lblCounts").toStdString();
    EXPECT_EQ(d.Run().plan.Records().at(1), 2);  // the third record moves up into the second label
    // A change of the range keeps the tick.
    Spin("spnStartPos")->setValue(2);
    EXPECT_EQ(rows->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.Run().plan.RecordCount(), 12);

    Dialogs().script.push_back([](CommonDialog&) { return true; });
    Click(Child<QPushButton>(&d, u"cmdPrint"_qs));
    const QString printed = printer.Recording().Text();
    EXPECT_FALSE(printed.contains(u"\"名前2\""_qs));
    EXPECT_TRUE(printed.contains(u"\"名前1\""_qs));
    EXPECT_TRUE(printed.contains(u"\"名前3\""_qs));
    EXPECT_TRUE(printed.contains(u"\"名前13\""_qs));
}

// The records the choice column leaves out show so in the tick list: unticked, greyed, with a
// note; the user's own unticks stay when the column is turned off and on.
TEST_F(ListPrintTest, RecordsTheChoiceColumnLeavesOutAreShownUnticked) {
    ListPrintDialog& d = Open();
    Choose(Write("choice.csv", "氏名,除外\r\nA,\r\nB,×\r\nC,TRUE\r\nD,\r\n"));
    QListWidget* rows = Child<QListWidget>(&d, u"lstRecords"_qs);
    auto* choice = Child<QCheckBox>(&d, u"chkChoice"_qs);
    ASSERT_TRUE(choice->isChecked());
    rows->item(3)->setCheckState(Qt::Unchecked);  // the user's own
    EXPECT_EQ(d.Run().plan.Records(), (std::vector<int>{0, 1}));
    EXPECT_EQ(RowTexts(rows),
              (QStringList{u"1: A"_qs, u"2: B　×"_qs, u"3: C　TRUE　(列 2「除外」で印刷しない)"_qs,
                           u"4: D"_qs}));
    const Qt::CheckState expected[] = {Qt::Checked, Qt::Checked, Qt::Unchecked, Qt::Unchecked};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(rows->item(n)->checkState(), expected[n]) << n;
    EXPECT_FALSE(rows->item(2)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(rows->item(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(rows->item(3)->flags() & Qt::ItemIsUserCheckable);
    // Enter in the find box does not tick a record the column leaves out.
    QLineEdit* find = Child<QLineEdit>(&d, u"txtFindRecord"_qs);
    find->setText(u"C"_qs);
    find->setFocus();
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(rows->item(2)->checkState(), Qt::Unchecked);
    find->clear();
    // Turned off, the column leaves out nothing: its record is ticked, the user's untick stays.
    choice->click();
    EXPECT_EQ(rows->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(rows->item(2)->text(), u"3: C　TRUE"_qs);
    EXPECT_EQ(rows->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.Run().plan.Records(), (std::vector<int>{0, 1, 2}));
    choice->click();
    EXPECT_EQ(rows->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(rows->item(3)->checkState(), Qt::Unchecked);
}

TEST_F(ListPrintTest, TheFindBoxShowsTheMatchingRecordsAndEnterTicksTheOneFound) {
    ListPrintDialog& d = Open();
    Choose(Numbered(12));
    QListWidget* rows = Child<QListWidget>(&d, u"lstRecords"_qs);
    QLineEdit* find = Child<QLineEdit>(&d, u"txtFindRecord"_qs);
    // Full-width digits find the half-width ones.
    find->setText(u"名前１"_qs);
    EXPECT_EQ(RowTexts(rows, true), (QStringList{u"1: 名前1　1"_qs, u"10: 名前10　10"_qs,
                                                 u"11: 名前11　11"_qs, u"12: 名前12　12"_qs}));
    EXPECT_EQ(rows->currentRow(), 0);
    find->setText(u"名前11"_qs);
    EXPECT_EQ(RowTexts(rows, true), QStringList{u"11: 名前11　11"_qs});
    EXPECT_EQ(rows->currentRow(), 10);
    // Enter unticks the record found and prints nothing.
    find->setFocus();
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(rows->item(10)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.Run().plan.RecordCount(), 11);
    EXPECT_EQ(printer.Ops().count(u"page"_qs), 0);
    // Emptied, the box shows all rows again, the tick kept.
    find->clear();
    EXPECT_EQ(RowTexts(rows, true).size(), 12);
    EXPECT_EQ(rows->item(10)->checkState(), Qt::Unchecked);
    // Another list starts with every record ticked.
    Choose(Write("other.csv", "氏名\r\nA\r\nB\r\n"));
    EXPECT_EQ(RowTexts(rows), (QStringList{u"1: A"_qs, u"2: B"_qs}));
    EXPECT_EQ(rows->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(d.Run().plan.RecordCount(), 2);
}

namespace {

std::shared_ptr<const PostcodeTable> SmallPostcodeTable() {
    std::vector<PostcodeRecordIn> records{
        {u"1000013"_qs, u"東京都"_qs, u"千代田区霞が関"_qs, QString(), false},
        {u"5300001"_qs, u"大阪府"_qs, u"大阪市北区梅田"_qs, QString(), false},
    };
    return std::make_shared<const PostcodeTable>(PostcodeTable(std::move(records)));
}

const char kPostcodeList[] =
    "氏名,郵便番号,住所1,住所2\r\n"
    "一,100-0013,東京都千代田区,霞が関1-3\r\n"  // fits once the address items are joined
    "二,100-001,東京都千代田区霞が関1,\r\n"     // malformed
    "三,9999999,東京都千代田区霞が関1,\r\n"     // unknown
    "四,530-0001,東京都千代田区霞が関1,\r\n"    // another town's
    "五,,東京都千代田区霞が関1,\r\n"            // none given
    "六,5300001,大阪市北区梅田3-1,\r\n";        // fits, without the prefecture

}  // namespace

TEST_F(ListPrintTest, RecordsWhosePostcodeDoesNotFitTheirAddressAreListed) {
    app.Design.Roles[0] = ItemRole::Name;
    app.Design.Roles[1] = ItemRole::Postcode;
    app.Design.Roles[2] = ItemRole::Address1;
    app.Design.Roles[3] = ItemRole::Address2;
    ListPrintDialog& d = Open();
    QListWidget* checks = Child<QListWidget>(&d, u"lstPostcodes"_qs);
    Choose(Write("postcodes.csv", kPostcodeList));
    // Without a table the list says so.
    EXPECT_EQ(Text("lblPostcodes"), u"郵便番号のデータがないため、郵便番号は確かめられません."_qs);
    EXPECT_EQ(checks->count(), 0);
    d.SetPostcodeTable(std::make_shared<const PostcodeTable>());
    EXPECT_EQ(Text("lblPostcodes"), u"郵便番号のデータがないため、郵便番号は確かめられません."_qs);

    d.SetPostcodeTable(SmallPostcodeTable());
    const QStringList entries = RowTexts(checks);
    ASSERT_EQ(entries.size(), 3) << entries.join(u'\n').toStdString();
    EXPECT_TRUE(entries[0].startsWith(u"レコード 2 (3 行目) 「100-001」: "_qs));
    EXPECT_TRUE(entries[1].startsWith(u"レコード 3 (4 行目) 「9999999」: "_qs));
    EXPECT_EQ(
        entries[2],
        u"レコード 4 (5 行目) 「530-0001」: 住所が郵便番号 530-0001 の町名 (大阪府大阪市北区梅田) "
        u"で始まっていません"_qs);
    EXPECT_TRUE(
        Text("lblPostcodes").startsWith(u"郵便番号を確かめたいレコードが 3 件あります."_qs));

    // An unticked record is no longer checked.
    Child<QListWidget>(&d, u"lstRecords"_qs)->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(checks->count(), 2);

    // A double-click shows the record's label marked on its sheet.
    Spin("spnStartPos")->setValue(SheetViewOf(app).labelCount);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QCoreApplication::processEvents();
    const QRect entry = checks->visualItemRect(checks->item(1));
    ASSERT_FALSE(entry.isEmpty());
    QTest::mouseClick(checks->viewport(), Qt::LeftButton, {}, entry.center());
    QTest::mouseDClick(checks->viewport(), Qt::LeftButton, {}, entry.center());
    // Record 4 is the third of the run (record 3 unticked): the second sheet's second label.
    EXPECT_EQ(d.MarkedLabel(), std::make_pair(1, 1));
    EXPECT_EQ(d.ShownSheet(), 1);

    // Without a column for the 郵便番号 item there is nothing to check.
    Item(1)->setCurrentIndex(0);
    EXPECT_EQ(checks->count(), 0);
    EXPECT_TRUE(Text("lblPostcodes").startsWith(u"役割が郵便番号の項目に列を選ぶと"_qs));
}
