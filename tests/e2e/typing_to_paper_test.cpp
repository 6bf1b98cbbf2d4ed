// One typical request from typing to paper, as a user makes it on the main window: Ctrl+I, two
// texts typed into the item input dialog, "確定", Ctrl+P answered with OK, Ctrl+S into a folder.
// The real window runs offscreen with scripted message boxes and file dialogs; the printer writes
// a PDF and keeps the drawing calls of its page.

#include "files/filetestsupport.h"
#include "render/pagedprinter.h"
#include "render/recordingsurface.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/pictures.h"
#include "support/scriptedmodals.h"
#include "ui/input/texteditdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

// A printer page that draws into the PDF and keeps every call as a RecordingSurface would.
class RecordedPdfPage final : public PainterSurface {
public:
    explicit RecordedPdfPage(QPrinter& printer) : PainterSurface(printer) {}
    RecordingSurface log;

    void SetDrawWidth(int pixels) override {
        PainterSurface::SetDrawWidth(pixels);
        log.SetDrawWidth(pixels);
    }
    void SetDrawStyle(int style) override {
        PainterSurface::SetDrawStyle(style);
        log.SetDrawStyle(style);
    }
    void SetForeColor(int32_t rgb) override {
        PainterSurface::SetForeColor(rgb);
        log.SetForeColor(rgb);
    }

protected:
    void DrawLine(double x1, double y1, double x2, double y2) override {
        PainterSurface::DrawLine(x1, y1, x2, y2);
        log.Line(x1, y1, x2, y2);
    }
    void DrawBox(double x1, double y1, double x2, double y2) override {
        PainterSurface::DrawBox(x1, y1, x2, y2);
        log.Box(x1, y1, x2, y2);
    }
    void DrawFilledBox(double x1, double y1, double x2, double y2) override {
        PainterSurface::DrawFilledBox(x1, y1, x2, y2);
        log.FilledBox(x1, y1, x2, y2);
    }
    void DrawArc(double cx, double cy, double radius, double start, double end) override {
        PainterSurface::DrawArc(cx, cy, radius, start, end);
        log.Arc(cx, cy, radius, start, end);
    }
    double DrawText(const QString& text) override {
        log.SetCurrentX(CurrentX());
        log.SetCurrentY(CurrentY());
        log.SetFontName(FontName());
        log.SetFontSize(FontSize());
        log.SetFontBold(FontBold());
        log.SetFontItalic(FontItalic());
        log.Print(text);
        return PainterSurface::DrawText(text);
    }
    void DrawClear() override {
        PainterSurface::DrawClear();
        log.Clear();
    }
};

// A QPrinter writing a PDF, drawn at its own resolution as the print command's printer is, whose
// page keeps its calls; the end of the page and of the document are the lines "page" and "end".
class RecordedPdfPrinter final : public PagedPrinter {
public:
    explicit RecordedPdfPrinter(QPrinter& printer)
        : PagedPrinter(std::make_unique<RecordedPdfPage>(printer)) {}
    void NewPage() override {
        Page().log.Record(QStringLiteral("page"));
        PagedPrinter::NewPage();
    }
    void EndDoc() override {
        Page().log.Record(QStringLiteral("end"));
        PagedPrinter::EndDoc();
    }
    RecordedPdfPage& Page() override { return static_cast<RecordedPdfPage&>(PageSurface()); }
    const QStringList& Ops() { return Page().log.Ops(); }
};

int PdfPages(const QString& path) {
    const QByteArray pdf = FileBytes(path);
    if (!pdf.startsWith("%PDF-")) return -1;
    return int(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// Types into a box as the user does: ASCII on the keys, Japanese through the input method, which
// commits it character by character.
void Type(QLineEdit* box, const QString& text) {
    QString keys;
    auto pressKeys = [&] {
        QTest::keyClicks(box, keys);
        keys.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            keys += c;
            continue;
        }
        pressKeys();
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(box, &commit);
    }
    pressKeys();
}

// The offscreen platform has no window manager to give the activation back to the main window
// when a dialog closes, as the desktop does; the test does it before each shortcut.
bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

}  // namespace

