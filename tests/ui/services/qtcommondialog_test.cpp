/*
 * Drives the file, font, colour and print dialogs behind QtCommonDialog, whose inputs and results
 * are properties of one object. A test fills the properties, registers a handler with WhenShown
 * and then calls a Show method, which blocks while the dialog is up. The handler runs inside that
 * call: it copies out what the dialog shows, makes a choice and must close the dialog, or the call
 * would not return. Afterwards the test compares the return value and the properties, which a
 * cancelled dialog leaves as they were. Two tables also check the helpers for name filters and
 * default extensions without showing a dialog.
 */
#include "ui/services/qtcommondialog.h"
#include "render/barfont.h"
#include "support/modaldriver.h"

#include <gtest/gtest.h>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace yorimaru;

namespace {

// Description and pattern are separated by a bar, in the form CommonDialog takes; Qt wants the
// patterns in parentheses after the description instead.
const QString kFilter = QStringLiteral("Data file (*.dat)|*.dat");

// The open and save dialogs as the file commands set them up.
void SetUpOpen(CommonDialog& d) {
    // FileName is left alone here, so a test can set the name an earlier use would have left
    // behind.
    d.DialogTitle = QStringLiteral("ラベルファイルを開く");
    d.Flags = 2099204;
    d.DefaultExt = QStringLiteral(".dat");
    d.Filter = kFilter;
}
void SetUpSave(CommonDialog& d, const QString& filePath) {
    d.DialogTitle = QStringLiteral("ラベルファイルの保存");
    d.Flags = 6;
    d.DefaultExt = QStringLiteral(".dat");
    d.Filter = kFilter;
    // The save dialog starts from this path. A test that wants another start assigns FileName
    // again after this helper.
    d.FileName = filePath;
}

// Looks the field up by the object name it has in Qt's own widget dialog. A native platform dialog
// has no such child, and the result would be null.
QLineEdit* NameEdit(QFileDialog* dlg) {
    return dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types a name into the file dialog and presses its accept button.
void TypeAndAccept(QFileDialog* dlg, const QString& name) {
    NameEdit(dlg)->setText(name);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so it still
    // runs the file dialog's own checks on the typed name.
    static_cast<QDialog*>(dlg)->accept();
}

// A failed open ends this helper but not the calling test, as ASSERT only returns from the
// function it is in. The file is closed when f goes out of scope, so the bytes are on disk before
// a dialog looks for them.
void Touch(const QString& path, const QByteArray& bytes = "old") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(QtNameFilters, WindowsFiltersBecomeQtNameFilters) {
    struct Case {
        QString windows;
        QStringList qt;
    };
    // A Windows filter is a run of description and pattern pairs split at bars. "Label
    // files|*.dat;*.lbl" becomes one entry, "Label files (*.dat *.lbl)", with blanks for the
    // semicolons. Parentheses that already name the same patterns are not doubled, while "(version
    // 1)" is plain text and stays. A bar at the very end adds no entry, and a description with an
    // empty pattern gives none at all.
    const Case cases[] = {
        {QStringLiteral("Data file (*.dat)|*.dat"), {QStringLiteral("Data file (*.dat)")}},
        {QStringLiteral("Data file|*.dat"), {QStringLiteral("Data file (*.dat)")}},
        {QStringLiteral("Label files|*.dat;*.lbl"), {QStringLiteral("Label files (*.dat *.lbl)")}},
        // Qt reads the patterns in the parentheses split at blanks only.
        {QStringLiteral("Label files (*.dat;*.lbl)|*.dat;*.lbl"),
         {QStringLiteral("Label files (*.dat *.lbl)")}},
        {QStringLiteral("Text (*.txt)|*.txt|All files (*.*)|*.*"),
         {QStringLiteral("Text (*.txt)"), QStringLiteral("All files (*.*)")}},
        // The pattern after the bar is the one that counts.
        {QStringLiteral("Data file (*.dat)|*.txt"), {QStringLiteral("Data file (*.dat) (*.txt)")}},
        {QStringLiteral("Old (version 1)|*.dat"), {QStringLiteral("Old (version 1) (*.dat)")}},
        {QStringLiteral("Data file (*.dat)|*.dat|"), {QStringLiteral("Data file (*.dat)")}},
        {QStringLiteral("Data file (*.dat)|"), {}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(c.windows), c.qt) << c.windows.toStdString();
}

TEST(WithDefaultExtension, AddsTheExtensionToANameWithoutOne) {
    struct Case {
        QString path, ext, result;
    };
    // The extension may come with or without its dot. Only the last part of the path decides
    // whether one is missing: in "/home/v1.2/label" the dot belongs to the folder, so ".dat" is
    // added. A different extension, as in "label.txt", is kept, and an empty path stays empty
    // instead of turning into ".dat".
    const Case cases[] = {
        {QStringLiteral("/home/a/label"), QStringLiteral(".dat"),
         QStringLiteral("/home/a/label.dat")},
        {QStringLiteral("/home/a/label"), QStringLiteral("dat"),
         QStringLiteral("/home/a/label.dat")},
        {QStringLiteral("/home/a/住所録"), QStringLiteral(".dat"),
         QStringLiteral("/home/a/住所録.dat")},
        {QStringLiteral("/home/a/label.dat"), QStringLiteral(".dat"),
         QStringLiteral("/home/a/label.dat")},
        {QStringLiteral("/home/a/label.txt"), QStringLiteral(".dat"),
         QStringLiteral("/home/a/label.txt")},
        {QStringLiteral("/home/v1.2/label"), QStringLiteral(".dat"),
         QStringLiteral("/home/v1.2/label.dat")},
        {QStringLiteral("label"), QStringLiteral(".dat"), QStringLiteral("label.dat")},
        {QStringLiteral("/home/a/label"), QString(), QStringLiteral("/home/a/label")},
        {QString(), QStringLiteral(".dat"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.path, c.ext), c.result) << c.path.toStdString();
}

// Each test gets a new folder and a new dialog object, so no file or remembered name passes from
// one test to the next. The folder and its files are removed when the fixture goes.
struct FileDialogs : ::testing::Test {
    QTemporaryDir tmp;
    QtCommonDialog dialog;
    QString Path(const QString& name) const { return tmp.filePath(name); }
};

TEST_F(FileDialogs, OpenShowsTheLabelFileFilterAndReturnsThePathAndTitle) {
    Touch(Path(QStringLiteral("a.dat")));
    SetUpOpen(dialog);
    dialog.FileName = Path(QStringLiteral("a.dat"));  // as an earlier use left it
    QString title, suffix, shownName, shownFolder;
    QStringList filters;
    test::WhenShown<QFileDialog>([&](QFileDialog* dlg) {
        title = dlg->windowTitle();
        filters = dlg->nameFilters();
        suffix = dlg->defaultSuffix();
        shownFolder = dlg->directory().absolutePath();
        shownName = NameEdit(dlg)->text();
        TypeAndAccept(dlg, QStringLiteral("a.dat"));
    });
    ASSERT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(title, QStringLiteral("ラベルファイルを開く"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Data file (*.dat)")});
    // DefaultExt was given as ".dat"; Qt's suffix has no dot.
    EXPECT_EQ(suffix, QStringLiteral("dat"));
    // The full path in FileName is split: its folder is where the dialog opens and its last part
    // fills the name field.
    EXPECT_EQ(shownFolder, QDir(tmp.path()).absolutePath());
    EXPECT_EQ(shownName, QStringLiteral("a.dat"));
    EXPECT_EQ(dialog.FileName, QFileInfo(Path(QStringLiteral("a.dat"))).absoluteFilePath());
    EXPECT_EQ(dialog.FileTitle, QStringLiteral("a.dat"));
}

TEST_F(FileDialogs, CancelChangesNothingAndTheNextUseShowsTheNameLeftBefore) {
    SetUpOpen(dialog);
    dialog.FileName = Path(QStringLiteral("kept.dat"));
    dialog.FileTitle = QStringLiteral("kept.dat");
    test::WhenShown<QFileDialog>([](QFileDialog* dlg) {
        // Another name is typed before cancelling, to show that the text in the field does not
        // reach FileName or FileTitle.
        NameEdit(dlg)->setText(QStringLiteral("other.dat"));
        dlg->reject();
    });
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName, Path(QStringLiteral("kept.dat")));
    EXPECT_EQ(dialog.FileTitle, QStringLiteral("kept.dat"));
    QString shownName;
    // A handler serves one dialog, so the second ShowOpen() needs its own.
    test::WhenShown<QFileDialog>([&](QFileDialog* dlg) {
        shownName = NameEdit(dlg)->text();
        dlg->reject();
    });
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(shownName, QStringLiteral("kept.dat"));
}

TEST_F(FileDialogs, OpenPassesAMissingFileInAnExistingFolder) {
    SetUpOpen(dialog);
    dialog.FileName = Path(QStringLiteral("x.dat"));
    test::WhenShown<QFileDialog>(
        [](QFileDialog* dlg) { TypeAndAccept(dlg, QStringLiteral("missing.dat")); });
    // True means that a name was chosen, not that the file exists. Callers still have to deal with
    // a file that cannot be opened.
    ASSERT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName, QFileInfo(Path(QStringLiteral("missing.dat"))).absoluteFilePath());
}

TEST_F(FileDialogs, AMissingFolderIsReportedAndTheDialogComesBack) {
    SetUpOpen(dialog);
    dialog.FileName = Path(QStringLiteral("x.dat"));
    QString warning;
    // Starts at a value other than the expected one, so the check below passes only if the handler
    // really read the box.
    Qt::TextFormat format = Qt::AutoText;
    bool shownAgain = false;
    // Three dialogs follow one another: the file dialog, the warning and the file dialog again.
    // Each handler registers the next one before the action that leads to that dialog, since the
    // thread is held by the modal dialog from then on.
    test::WhenShown<QFileDialog>([&](QFileDialog* dlg) {
        test::WhenShown<QMessageBox>([&](QMessageBox* mb) {
            warning = mb->text();
            format = mb->textFormat();
            test::WhenShown<QFileDialog>([&](QFileDialog* again) {
                shownAgain = true;
                again->reject();
            });
            mb->button(QMessageBox::Ok)->click();
        });
        // The slash in the closing tag also separates folders, so the path names a folder
        // "<h1>nowhere<" with a folder "h1>" in it. Neither exists in the temporary folder.
        TypeAndAccept(dlg, Path(QStringLiteral("<h1>nowhere</h1>/x.dat")));
    });
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_TRUE(warning.contains(QStringLiteral("が見つかりません"))) << warning.toStdString();
    // The folder's name is shown as it is, not as a heading.
    EXPECT_TRUE(warning.contains(QStringLiteral("<h1>nowhere</h1>"))) << warning.toStdString();
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(dialog.FileName, Path(QStringLiteral("x.dat")));
}

TEST_F(FileDialogs, SaveStartsAtFilePathAndAddsTheExtension) {
    SetUpSave(dialog, Path(QStringLiteral("current.dat")));
    QString title, shownName, shownFolder;
    bool confirmsOverwrite = false;
    test::WhenShown<QFileDialog>([&](QFileDialog* dlg) {
        title = dlg->windowTitle();
        shownName = NameEdit(dlg)->text();
        shownFolder = dlg->directory().absolutePath();
        // Qt's option is a negative one, hence the negation: the question about overwriting is on
        // while the option is off.
        confirmsOverwrite = !dlg->testOption(QFileDialog::DontConfirmOverwrite);
        TypeAndAccept(dlg, QStringLiteral("住所録"));
    });
    ASSERT_TRUE(dialog.ShowSave());
    EXPECT_EQ(title, QStringLiteral("ラベルファイルの保存"));
    EXPECT_EQ(shownName, QStringLiteral("current.dat"));
    EXPECT_EQ(shownFolder, QDir(tmp.path()).absolutePath());
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_EQ(dialog.FileName, QFileInfo(Path(QStringLiteral("住所録.dat"))).absoluteFilePath());
    EXPECT_EQ(dialog.FileTitle, QStringLiteral("住所録.dat"));
}

TEST_F(FileDialogs, SavingOverAFileAsksAndNoReturnsToTheDialog) {
    Touch(Path(QStringLiteral("old.dat")));
    SetUpSave(dialog, QString());
    dialog.FileName = Path(QStringLiteral("old.dat"));
    int questions = 0;
    // The first time No (back to the dialog, which is then cancelled), the second time Yes.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // The answer is captured by value, because the handler runs later, inside ShowSave().
        test::WhenShown<QFileDialog>([&, answer](QFileDialog* dlg) {
            test::WhenShown<QMessageBox>([&, answer, dlg](QMessageBox* mb) {
                ++questions;
                // Only No brings the file dialog back, so only then is a handler for it
                // registered. After Yes there is no further dialog for it to close.
                if (answer == QMessageBox::No)
                    test::WhenShown<QFileDialog>([](QFileDialog* again) { again->reject(); });
                mb->button(answer)->click();
                (void)dlg;
            });
            // The name is typed without its extension while the file on disk is "old.dat". The
            // question can only come up if ".dat" is added before the dialog looks for an existing
            // file.
            TypeAndAccept(dlg, QStringLiteral("old"));
        });
        const bool saved = dialog.ShowSave();
        EXPECT_EQ(saved, answer == QMessageBox::Yes);
    }
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(dialog.FileName, QFileInfo(Path(QStringLiteral("old.dat"))).absoluteFilePath());
}

namespace {

// Holds texts copied from the font dialog's widgets while it is open, so that they can be compared
// after ShowFont() has returned.
struct FontSeen {
    QString name, size, style, title;
};

}  // namespace

TEST(FontDialog, ShowsTheItemsFontAndKeepsAWindowsNameAndAHalfPointSize) {
    QtCommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("フォントの指定");
    dialog.Flags = 3;
    // The name has to be shown and returned letter for letter, full-width characters included, and
    // not replaced by the name of a font Qt would substitute for it.
    dialog.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    dialog.FontSize = 10.5f;
    dialog.FontBold = true;
    dialog.FontItalic = true;
    FontSeen seen;
    test::WhenShown<QDialog>([&](QDialog* dlg) {
        // The handler accepts any QDialog, so the object name confirms that it is the font dialog.
        // A failure here returns from the handler only and not from the test.
        ASSERT_EQ(dlg->objectName(), QStringLiteral("FontChooser"));
        seen.title = dlg->windowTitle();
        seen.name = dlg->findChild<QFontComboBox*>(QStringLiteral("cmbFontName"))->currentText();
        seen.size = dlg->findChild<QComboBox*>(QStringLiteral("cmbFontSize"))->currentText();
        seen.style =
            dlg->findChild<QListWidget*>(QStringLiteral("lstFontStyle"))->currentItem()->text();
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(dialog.ShowFont());
    EXPECT_EQ(seen.title, QStringLiteral("フォントの指定"));
    EXPECT_EQ(seen.name, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(seen.size, QStringLiteral("10.5"));
    EXPECT_EQ(seen.style, QStringLiteral("太字 斜体"));
    EXPECT_EQ(dialog.FontName, QStringLiteral("ＭＳ Ｐゴシック"));
    // 10.5 has an exact binary value, so the float can be compared without a tolerance.
    EXPECT_EQ(dialog.FontSize, 10.5f);
    EXPECT_TRUE(dialog.FontBold);
    EXPECT_TRUE(dialog.FontItalic);
}

// Once a PDF has drawn a barcode the program's bars font is loaded; it is no font for text.
TEST(FontDialog, TheBarsFontIsNoChoice) {
    // Loads the bars font before the dialog builds its list. Without this the font might be
    // missing from the list simply because nothing had loaded it, and the check below would prove
    // nothing.
    ASSERT_TRUE(BarFont(10).isValid());
    QtCommonDialog dialog;
    QStringList names;
    test::WhenShown<QDialog>([&](QDialog* dlg) {
        auto* box = dlg->findChild<QFontComboBox*>(QStringLiteral("cmbFontName"));
        for (int i = 0; i < box->count(); ++i) names.append(box->itemText(i));
        dlg->reject();
    });
    EXPECT_FALSE(dialog.ShowFont());
    // Shows that the list was filled at all, since an empty one would also lack the bars font. The
    // test therefore needs IPAGothic among the available fonts.
    EXPECT_TRUE(names.contains(QStringLiteral("IPAGothic"))) << names.join(u',').toStdString();
    EXPECT_FALSE(names.contains(BarFontFamily()));
}

TEST(FontDialog, ReturnsTheChoiceAndCancelKeepsEverything) {
    QtCommonDialog dialog;
    dialog.FontName = QStringLiteral("ＭＳ 明朝");
    dialog.FontSize = 12;
    // Makes a full choice but leaves the closing to the caller, so the same steps serve for Cancel
    // and for OK. The style rows are 0 for regular, 1 for italic, 2 for bold and 3 for both.
    const auto choose = [](QDialog* dlg, int style, const QString& size) {
        auto* name = dlg->findChild<QFontComboBox*>(QStringLiteral("cmbFontName"));
        name->setEditText(QStringLiteral("IPAGothic"));
        dlg->findChild<QListWidget*>(QStringLiteral("lstFontStyle"))->setCurrentRow(style);
        auto* sizeBox = dlg->findChild<QComboBox*>(QStringLiteral("cmbFontSize"));
        // The field is emptied first and the size is then sent as key presses, because text set
        // from code would bypass the check made on typed characters. This is how "abc" ends up as
        // an empty field.
        sizeBox->setEditText(QString());
        QTest::keyClicks(sizeBox->lineEdit(), size);
    };
    test::WhenShown<QDialog>([&](QDialog* dlg) {
        choose(dlg, 1, QStringLiteral("11.25"));
        dlg->reject();
    });
    EXPECT_FALSE(dialog.ShowFont());
    EXPECT_EQ(dialog.FontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(dialog.FontSize, 12.0f);
    EXPECT_FALSE(dialog.FontBold);
    EXPECT_FALSE(dialog.FontItalic);

    struct Case {
        int style;
        QString typed;
        bool okEnabled;
        float size;
        bool bold, italic;
    };
    // The same dialog object serves every row, so a choice must also clear what the row before had
    // set: row 0 after bold has to come back with neither bold nor italic. The sizes have exact
    // float values. A size of "0" can be typed but keeps OK disabled.
    const Case cases[] = {
        {1, QStringLiteral("11.25"), true, 11.25f, false, true},
        {2, QStringLiteral("9"), true, 9.0f, true, false},
        {0, QStringLiteral("10.5"), true, 10.5f, false, false},
        {3, QStringLiteral("72"), true, 72.0f, true, true},
        {0, QStringLiteral("0"), false, 0, false, false},
        {0, QStringLiteral("abc"), false, 0, false, false},  // letters are refused as typed: empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        bool okEnabled = false;
        test::WhenShown<QDialog>([&](QDialog* dlg) {
            choose(dlg, c.style, c.typed);
            QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            okEnabled = ok->isEnabled();
            if (okEnabled)
                ok->click();
            else
                dlg->reject();
        });
        const bool chosen = dialog.ShowFont();
        EXPECT_EQ(okEnabled, c.okEnabled);
        EXPECT_EQ(chosen, c.okEnabled);
        // A refused size was cancelled, so there is no new choice to compare.
        if (!chosen) continue;
        EXPECT_EQ(dialog.FontName, QStringLiteral("IPAGothic"));
        EXPECT_EQ(dialog.FontSize, c.size);
        EXPECT_EQ(dialog.FontBold, c.bold);
        EXPECT_EQ(dialog.FontItalic, c.italic);
    }
}

TEST(ColourDialog, StartsFromTheItemsColourAndReturnsWindowsRgb) {
    QtCommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("色の設定");
    dialog.Flags = 1;
    dialog.Color = 0x000000FF;  // red
    QColor shown;
    QString title;
    test::WhenShown<QColorDialog>([&](QColorDialog* dlg) {
        shown = dlg->currentColor();
        title = dlg->windowTitle();
        dlg->setCurrentColor(QColor(0x12, 0x34, 0x56));
        static_cast<QDialog*>(dlg)->accept();
    });
    ASSERT_TRUE(dialog.ShowColor());
    EXPECT_EQ(title, QStringLiteral("色の設定"));
    EXPECT_EQ(shown, QColor(255, 0, 0));
    // Color has red in the lowest byte, then green, then blue, the reverse of the usual hex
    // notation. Red 0x12, green 0x34 and blue 0x56 therefore give 0x00563412, and the 0x000000FF
    // above is pure red.
    EXPECT_EQ(dialog.Color, 0x00563412);

    // The second dialog must start from the colour the first one returned, which also tests the
    // conversion back to a QColor. Green is selected and then cancelled, so it must not be stored.
    test::WhenShown<QColorDialog>([&](QColorDialog* dlg) {
        shown = dlg->currentColor();
        dlg->setCurrentColor(Qt::green);
        dlg->reject();
    });
    EXPECT_FALSE(dialog.ShowColor());
    EXPECT_EQ(shown, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(dialog.Color, 0x00563412);
}

TEST(PrinterDialog, WithoutAPrinterThereIsNothingToSetUp) {
    QtCommonDialog dialog(nullptr);
    // No handler is registered, because no dialog may appear: one that did would wait here with
    // nobody to close it.
    EXPECT_FALSE(dialog.ShowPrinter());
}

TEST(PrinterDialog, TheChoiceStaysInThePrinterAndCancelPutsItBack) {
    QTemporaryDir tmp;
    QPrinter printer;
    // A name ending in ".pdf" makes Qt print to a PDF file, so the printer starts with a known
    // output whether or not the machine has print queues.
    printer.setOutputFileName(tmp.filePath(QStringLiteral("before.pdf")));
    printer.setPageOrientation(QPageLayout::Portrait);
    QtCommonDialog dialog(&printer);
    dialog.DialogTitle = QStringLiteral("プリンタの設定");
    dialog.Flags = 64;

    QString title, okText;
    test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) {
        title = dlg->windowTitle();
        okText = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
        // Where a print system runs, its queues come first in the list; "print to file" is last.
        if (auto* printers = dlg->findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1);
        // The field is filled after the list is set to its last entry, as a file name counts only
        // while printing to a file is selected.
        dlg->findChild<QLineEdit*>(QStringLiteral("filename"))
            ->setText(tmp.filePath(QStringLiteral("chosen.pdf")));
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(dialog.ShowPrinter());
    EXPECT_EQ(title, QStringLiteral("プリンタの設定"));
    EXPECT_EQ(okText, QStringLiteral("OK"));
    EXPECT_EQ(printer.outputFileName(), tmp.filePath(QStringLiteral("chosen.pdf")));
    EXPECT_EQ(dialog.PrinterName, QString());  // a file is no print queue to remember

    // The name is changed and then cancelled. The printer must keep the file of the accepted
    // dialog, not return to "before.pdf" and not take "dropped.pdf".
    test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("filename"))
            ->setText(tmp.filePath(QStringLiteral("dropped.pdf")));
        dlg->reject();
    });
    EXPECT_FALSE(dialog.ShowPrinter());
    EXPECT_EQ(printer.outputFileName(), tmp.filePath(QStringLiteral("chosen.pdf")));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

// A label file keeps the font names of a label as a comma-separated list on one line: a name
// with a comma or a line break could not be saved, so the dialog does not return one.
TEST(FontDialog, ANameWithACommaOrALineBreakIsNoFont) {
    QtCommonDialog dialog;
    dialog.FontName = QStringLiteral("ＭＳ 明朝");
    dialog.FontSize = 12;
    // The acceptable name comes last on purpose. All three use one dialog object, and after
    // "Arial" is accepted FontName would no longer hold the first font that the refused names are
    // compared with.
    for (const QString& typed :
         {QStringLiteral("Arial, Bold"), QStringLiteral("Arial\nBold"), QStringLiteral("Arial")}) {
        SCOPED_TRACE(typed.toStdString());
        bool okEnabled = false;
        test::WhenShown<QDialog>([&](QDialog* dlg) {
            dlg->findChild<QFontComboBox*>(QStringLiteral("cmbFontName"))->setEditText(typed);
            QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            okEnabled = ok->isEnabled();
            if (okEnabled)
                ok->click();
            else
                dlg->reject();
        });
        const bool chosen = dialog.ShowFont();
        const bool sound = typed == QStringLiteral("Arial");
        EXPECT_EQ(okEnabled, sound);
        EXPECT_EQ(chosen, sound);
        EXPECT_EQ(dialog.FontName, sound ? typed : QStringLiteral("ＭＳ 明朝"));
    }
}

// Without the set-up flag the print dialog offers the pages of the run and returns the range the
// user chose; the printer keeps no range for the next run.
TEST(PrinterDialog, ThePrintDialogReturnsTheChosenPages) {
    QTemporaryDir tmp;
    QPrinter printer;
    printer.setOutputFileName(tmp.filePath(QStringLiteral("run.pdf")));
    QtCommonDialog dialog(&printer);
    dialog.DialogTitle = QStringLiteral("印刷");
    dialog.Flags = 0;
    dialog.Min = 1;
    dialog.Max = 5;
    // FromPage and ToPage equal Min and Max, so the dialog opens with all pages selected instead
    // of a range.
    dialog.FromPage = 1;
    dialog.ToPage = 5;

    bool allFirst = false;
    int fromMax = 0;
    test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) {
        allFirst = dlg->findChild<QRadioButton*>(QStringLiteral("printAll"))->isChecked();
        dlg->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
        auto* from = dlg->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = dlg->findChild<QSpinBox*>(QStringLiteral("to"));
        fromMax = from->maximum();
        from->setValue(2);
        to->setValue(4);
        dlg->accept();
    });
    ASSERT_TRUE(dialog.ShowPrinter());
    EXPECT_TRUE(allFirst);
    EXPECT_EQ(fromMax, 5);
    // The chosen pages are returned in the dialog's properties, and the caller has to take them
    // from there. The printer itself is back at all pages, where Qt reports 0 as the first page.
    EXPECT_EQ(dialog.FromPage, 2);
    EXPECT_EQ(dialog.ToPage, 4);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_EQ(printer.fromPage(), 0);

    // All pages again: the whole run.
    test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) {
        // FromPage and ToPage still hold 2 and 4 from the first use, which is less than the whole
        // run, so the dialog now opens on the range.
        EXPECT_TRUE(dlg->findChild<QRadioButton*>(QStringLiteral("printRange"))->isChecked());
        dlg->findChild<QRadioButton*>(QStringLiteral("printAll"))->setChecked(true);
        dlg->accept();
    });
    ASSERT_TRUE(dialog.ShowPrinter());
    // All pages come back as the full range from Min to Max, here 1 to 5, and not as zeros, so a
    // caller can loop over the pages without a special case.
    EXPECT_EQ(dialog.FromPage, 1);
    EXPECT_EQ(dialog.ToPage, 5);

    // Cancel keeps the properties as they were.
    test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) { dlg->reject(); });
    // Pages unlike those of the earlier calls, so that a cancel which restored an old range or the
    // whole run would be noticed. The handler is already waiting, but it runs only inside
    // ShowPrinter().
    dialog.FromPage = 3;
    dialog.ToPage = 3;
    EXPECT_FALSE(dialog.ShowPrinter());
    EXPECT_EQ(dialog.FromPage, 3);
    EXPECT_EQ(dialog.ToPage, 3);
}

