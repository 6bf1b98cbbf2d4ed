#include "ui/services/qtcommondialog.h"

#include "document/app.h"
#include "document/textforms.h"
#include "document/windowsrgb.h"
#include "platform/cp932.h"
#include "render/barfont.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace yorimaru {

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// A box over the file dialog. Its text names a file, which may hold markup: shown as plain text.
QMessageBox::StandardButton AskPlain(
    QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, title, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

// Opens the dialog at the preset name: its folder (or the nearest folder above it that still
// exists) and its file name. Without a name, the folder of the last chosen file.
void PresetName(QFileDialog& dlg, const QString& name, const QString& lastFolder) {
    if (name.isEmpty()) {
        if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()) dlg.setDirectory(lastFolder);
        return;
    }
    QFileInfo info(name);
    if (info.isRelative() && !lastFolder.isEmpty()) info = QFileInfo(QDir(lastFolder), name);
    QString folder = info.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) break;
        folder = up;
    }
    dlg.setDirectory(folder);
    dlg.selectFile(info.fileName());
}

// The open and save dialogs. As on the platform's own dialogs, a name with "*" or "?" is a
// pattern, not a file: accepting it shows the files that match it ("*.txt;*.dat", optionally after
// a folder) and the dialog stays open.
class FileChooser final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // What the user typed in the file name box.
    QString Typed() const {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        return edit ? edit->text().trimmed() : QString();
    }

    void accept() override {
        const QString typed = Typed();
        if (!typed.contains(u'*') && !typed.contains(u'?')) {
            QFileDialog::accept();
            return;
        }
        const QString unified = QDir::fromNativeSeparators(typed);
        const qsizetype slash = unified.lastIndexOf(u'/');
        if (slash >= 0) {
            const QString folder = unified.left(slash + 1);
            const QFileInfo where(QDir::isAbsolutePath(folder) ? folder
                                                               : directory().filePath(folder));
            if (where.isDir()) setDirectory(where.absoluteFilePath());
        }
        const QStringList patterns = unified.mid(slash + 1).split(u';', Qt::SkipEmptyParts);
        if (auto* model = findChild<QFileSystemModel*>(); model && !patterns.isEmpty())
            model->setNameFilters(patterns);
    }
};

// What the printer set-up may change in a printer, kept so that Cancel can put it back: Qt's
// dialog writes some choices into the printer while it is still open (picking another printer
// in its list sets the printer's name at once).
struct PrinterState {
    QPrinter::OutputFormat format;
    QString name, file;
    QPageLayout layout;
    int copies;
    bool collate;
    QPrinter::DuplexMode duplex;
    QPrinter::ColorMode colour;
    QPrinter::PageOrder order;
};

PrinterState Capture(const QPrinter& p) {
    return {p.outputFormat(),  p.printerName(), p.outputFileName(), p.pageLayout(), p.copyCount(),
            p.collateCopies(), p.duplex(),      p.colorMode(),      p.pageOrder()};
}

// Points the printer at a print queue or a file again.
void RestoreOutput(QPrinter& p, QPrinter::OutputFormat format, const QString& name,
                   const QString& file) {
    if (p.outputFileName() != file) p.setOutputFileName(file);
    if (p.outputFormat() != format) p.setOutputFormat(format);
    if (format == QPrinter::NativeFormat && p.printerName() != name) p.setPrinterName(name);
}

void Restore(QPrinter& p, const PrinterState& s) {
    RestoreOutput(p, s.format, s.name, s.file);
    if (!p.pageLayout().isEquivalentTo(s.layout)) p.setPageLayout(s.layout);
    if (p.copyCount() != s.copies) p.setCopyCount(s.copies);
    if (p.collateCopies() != s.collate) p.setCollateCopies(s.collate);
    if (p.duplex() != s.duplex) p.setDuplex(s.duplex);
    if (p.colorMode() != s.colour) p.setColorMode(s.colour);
    if (p.pageOrder() != s.order) p.setPageOrder(s.order);
}