TEST(TypingToPaper, TwoTextsTypedArePrintedOnOnePageAndSavedInAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdfPath = dir.filePath(QStringLiteral("sheet.pdf"));
    const QString datPath = dir.filePath(QStringLiteral("Atena.dat"));

    App app;
    MemorySettingsStore store;  // the first start: built-in settings, generic A4 style, 75 %
    ScriptedMessages messages;
    RecordingHelp help;
    CountingBusyPointer busy;
    ScriptedDialogs dialogs;
    ScriptedModals modals;
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(pdfPath);
    RecordedPdfPrinter printer(qprinter);
    Services services;
    services.messages = &messages;
    services.settings = &store;
    services.help = &help;
    services.busy = &busy;
    services.printer = &printer;
    services.makeCommonDialog = dialogs.Factory();
    services.modals = &modals;

    MainWindow w(app, services);
    ASSERT_TRUE(w.Load());
    w.ShowLoaded();
    ASSERT_TRUE(Activate(&w));
    ASSERT_EQ(dialogs.made.size(), 1u);
    const int drawsBefore = w.DrawCount();

    // Ctrl+I: the item input dialog on label 0; a name and a postcode, then "確定".
    int opened = 0;
    modals.On<TextEditDialog>([&](TextEditDialog& d) {
        ++opened;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtItemEdit_0"));
        auto* postcode = d.findChild<QLineEdit*>(QStringLiteral("txtItemEdit_1"));
        auto* decision = d.findChild<QPushButton*>(QStringLiteral("cmdDecision"));
        ASSERT_TRUE(name && postcode && decision);
        Type(name, QStringLiteral("  山田 太郎 様"));
        Type(postcode, QStringLiteral("〒100-0001 "));
        EXPECT_EQ(decision->text(), QStringLiteral("確定"));
        QTest::mouseClick(decision, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(app.LabelTexts[0].ItemText[0], PadItemText(QStringLiteral("山田 太郎 様")));
    EXPECT_EQ(app.LabelTexts[0].ItemText[1], PadItemText(QStringLiteral("〒100-0001")));
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("無題 - Yorimaru for Win(更新)"));
    EXPECT_EQ(w.focusWidget(), w.paper());

    // The preview was redrawn with the name at label 0's first item, at 75 %.
    EXPECT_GT(w.DrawCount(), drawsBefore);
    const double tpp = TwipsPerPixelY(&w);
    const QRect firstItem(int(213.4 * 0.75 / tpp), int(213.4 * 0.75 / tpp), 80, 14);
    EXPECT_GT(DarkPixels(w.paper()->Image(), firstItem), 40);

    // Ctrl+P, answered with OK: one page comes out.
    ASSERT_TRUE(Activate(&w));
    messages.script = {MsgAnswer::Ok};
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageBox{QStringLiteral("印刷を開始します、よろしいですか？"),
                                             MsgButtons::OkCancel, MsgIcon::Question, 0,
                                             QStringLiteral("Yorimaru for Win")}));
    EXPECT_EQ(PdfPages(pdfPath), 1);

    // The page at scale 1: every item of label 0 starts at 100 + 0 x 4751 + 2 mm x 56.7 across and
    // 100 + 0 x 2398 + (2, 6, 10 ... mm) x 56.7 down, in 12 point italic ＭＳ Ｐゴシック.
    const QStringList ops = printer.Ops();
    QStringList printedTexts;
    for (const QString& op : ops)
        if (op.startsWith(QLatin1String("text ")) && !op.endsWith(QLatin1String(" \"\"")))
            printedTexts << op;
    EXPECT_EQ(printedTexts,
              (QStringList{
                  QStringLiteral("text 213.4 213.4 12 0 1 0 \"ＭＳ Ｐゴシック\" \"山田 太郎 様\""),
                  QStringLiteral("text 213.4 440.2 12 0 1 0 \"ＭＳ Ｐゴシック\" \"〒100-0001\""),
              }));
    // The last label of the sheet, 11 in column 1 of row 5, ends with its empty item 9 at 38 mm.
    EXPECT_TRUE(
        ops.contains(QStringLiteral("text 4964.4 14244.6 12 0 1 0 \"ＭＳ Ｐゴシック\" \"\"")))
        << ops.filter(QStringLiteral("text 4964.4")).join(u'\n').toStdString();
    // Before the items, the frames stage draws the 12 thin frames and the cutting stage the 21
    // dot marks at the corners; nothing is drawn after the items.
    const qsizetype itemsAt = ops.indexOf(printedTexts.value(0));
    ASSERT_GT(itemsAt, 0);
    const QStringList before = ops.mid(0, itemsAt);
    const QStringList frames = before.filter(QRegularExpression(QStringLiteral("^box ")));
    ASSERT_EQ(frames.size(), 12);
    EXPECT_EQ(frames.first(), QStringLiteral("box 150 150 4801 2448"));
    EXPECT_EQ(frames.last(), QStringLiteral("box 4901 12140 9552 14438"));
    EXPECT_EQ(before.filter(QRegularExpression(QStringLiteral("^fill "))).size(), 21);
    EXPECT_TRUE(ops.mid(itemsAt)
                    .filter(QRegularExpression(QStringLiteral("^(line|box|fill|arc) ")))
                    .isEmpty());
    EXPECT_EQ(ops.count(QStringLiteral("page")), 1);
    ASSERT_GE(ops.size(), 2);
    EXPECT_EQ(ops.mid(ops.size() - 2),
              (QStringList{QStringLiteral("page"), QStringLiteral("end")}));
    EXPECT_EQ(w.focusWidget(), w.paper());
    EXPECT_EQ(app.DataChanged, -1);  // printing changes nothing

    // Ctrl+S: the save dialog returns a path in the folder.
    dialogs.made[0]->script = {ScriptedCommonDialog::ChooseFile(datPath)};
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.made[0]->uses.size(), 1u);
    EXPECT_EQ(dialogs.made[0]->uses[0].kind, "save");
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ATENA.DAT - Yorimaru for Win"));

    // The file is the worked example's but for line 2: the two texts, trimmed, in CP932, then
    // eight empty items; every line ends with CR LF.
    QList<QByteArray> expected = SplitCrLf(FixtureBytes("worked_example.dat"));
    ASSERT_EQ(expected.size(), 62);
    expected[1] = QByteArray(
        "\x8e\x52\x93\x63\x20\x91\xbe\x98\x59\x20\x97\x6c"  // 山田 太郎 様
        ",\x81\xa7"                                         // 〒
        "100-0001,,,,,,,,");
    EXPECT_EQ(FileBytes(datPath), JoinCrLf(expected));
    EXPECT_EQ(busy.depth, 0);
}