// A label file is CP932: a font name with a character it cannot hold is refused in the dialog, as
// a comma is, and the dialog says why instead of leaving the save to fail later.
TEST(FontDialog, ANameALabelFileCannotHoldIsRefusedWithTheReason) {
    struct Case {
        QString typed;
        QString reasonHas;
    };
    // CP932 has neither "é" nor the emoji. The emoji takes two UTF-16 units, so the reason must
    // quote the pair as one character. The comma does exist in CP932 and is refused because it
    // separates the names in the file. The last name is full-width and can be stored, so no reason
    // is given.
    const Case cases[] = {
        {QStringLiteral("Café Sans"), QStringLiteral("\"é\"")},
        {QStringLiteral("Noto 😀"), QStringLiteral("\"😀\"")},
        {QStringLiteral("Arial, Bold"), QStringLiteral("\",\"")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A new dialog for each case, so the font kept after a refusal is the one set here and not
        // one accepted earlier.
        QtCommonDialog dialog;
        dialog.FontName = QStringLiteral("ＭＳ 明朝");
        dialog.FontSize = 12;
        bool okEnabled = true;
        QString reason;
        test::WhenShown<QDialog>([&](QDialog* dlg) {
            dlg->findChild<QFontComboBox*>(QStringLiteral("cmbFontName"))->setEditText(c.typed);
            QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            okEnabled = ok->isEnabled();
            // The label is looked up without demanding it: a missing label counts as no reason,
            // which only the acceptable name may have.
            const auto* why = dlg->findChild<QLabel*>(QStringLiteral("lblReason"));
            reason = why ? why->text() : QString();
            if (okEnabled)
                ok->click();
            else
                dlg->reject();
        });
        // This call has to come before the checks on okEnabled and reason, since the handler fills
        // both while the dialog is open.
        EXPECT_EQ(dialog.ShowFont(), c.reasonHas.isEmpty());
        EXPECT_EQ(okEnabled, c.reasonHas.isEmpty());
        if (c.reasonHas.isEmpty()) {
            EXPECT_EQ(reason, QString());
            EXPECT_EQ(dialog.FontName, c.typed);
        } else {
            EXPECT_TRUE(reason.contains(c.reasonHas)) << reason.toStdString();
            EXPECT_EQ(dialog.FontName, QStringLiteral("ＭＳ 明朝"));
        }
    }
}

// As on the platform's own dialogs, a name with "*" or "?" is a pattern: Enter shows the files
// that match it, and the dialog stays open.
TEST_F(FileDialogs, AWildcardNameFiltersTheListInsteadOfBeingChosen) {
    struct Case {
        bool save;
        QString typed;
        QStringList patterns;
    };
    // Several patterns may be typed at once, separated by semicolons: "住所?.dat;*.txt" becomes two
    // filters. Saving and opening must treat patterns alike.
    const Case cases[] = {
        {true, QStringLiteral("*.*"), {QStringLiteral("*.*")}},
        {false, QStringLiteral("*"), {QStringLiteral("*")}},
        {false,
         QStringLiteral("住所?.dat;*.txt"),
         {QStringLiteral("住所?.dat"), QStringLiteral("*.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (c.save)
            SetUpSave(dialog, Path(QStringLiteral("a.dat")));
        else
            SetUpOpen(dialog);
        dialog.FileName = Path(QStringLiteral("a.dat"));
        bool stayed = false;
        QStringList shown;
        test::WhenShown<QFileDialog>([&](QFileDialog* dlg) {
            NameEdit(dlg)->setText(c.typed);
            // Presses Enter in the field, as a user would, instead of calling accept(). The
            // dialog's state is read before reject(), because afterwards it is hidden in any case.
            QTest::keyClick(NameEdit(dlg), Qt::Key_Return);
            stayed = dlg->isVisible();
            // The model's filters decide which files are listed, so they show that the pattern
            // took effect and not merely that the dialog stayed open.
            if (auto* model = dlg->findChild<QFileSystemModel*>()) shown = model->nameFilters();
            dlg->reject();
        });
        EXPECT_FALSE(c.save ? dialog.ShowSave() : dialog.ShowOpen());
        EXPECT_TRUE(stayed);
        EXPECT_EQ(shown, c.patterns);
        EXPECT_EQ(dialog.FileName, Path(QStringLiteral("a.dat")));
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList());  // nothing named "*.*"
    }
}

// A filter entry of several patterns, described with them as Windows programs write it, lists
// the files of every pattern.
TEST_F(FileDialogs, AFilterOfSeveralPatternsListsTheFilesOfEach) {
    dialog.DialogTitle = QStringLiteral("住所録を開く");
    dialog.Flags = 2099204;
    dialog.DefaultExt = QStringLiteral(".csv");
    dialog.Filter =
        QStringLiteral("住所録 (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt|すべてのファイル (*.*)|*.*");
    dialog.FileName = Path(QStringLiteral("a.csv"));
    QStringList shown;
    test::WhenShown<QFileDialog>([&](QFileDialog* dlg) {
        // Reads the patterns the file list works with, not the text of the filter. They must
        // arrive as three separate patterns; "*.csv;*.tsv;*.txt" taken as one would match none of
        // these files. The first entry of the filter is the one in force when the dialog opens.
        if (auto* model = dlg->findChild<QFileSystemModel*>()) shown = model->nameFilters();
        dlg->reject();
    });
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("*.csv"), QStringLiteral("*.tsv"),
                                  QStringLiteral("*.txt")}));
}