// The font dialog: a font name (typed or picked; a name that is not installed, such as a Windows
// font, stays as it is), one of the four styles, and a size in points with up to two decimals.
class FontChooser final : public QDialog {
public:
    explicit FontChooser(QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("FontChooser"));
        cmbFontName = new QFontComboBox(this);
        cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
        cmbFontName->setInsertPolicy(QComboBox::NoInsert);
        lstFontStyle = new QListWidget(this);
        lstFontStyle->setObjectName(QStringLiteral("lstFontStyle"));
        for (const char16_t* s : {u"標準", u"斜体", u"太字", u"太字 斜体"})
            lstFontStyle->addItem(QString::fromUtf16(s));
        lstFontStyle->setCurrentRow(0);
        cmbFontSize = new QComboBox(this);
        cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
        cmbFontSize->setEditable(true);
        cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
        for (const char* s : {"8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "22",
                              "24", "26", "28", "36", "48", "72"})
            cmbFontSize->addItem(QLatin1String(s));
        cmbFontSize->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral(R"(\d{0,4}(\.\d{0,2})?)")), this));
        lblSample = new QLabel(this);
        lblSample->setObjectName(QStringLiteral("lblSample"));
        lblSample->setAlignment(Qt::AlignCenter);
        lblSample->setMinimumSize(320, 90);
        lblSample->setText(QStringLiteral("AaBbYyZz あぁアァ亜宇"));
        lblReason = new QLabel(this);
        lblReason->setObjectName(QStringLiteral("lblReason"));
        lblReason->setWordWrap(true);
        QPalette warn = lblReason->palette();
        warn.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
        lblReason->setPalette(warn);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* grid = new QGridLayout;
        const auto label = [this](const char16_t* text, QWidget* buddy) {
            auto* l = new QLabel(QString::fromUtf16(text), this);
            l->setBuddy(buddy);
            return l;
        };
        grid->addWidget(label(u"フォント名(&F):", cmbFontName), 0, 0);
        grid->addWidget(label(u"スタイル(&Y):", lstFontStyle), 0, 1);
        grid->addWidget(label(u"サイズ(&S):", cmbFontSize), 0, 2);
        grid->addWidget(cmbFontName, 1, 0, Qt::AlignTop);
        grid->addWidget(lstFontStyle, 1, 1);
        grid->addWidget(cmbFontSize, 1, 2, Qt::AlignTop);
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(1, 2);
        cmbFontSize->setMinimumWidth(
            cmbFontSize->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 40);
        auto* sample = new QGroupBox(QStringLiteral("サンプル"), this);
        auto* sampleLayout = new QVBoxLayout(sample);
        sampleLayout->addWidget(lblSample);
        auto* top = new QVBoxLayout(this);
        top->addLayout(grid);
        top->addWidget(sample);
        top->addWidget(lblReason);
        top->addWidget(buttons);
        lstFontStyle->setMaximumHeight(lstFontStyle->sizeHintForRow(0) * 5);

        connect(cmbFontName, &QComboBox::editTextChanged, this, &FontChooser::Update);
        connect(cmbFontSize, &QComboBox::editTextChanged, this, &FontChooser::Update);
        connect(lstFontStyle, &QListWidget::currentRowChanged, this, &FontChooser::Update);
    }

    void SetFont(const QString& name, float size, bool bold, bool italic) {
        cmbFontName->setCurrentFont(QFont(name));  // fills the list anew
        // The program's own font of barcode bars is no font for text.
        if (const int bars = cmbFontName->findText(BarFontFamily()); bars >= 0)
            cmbFontName->removeItem(bars);
        cmbFontName->setEditText(name);
        lstFontStyle->setCurrentRow((bold ? 2 : 0) + (italic ? 1 : 0));
        cmbFontSize->setEditText(size > 0 ? FormatReal(size, true) : QString());
        Update();
    }
    QString Name() const { return cmbFontName->currentText().trimmed(); }
    bool Bold() const { return lstFontStyle->currentRow() >= 2; }
    bool Italic() const { return lstFontStyle->currentRow() % 2 == 1; }
    // The size typed or picked, or 0 when it is no size (empty, 0, above 1638).
    float Size() const {
        bool ok = false;
        const float v = cmbFontSize->currentText().toFloat(&ok);
        return ok && v >= 1 && v <= kLargestFontSize ? v : 0;
    }

private:
    // Why OK is off, or an empty text when the choice is a font.
    QString Refusal() const {
        // A label file lists an item's font names on one line, separated by commas, in CP932.
        const QString name = Name();
        if (name.isEmpty()) return QStringLiteral("フォント名を入力してください。");
        if (name.contains(u','))
            return QStringLiteral("フォント名に\",\"の記号を使うことはできません。");
        if (name.contains(u'\n') || name.contains(u'\r'))
            return QStringLiteral("フォント名に改行を使うことはできません。");
        if (const QString c = FirstNonCp932Char(name); !c.isEmpty())
            return QStringLiteral("フォント名の\"%1\"の文字はラベルファイルに保存できません。")
                .arg(c);
        if (Size() <= 0)
            return QStringLiteral("サイズは 1 から %1 までの数で指定してください。")
                .arg(FormatReal(kLargestFontSize, true));
        return {};
    }

    void Update() {
        const QString refusal = Refusal();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(refusal.isEmpty());
        lblReason->setText(refusal);
        QFont f(Name());
        f.setPointSizeF(std::clamp(Size() > 0 ? double(Size()) : 10.0, 6.0, 36.0));
        f.setBold(Bold());
        f.setItalic(Italic());
        lblSample->setFont(f);
    }

    QFontComboBox* cmbFontName;
    QListWidget* lstFontStyle;
    QComboBox* cmbFontSize;
    QLabel* lblSample;
    QLabel* lblReason;  // why OK is off
    QDialogButtonBox* buttons;
};

}  // namespace