// A name typed without an extension opens that file when it exists; otherwise the label file
// of that name.
TEST_F(FileDialogs, OpeningANameWithoutExtensionPrefersTheFileAsTyped) {
    Touch(Path(QStringLiteral("README")));
    Touch(Path(QStringLiteral("list.dat")));
    struct Case {
        QString typed;
        QString opened;
    };
    // "README" exists as typed and is opened without an extension. There is no file "list", so the
    // name becomes "list.dat". "missing" exists in neither form and still gets the extension, so
    // the caller is handed the label file's name.
    const Case cases[] = {
        {QStringLiteral("README"), QStringLiteral("README")},
        {QStringLiteral("list"), QStringLiteral("list.dat")},
        {QStringLiteral("missing"), QStringLiteral("missing.dat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SetUpOpen(dialog);
        // The dialog is shared by the cases and keeps its last choice, so the starting name is set
        // again for each one.
        dialog.FileName = Path(QStringLiteral("x.dat"));
        test::WhenShown<QFileDialog>([&](QFileDialog* dlg) { TypeAndAccept(dlg, c.typed); });
        ASSERT_TRUE(dialog.ShowOpen());
        EXPECT_EQ(dialog.FileName, QFileInfo(Path(c.opened)).absoluteFilePath());
        EXPECT_EQ(dialog.FileTitle, c.opened);
    }
}

// A file and copies chosen in the print dialog hold for the runs of its window only: while the
// dialog object lives (its next print dialog starts from them), then the printer goes back to
// the output and copies it had, the file the printer set-up chose included.
TEST(PrinterDialog, AFileChosenForARunIsForgottenWhenItsWindowGoes) {
    QTemporaryDir tmp;
    const QString standing = tmp.filePath(QStringLiteral("set-up.pdf"));
    const QString run = tmp.filePath(QStringLiteral("mailing.pdf"));
    QPrinter printer;
    // The rest relies on a printer that writes to a file by default. With a print system the
    // format is native, and the dialog would start on a queue instead of the file name.
    if (printer.outputFormat() == QPrinter::NativeFormat) GTEST_SKIP() << "a print system runs";
    {
        // The braces end the life of the dialog object, which is the moment under test. The
        // printer is declared outside them because it has to outlive both dialogs.
        QtCommonDialog setUp(&printer);
        setUp.Flags = cdlPDPrintSetup;
        test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) {
            dlg->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(standing);
            dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        ASSERT_TRUE(setUp.ShowPrinter());
    }
    EXPECT_EQ(printer.outputFileName(), standing);  // the set-up's choice stays

    {
        QtCommonDialog list(&printer);
        list.Flags = 0;
        list.Min = 1;
        list.Max = 4;
        test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) {
            dlg->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(run);
            dlg->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(3);
            dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        ASSERT_TRUE(list.ShowPrinter());
        EXPECT_EQ(printer.outputFileName(), run);
        EXPECT_EQ(printer.copyCount(), 3);

        QString shown;
        // Nothing is typed this time: the second dialog must already offer the file of the first,
        // as the object is still alive.
        test::WhenShown<QPrintDialog>([&](QPrintDialog* dlg) {
            shown = dlg->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        ASSERT_TRUE(list.ShowPrinter());
        EXPECT_EQ(shown, run);
    }
    // The second object is gone, so its file and its three copies are undone. The printer returns
    // to what it had when that object took it over, the set-up's file, and not to the state of a
    // new printer.
    EXPECT_EQ(printer.outputFileName(), standing);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.copyCount(), 1);
}