QStringList QtNameFilters(const QString& windowsFilter) {
    static const QRegularExpression lastParentheses(QStringLiteral(R"(\(([^()]*)\)\s*$)"));
    static const QRegularExpression patternGap(QStringLiteral(R"([\s;]+)"));
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QStringList patterns = parts[i + 1].split(patternGap, Qt::SkipEmptyParts);
        if (patterns.isEmpty()) continue;
        // Qt takes the patterns from the last parentheses of an entry, split at blanks only; a
        // description that already ends with exactly these patterns ("(*.csv;*.tsv)") keeps its
        // words with the patterns written Qt's way.
        const auto m = lastParentheses.match(description);
        if (m.hasMatch() && m.captured(1).split(patternGap, Qt::SkipEmptyParts) == patterns)
            filters << description.left(m.capturedStart()) + u'(' + patterns.join(u' ') + u')';
        else if (description.isEmpty())
            filters << patterns.join(u' ');
        else
            filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QString WithDefaultExtension(const QString& path, const QString& ext) {
    const QString e = ext.startsWith(u'.') ? ext.mid(1) : ext;
    const QString name = QFileInfo(path).fileName();
    if (e.isEmpty() || name.isEmpty() || name.contains(u'.')) return path;
    return path + u'.' + e;
}

QtCommonDialog::QtCommonDialog(QPrinter* printer) : printer_(printer) {}

QtCommonDialog::~QtCommonDialog() { EndRunChoices(); }

void QtCommonDialog::EndRunChoices() {
    if (!standing_ || !printer_) return;
    const StandingOutput before = *standing_;
    standing_.reset();
    // The runs went into a file: the next print without a dialog goes where prints went before.
    if (!printer_->outputFileName().isEmpty())
        RestoreOutput(*printer_, QPrinter::OutputFormat(before.format), before.printerName,
                      before.fileName);
    if (printer_->copyCount() != before.copies) printer_->setCopyCount(before.copies);
}

bool QtCommonDialog::ShowOpen() { return ShowFile(false); }

bool QtCommonDialog::ShowSave() { return ShowFile(true); }

bool QtCommonDialog::ShowFile(bool save) {
    const QString title = DialogTitle.isEmpty() ? kAppName : DialogTitle;
    QString preset = FileName;
    for (;;) {
        FileChooser dlg(Owner(), DialogTitle);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        const bool several = !save && (Flags & cdlOFNAllowMultiselect);
        dlg.setFileMode(several                                  ? QFileDialog::ExistingFiles
                        : !save && (Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile
                                                                 : QFileDialog::AnyFile);
        if (save && !(Flags & cdlOFNOverwritePrompt))
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = QtNameFilters(Filter);
        if (!filters.isEmpty()) dlg.setNameFilters(filters);
        dlg.setDefaultSuffix(DefaultExt.startsWith(u'.') ? DefaultExt.mid(1) : DefaultExt);
        PresetName(dlg, preset, lastFolder_);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;

        // Qt's own dialog has added the extension and asked about overwriting already; a native
        // one may not have.
        QString chosen = dlg.selectedFiles().constFirst();
        // Qt's dialog adds the extension to a name typed without one; an existing file of the
        // name as typed is the one to open.
        if (!save && !QFileInfo::exists(chosen) && !dlg.defaultSuffix().isEmpty() &&
            chosen.endsWith(u'.' + dlg.defaultSuffix()) &&
            !dlg.Typed().endsWith(u'.' + dlg.defaultSuffix())) {
            const QString asTyped = chosen.chopped(dlg.defaultSuffix().size() + 1);
            if (QFileInfo(asTyped).isFile()) chosen = asTyped;
        }
        const QString path = save ? WithDefaultExtension(chosen, DefaultExt) : chosen;
        const QFileInfo info(path);
        preset = path;
        if ((Flags & cdlOFNPathMustExist) && !info.absoluteDir().exists()) {
            AskPlain(
                Owner(), QMessageBox::Warning, title,
                QStringLiteral("フォルダ %1 が見つかりません。\nフォルダ名を確認してください。")
                    .arg(QDir::toNativeSeparators(info.absolutePath())));
            continue;
        }
        if (!save && (Flags & cdlOFNFileMustExist) && !info.exists()) {
            AskPlain(
                Owner(), QMessageBox::Warning, title,
                QStringLiteral("ファイル %1 が見つかりません。\nファイル名を確認してください。")
                    .arg(QDir::toNativeSeparators(path)));
            continue;
        }
        if (save && path != chosen && info.exists() && (Flags & cdlOFNOverwritePrompt) &&
            AskPlain(Owner(), QMessageBox::Question, title,
                     QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(info.fileName()),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            continue;
        FileName = path;
        FileTitle = info.fileName();
        FileNames = several ? dlg.selectedFiles() : QStringList{path};
        lastFolder_ = info.absolutePath();
        return true;
    }
}

bool QtCommonDialog::ShowPrinter() {
    if (!printer_) return false;
    const PrinterState before = Capture(*printer_);
    QPrintDialog dlg(printer_, Owner());
    dlg.setWindowTitle(DialogTitle);
    const bool setup = (Flags & cdlPDPrintSetup) != 0;
    if (setup) {
        // A set-up, not a print run: no page range, no copies to collate, and OK in place of
        // "Print".
        dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        if (auto* box = dlg.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
    } else {
        // A print run of pages Min .. Max, of which the user may choose a range.
        const int low = std::max(1, Min), high = std::max(low, Max);
        dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                       QAbstractPrintDialog::PrintPageRange);
        dlg.setMinMax(low, high);
        const int from = std::clamp(FromPage, low, high), to = std::clamp(ToPage, from, high);
        if (from == low && to == high) {
            dlg.setPrintRange(QAbstractPrintDialog::AllPages);
            printer_->setFromTo(low, high);
        } else {
            dlg.setPrintRange(QAbstractPrintDialog::PageRange);
            printer_->setFromTo(from, to);
        }
    }
    const bool accepted = dlg.exec() == QDialog::Accepted;
    if (accepted) {
        PrinterName = printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName()
                                                                         : QString();
        // A set-up makes the standing choice; a print dialog chooses for this window's runs.
        if (setup)
            standing_.reset();
        else if (!standing_)
            standing_ = StandingOutput{int(before.format), before.name, before.file, before.copies};
    }
    if (accepted && !setup) {
        const int low = std::max(1, Min), high = std::max(low, Max);
        if (printer_->printRange() == QPrinter::PageRange && printer_->fromPage() > 0) {
            FromPage = std::clamp(printer_->fromPage(), low, high);
            ToPage = std::clamp(printer_->toPage() > 0 ? printer_->toPage() : high, FromPage, high);
        } else {
            FromPage = low;
            ToPage = high;
        }
    }
    // The range belongs to this run only; the printer keeps none for the next.
    if (!setup) {
        printer_->setPrintRange(QPrinter::AllPages);
        printer_->setFromTo(0, 0);
    }
    if (accepted) return true;
    Restore(*printer_, before);
    return false;
}

bool QtCommonDialog::ShowFont() {
    FontChooser dlg(Owner());
    dlg.setWindowTitle(DialogTitle);
    dlg.SetFont(FontName, FontSize, FontBold, FontItalic);
    if (dlg.exec() != QDialog::Accepted) return false;
    FontName = dlg.Name();
    FontSize = dlg.Size();
    FontBold = dlg.Bold();
    FontItalic = dlg.Italic();
    return true;
}

bool QtCommonDialog::ShowColor() {
    QColorDialog dlg(Owner());
    dlg.setWindowTitle(DialogTitle);
    dlg.setCurrentColor((Flags & cdlCCRGBInit) ? ColorFromRgb(Color) : QColor(Qt::black));
    if (dlg.exec() != QDialog::Accepted) return false;
    Color = RgbFromColor(dlg.selectedColor());
    return true;
}

}  // namespace yorimaru
