/*
 * Edits a private list of sheet styles and hands it over only when OK is accepted; a second dialog
 * picks a template to start from. Selecting a row goes through Select and ShowValues into the
 * controls, and a change in a control comes back through ReadValues into styles_[current_]. Both
 * ways end in Check, which sets the reason, the OK button and the picture. The flag showing_ keeps
 * the two directions apart while code fills the controls. The rows of lstStyle must stay in step
 * with styles_, since current_ indexes both.
 */
#include "ui/settings/sheetstyledialog.h"

#include "document/app.h"
#include "platform/commondialog.h"
#include "platform/modalrunner.h"
#include "render/sheetgeometry.h"
#include "settings/userstyles.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <optional>

namespace yorimaru {

namespace {

constexpr double kWidth = 10500, kHeight = 6300;  // twips, the dialog's frame

struct Paper {
    const char16_t* caption;
    double widthMm, heightMm;
};
// The papers offered by name; the last entry takes the typed width and height.
constexpr Paper kPapers[] = {{u"Ａ４ (210×297)", 210, 297},
                             {u"Ｂ５ (182×257)", 182, 257},
                             {u"Ａ５ (148×210)", 148, 210},
                             {u"はがき (100×148)", 100, 148},
                             {u"その他 (幅×高さ)", 0, 0}};
// Also the number of papers with a fixed size: loops and range checks stop here, before the 0 x 0
// entry. It must move with the table.
constexpr int kOtherPaper = 4;

// The picture of the sheet: the paper and the outline of every label, scaled to fit.
class SheetPicture final : public QWidget {
public:
    explicit SheetPicture(QWidget* parent) : QWidget(parent) {}
    void Show(const std::optional<SheetStyle>& style) {
        style_ = style;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const SheetStyle* s = style_ ? &*style_ : nullptr;
        // With no style or no paper size only the background is drawn; this also keeps the
        // divisions below from dividing by zero.
        if (!s || s->paperWidth <= 0 || s->paperHeight <= 0) return;
        // The smaller ratio fits both directions and leaves 4 pixels free at each side of the
        // tighter one. In a widget of 208 x 308 pixels, paper of 10000 x 20000 twips gives
        // min(0.02, 0.015) = 0.015, so it is drawn 150 x 300 with its corner at (29, 4).
        const double z =
            std::min((width() - 8.0) / s->paperWidth, (height() - 8.0) / s->paperHeight);
        const QPointF at((width() - s->paperWidth * z) / 2, (height() - s->paperHeight * z) / 2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at, QSizeF(s->paperWidth * z, s->paperHeight * z)));
        p.setBrush(Qt::NoBrush);
        // The columns and rows being typed can multiply to more than kLabelMax, so the drawing
        // stops there.
        for (int k = 0; k < std::min(s->labelCount, kLabelMax); ++k) {
            const LabelRect r = LabelRectOf(*s, k);
            const QRectF box(at + QPointF(r.left * z, r.top * z),
                             QSizeF((r.right - r.left) * z, (r.bottom - r.top) * z));
            p.drawRoundedRect(box, s->cornerRadius * z, s->cornerRadius * z);
        }
    }

private:
    // A copy of the style, so a repaint does not depend on the dialog's list, which may have grown
    // or shrunk since.
    std::optional<SheetStyle> style_;
};

}  // namespace

double TwipsToMm(int twips) { return std::round(twips / kTwipsPerMm * 10) / 10; }
int MmToTwips(double mm) { return int(std::lround(mm * kTwipsPerMm)); }

// styles_ starts as a copy of the user's styles, so cancelling needs no undoing. While the
// controls are built current_ is still -1, which makes ReadValues return at once; the first row is
// selected only when the controls exist.
SheetStyleDialog::SheetStyleDialog(QWidget* owner, const Services& services)
    : QDialog(owner), services_(services), styles_(UserStyles()) {
    setObjectName(QStringLiteral("frmSheetStyle"));
    setWindowTitle(QStringLiteral("用紙の登録"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    lstStyle = new QListWidget(this);
    lstStyle->setObjectName(QStringLiteral("lstStyle"));
    lstStyle->setGeometry(TwipsToPx(120, 120, 2700, 4500));
    cmdAdd = MakeButton(this, QStringLiteral("追加"), "cmdAdd", TwipsToPx(120, 4740, 840, 405));
    cmdCopy = MakeButton(this, QStringLiteral("複写"), "cmdCopy", TwipsToPx(1050, 4740, 840, 405));
    cmdDelete =
        MakeButton(this, QStringLiteral("削除"), "cmdDelete", TwipsToPx(1980, 4740, 840, 405));

    cmdCatalogue = MakeButton(this, QStringLiteral("ｶﾀﾛｸﾞから..."), "cmdCatalogue",
                              TwipsToPx(120, 5250, 2700, 405));
    connect(cmdCatalogue, &QPushButton::clicked, this, [this] {
        std::vector<CatalogueEntry> entries;
        for (const QString& folder : SystemCatalogueFolders()) {
            std::vector<CatalogueEntry> some = ReadCatalogueFolder(folder);
            entries.insert(entries.end(), some.begin(), some.end());
        }
        CatalogueDialog catalogue(this, services_, std::move(entries));
        if (services_.modals->Run(catalogue) != QDialog::Accepted) return;
        if (const std::optional<SheetStyle> s = catalogue.Chosen()) {
            SheetStyle named = *s;
            // The template gets a free name first, since its own may already stand in the list or
            // the table. With no row selected it becomes a new style, otherwise it replaces the
            // values of the selected one.
            named.name = FreeName(s->name);
            if (current_ < 0)
                AddStyle(named);
            else
                Fill(named);
        }
    });

    // The values: a caption on the left of each control, two columns of them.
    int rowTop = 120;
    auto caption = [this](const QString& text, double left, double top, double width) {
        auto* l = new QLabel(text, this);
        l->setGeometry(TwipsToPx(left, top + 45, width, 270));
        return l;
    };
    auto mm = [this](const char* name, double left, double top, double max) {
        auto* b = new QDoubleSpinBox(this);
        b->setObjectName(QString::fromLatin1(name));
        // One decimal matches the rounding of TwipsToMm, so Twips() can compare the two values for
        // equality.
        b->setDecimals(1);
        b->setRange(0, max);
        b->setSuffix(QStringLiteral(" mm"));
        b->setGeometry(TwipsToPx(left, top, 1200, 330));
        connect(b, &QDoubleSpinBox::valueChanged, this, [this] { ReadValues(); });
        return b;
    };
    caption(QStringLiteral("名前"), 3000, rowTop, 1100);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(TwipsToPx(4100, rowTop, 3500, 330));
    txtName->setMaxLength(80);
    connect(txtName, &QLineEdit::textChanged, this, [this] { ReadValues(); });
    rowTop += 450;
    caption(QStringLiteral("用紙"), 3000, rowTop, 1100);
    cmbPaper = new QComboBox(this);
    cmbPaper->setObjectName(QStringLiteral("cmbPaper"));
    for (const Paper& p : kPapers) cmbPaper->addItem(QString::fromUtf16(p.caption));
    cmbPaper->setGeometry(TwipsToPx(4100, rowTop, 2300, 330));
    // activated comes only from the user's choice, so the setCurrentIndex calls in ShowValues and
    // ReadValues do not lead into PaperChosen.
    connect(cmbPaper, &QComboBox::activated, this, [this](int i) { PaperChosen(i); });
    rowTop += 450;
    caption(QStringLiteral("用紙の幅・高さ"), 3000, rowTop, 1100);
    txtPaperWidth = mm("txtPaperWidth", 4100, rowTop, 1000);
    txtPaperHeight = mm("txtPaperHeight", 5400, rowTop, 1000);
    rowTop += 450;
    caption(QStringLiteral("ラベルの幅・高さ"), 3000, rowTop, 1100);
    txtLabelWidth = mm("txtLabelWidth", 4100, rowTop, 1000);
    txtLabelHeight = mm("txtLabelHeight", 5400, rowTop, 1000);
    rowTop += 450;
    caption(QStringLiteral("列数・行数"), 3000, rowTop, 1100);
    auto count = [this](const char* name, double left, double top) {
        auto* b = new QSpinBox(this);
        b->setObjectName(QString::fromLatin1(name));
        // At least one column and one row, so the label count worked out from them is never 0. The
        // maximum holds for each box by itself, not for their product.
        b->setRange(1, kLabelMax);
        b->setGeometry(TwipsToPx(left, top, 1200, 330));
        connect(b, &QSpinBox::valueChanged, this, [this] { ReadValues(); });
        return b;
    };
    txtColumns = count("txtColumns", 4100, rowTop);
    txtRows = count("txtRows", 5400, rowTop);
    rowTop += 450;
    caption(QStringLiteral("上端・左端から"), 3000, rowTop, 1100);
    txtTop = mm("txtTop", 4100, rowTop, 1000);
    txtLeft = mm("txtLeft", 5400, rowTop, 1000);
    rowTop += 450;
    caption(QStringLiteral("横・縦の間隔"), 3000, rowTop, 1100);
    txtPitchX = mm("txtPitchX", 4100, rowTop, 1000);
    txtPitchY = mm("txtPitchY", 5400, rowTop, 1000);
    rowTop += 450;
    caption(QStringLiteral("角の半径"), 3000, rowTop, 1100);
    txtRadius = mm("txtRadius", 4100, rowTop, 100);
    chkPreCut = new QCheckBox(QStringLiteral("型抜き済み"), this);
    chkPreCut->setObjectName(QStringLiteral("chkPreCut"));
    chkPreCut->setGeometry(TwipsToPx(5400, rowTop, 1500, 330));
    connect(chkPreCut, &QCheckBox::toggled, this, [this] { ReadValues(); });

    picSheet = new SheetPicture(this);
    picSheet->setObjectName(QStringLiteral("picSheet"));
    picSheet->setGeometry(TwipsToPx(7750, 120, 2630, 3700));

    lblReason = new QLabel(this);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setWordWrap(true);
    lblReason->setGeometry(TwipsToPx(3000, 4230, 7380, 450));
    QPalette warn = lblReason->palette();
    warn.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    lblReason->setPalette(warn);

    cmdOK = MakeButton(this, QStringLiteral("OK"), "cmdOK", TwipsToPx(7650, 5700, 1260, 405));
    cmdCancel =
        MakeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel", TwipsToPx(9120, 5700, 1260, 405));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstStyle, &QListWidget::currentRowChanged, this, [this](int r) { Select(r); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        // A new style starts as the generic A4 sheet.
        SheetStyle s = SheetStyles().front();
        s.name = FreeName(QStringLiteral("新しい用紙"));
        AddStyle(s);
    });
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        if (current_ < 0) return;
        SheetStyle s = styles_[size_t(current_)];
        // Copying "A" gives "A のコピー", and copying "A" again gives "A のコピー 2".
        s.name = FreeName(s.name + QStringLiteral(" のコピー"));
        AddStyle(s);
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        if (current_ < 0) return;
        // The style leaves styles_ before its item leaves the list widget. Taking the item can
        // move the current row and call Select in the middle of the removal, and Select then
        // limits the row to the shortened styles_.
        styles_.erase(styles_.begin() + current_);
        // The row that moves up into the gap is selected next, or the new last one: deleting row 2
        // of three gives min(2, 1) = 1, and deleting the only row gives -1.
        const int row = std::min(current_, int(styles_.size()) - 1);
        // Until a row is selected again no style is current, so ReadValues cannot write the
        // deleted style's values into its neighbour.
        current_ = -1;
        // takeItem gives up ownership of the item, so it is deleted here.
        delete lstStyle->takeItem(row < 0 ? 0 : lstStyle->currentRow());
        Select(row);
    });

    for (const SheetStyle& s : styles_) lstStyle->addItem(s.name);
    // Must follow the creation of the controls, because the size is checked against the area they
    // cover.
    SetFixedFrameSize(this, kWidth, kHeight);
    Select(styles_.empty() ? -1 : 0);
}

// Tries the base name, then adds 2, 3 and so on until neither the working list nor the table has
// it. A row deleted here but still in the table keeps its name taken.
QString SheetStyleDialog::FreeName(const QString& base) const {
    auto taken = [this](const QString& n) {
        for (const SheetStyle& s : styles_)
            if (s.name == n) return true;
        return FindSheetStyle(n) != nullptr;
    };
    if (!taken(base)) return base;
    for (int i = 2;; ++i) {
        const QString n = base + QStringLiteral(" %1").arg(i);
        if (!taken(n)) return n;
    }
}

void SheetStyleDialog::AddStyle(const SheetStyle& style) {
    // styles_ grows before the list widget's current row moves, because that move signals Select,
    // which would otherwise cut the new row back to the old last one.
    styles_.push_back(style);
    lstStyle->addItem(style.name);
    lstStyle->setCurrentRow(int(styles_.size()) - 1);
    Select(int(styles_.size()) - 1);
}

void SheetStyleDialog::Select(int row) {
    // Also turns row 0 of an empty list into -1, the value for no style.
    if (row >= int(styles_.size())) row = int(styles_.size()) - 1;
    current_ = row;
    // Moving the widget's row signals Select again with the same row; by then the rows agree, so
    // the nested call goes no deeper. current_ is set beforehand so that both calls work on the
    // new style.
    if (lstStyle->currentRow() != row) lstStyle->setCurrentRow(row);
    ShowValues();
    Check();
}

void SheetStyleDialog::ShowValues() {
    // The setters below fire the signals that call ReadValues. Without the flag, the first of them
    // would write the previous style's values, still in the other controls, into this one.
    showing_ = true;
    // With no style the controls are disabled and keep their last contents.
    const bool any = current_ >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtName, cmbPaper, txtPaperWidth, txtPaperHeight, txtLabelWidth, txtLabelHeight,
             txtColumns, txtRows, txtTop, txtLeft, txtPitchX, txtPitchY, txtRadius, chkPreCut,
             cmdCopy, cmdDelete})
        w->setEnabled(any);
    if (any) {
        const SheetStyle& s = styles_[size_t(current_)];
        txtName->setText(s.name);
        txtPaperWidth->setValue(TwipsToMm(s.paperWidth));
        txtPaperHeight->setValue(TwipsToMm(s.paperHeight));
        // A named paper is recognised by both of its sizes in twips: 10319 x 14572 is 182 x 257 mm
        // and selects Ｂ５. Without a match, as for the same paper turned sideways, その他 remains.
        int paper = kOtherPaper;
        for (int i = 0; i < kOtherPaper; ++i) {
            if (MmToTwips(kPapers[i].widthMm) == s.paperWidth &&
                MmToTwips(kPapers[i].heightMm) == s.paperHeight)
                paper = i;
        }
        // The built-in A4 is 11907 x 16840 twips, a twip off 210 x 297 mm at 56.7 a millimetre.
        if (s.paperWidth == 11907 && s.paperHeight == 16840) paper = 0;
        cmbPaper->setCurrentIndex(paper);
        txtLabelWidth->setValue(TwipsToMm(s.labelWidth));
        txtLabelHeight->setValue(TwipsToMm(s.labelHeight));
        txtColumns->setValue(s.columns);
        txtRows->setValue(s.rows);
        txtTop->setValue(TwipsToMm(s.originY));
        txtLeft->setValue(TwipsToMm(s.originX));
        txtPitchX->setValue(TwipsToMm(s.columnPitch));
        txtPitchY->setValue(TwipsToMm(s.rowPitch));
        txtRadius->setValue(TwipsToMm(s.cornerRadius));
        chkPreCut->setChecked(s.preCut);
    }
    showing_ = false;
}

void SheetStyleDialog::PaperChosen(int index) {
    // その他 has no size of its own, so choosing it leaves the typed width and height as they are.
    if (index < 0 || index >= kOtherPaper) return;
    // Both sizes are set before one reading. If the width alone were read, the height would not
    // yet fit the chosen paper and ReadValues would switch the box to その他.
    showing_ = true;
    txtPaperWidth->setValue(kPapers[index].widthMm);
    txtPaperHeight->setValue(kPapers[index].heightMm);
    showing_ = false;
    ReadValues();
}

// The value shown of a length: the stored twips kept while the shown millimetres stand for them,
// so that a built-in sheet's 11907 twips survive being shown as 210.0 mm.
namespace {
int Twips(const QDoubleSpinBox* box, int kept) {
    // A kept 100 twips shows as 1.8 mm and stays 100 while the box says 1.8; typing 2.0 gives 113.
    return TwipsToMm(kept) == box->value() ? kept : MmToTwips(box->value());
}
}  // namespace

// Writes the controls into the current style at each change, so styles_ is up to date whenever
// Check or Accept looks at it.
void SheetStyleDialog::ReadValues() {
    if (showing_ || current_ < 0) return;
    SheetStyle& s = styles_[size_t(current_)];
    s.name = txtName->text();
    if (QListWidgetItem* item = lstStyle->item(current_)) item->setText(s.name);
    // A typed size that departs from the named paper turns the box to その他. The opposite is left to
    // ShowValues, which looks for a matching paper.
    if (cmbPaper->currentIndex() >= 0 && cmbPaper->currentIndex() < kOtherPaper) {
        const Paper& p = kPapers[cmbPaper->currentIndex()];
        if (txtPaperWidth->value() != p.widthMm || txtPaperHeight->value() != p.heightMm)
            cmbPaper->setCurrentIndex(kOtherPaper);
    }
    s.paperWidth = Twips(txtPaperWidth, s.paperWidth);
    s.paperHeight = Twips(txtPaperHeight, s.paperHeight);
    s.labelWidth = Twips(txtLabelWidth, s.labelWidth);
    s.labelHeight = Twips(txtLabelHeight, s.labelHeight);
    s.columns = txtColumns->value();
    s.rows = txtRows->value();
    // Derived, not typed: 3 columns and 8 rows make 24 labels.
    s.labelCount = s.columns * s.rows;
    s.originY = Twips(txtTop, s.originY);
    s.originX = Twips(txtLeft, s.originX);
    s.columnPitch = Twips(txtPitchX, s.columnPitch);
    s.rowPitch = Twips(txtPitchY, s.rowPitch);
    s.cornerRadius = Twips(txtRadius, s.cornerRadius);
    s.preCut = chkPreCut->isChecked();
    Check();
}

// Replaces the whole current style, or adds the given one when there is none. A style without a
// name takes over the name of the row it replaces.
void SheetStyleDialog::Fill(const SheetStyle& style) {
    if (current_ < 0) {
        AddStyle(style);
        return;
    }
    const QString name = styles_[size_t(current_)].name;
    styles_[size_t(current_)] = style;
    if (style.name.isEmpty()) styles_[size_t(current_)].name = name;
    if (QListWidgetItem* item = lstStyle->item(current_))
        item->setText(styles_[size_t(current_)].name);
    // The controls are filled before they are read, or their old contents would overwrite the new
    // style. The reading then works out labelCount again from columns and rows and runs Check.
    ShowValues();
    ReadValues();
}

// all_ holds the entries being searched and shown_ those found, in the order of the list's rows.
// The list is filled last, because that sets the OK button and the reason label.
CatalogueDialog::CatalogueDialog(QWidget* owner, const Services& services,
                                 std::vector<CatalogueEntry> entries)
    : QDialog(owner), services_(services), all_(std::move(entries)) {
    setObjectName(QStringLiteral("frmCatalogue"));
    setWindowTitle(QStringLiteral("用紙のカタログ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* caption = new QLabel(QStringLiteral("メーカー・品番・説明"), this);
    caption->setGeometry(TwipsToPx(120, 165, 1800, 270));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(TwipsToPx(1950, 120, 4200, 330));
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { ShowFound(); });
    cmdFile = MakeButton(this, QStringLiteral("ファイルから..."), "cmdFile",
                         TwipsToPx(6300, 90, 1680, 405));
    connect(cmdFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
    lstTemplate = new QListWidget(this);
    lstTemplate->setObjectName(QStringLiteral("lstTemplate"));
    lstTemplate->setGeometry(TwipsToPx(120, 570, 7860, 4200));
    lblReason = new QLabel(this);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setGeometry(TwipsToPx(120, 4860, 7860, 300));
    QPalette warn = lblReason->palette();
    warn.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    lblReason->setPalette(warn);
    cmdOK = MakeButton(this, QStringLiteral("OK"), "cmdOK", TwipsToPx(5250, 5280, 1260, 405));
    cmdCancel =
        MakeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel", TwipsToPx(6720, 5280, 1260, 405));
    cmdOK->setDefault(true);
    // Asked again here and on a double click, so the dialog is accepted only with a usable style.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (Chosen()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstTemplate, &QListWidget::currentRowChanged, this,
            [this] { cmdOK->setEnabled(Chosen().has_value()); });
    connect(lstTemplate, &QListWidget::itemDoubleClicked, this, [this] {
        if (Chosen()) accept();
    });
    SetFixedFrameSize(this, 8220, 6150);
    ShowFound();
}

void CatalogueDialog::ShowFound() {
    // Replaced before the list is cleared: clearing can signal a row change, and the handler looks
    // up the row in shown_.
    shown_ = SearchCatalogue(all_, txtSearch->text());
    lstTemplate->clear();
    for (const CatalogueEntry& e : shown_) {
        QString text = e.brand + QLatin1Char(' ') + e.part;
        if (!e.description.isEmpty()) text += QStringLiteral("  ") + e.description;
        auto* item = new QListWidgetItem(text);
        // A refused entry still gets its row, so that row n of the list remains shown_[n].
        if (!e.style) {
            // Greyed and not to be chosen, its reason after it.
            item->setText(text + QStringLiteral("  (") + e.refusal + QLatin1Char(')'));
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
        lstTemplate->addItem(item);
    }
    // The message depends on all_, so a search that finds nothing shows an empty list without
    // claiming that templates are missing.
    lblReason->setText(all_.empty()
                           ? QStringLiteral("ラベルのテンプレートが見つかりません. "
                                            "glabels-data を入れるか, ファイルを選んでください.")
                           : QString());
    // Set here as well as in the row handler, since refilling the list need not signal a row
    // change.
    cmdOK->setEnabled(Chosen().has_value());
}

// Replaces the entries with those of a chosen file. Nothing changes if there is no file dialog to
// make, the user cancels, or the file yields no entries; only the last case shows a message.
void CatalogueDialog::ChooseFile() {
    if (!services_.makeCommonDialog) return;
    std::unique_ptr<CommonDialog> d = services_.makeCommonDialog();
    d->DialogTitle = QStringLiteral("テンプレートファイルを開く");
    d->Filter = QStringLiteral("テンプレート (*.xml)|*.xml");
    d->Flags = cdlOFNHideReadOnly | cdlOFNPathMustExist;
    if (!d->ShowOpen()) return;
    QFile f(d->FileName);
    std::vector<CatalogueEntry> read;
    // At most 8 MiB are read. A file that cannot be opened leaves the result empty and gets the
    // same message as one without templates.
    if (f.open(QIODevice::ReadOnly)) read = ReadCatalogue(f.read(8 * 1024 * 1024));
    if (read.empty()) {
        lblReason->setText(QStringLiteral("このファイルにラベルのテンプレートはありません."));
        return;
    }
    all_ = std::move(read);
    // Clearing a filled search box already runs ShowFound through its signal, so all_ has to be
    // new by now. An empty box sends no signal, hence the call that follows.
    txtSearch->clear();
    ShowFound();
}

// Empty when no row is current and also when the row is a refused template, whose style is empty.
std::optional<SheetStyle> CatalogueDialog::Chosen() const {
    const int row = lstTemplate->currentRow();
    if (row < 0 || row >= int(shown_.size())) return std::nullopt;
    return shown_[size_t(row)].style;
}

// Goes through the whole list and returns the first problem, so a row that is not on show can hold
// OK back too; the style's name in front of the text tells which one it is.
QString SheetStyleDialog::Reason() const {
    for (size_t i = 0; i < styles_.size(); ++i) {
        const SheetStyle& s = styles_[i];
        const QString who = QStringLiteral("「%1」: ").arg(s.name);
        if (s.name.trimmed().isEmpty()) return QStringLiteral("名前を入力してください。");
        for (const QChar c : s.name) {
            if (c.category() == QChar::Other_Control)
                return who + QStringLiteral("名前に制御文字は使えません。");
        }
        // Only earlier rows are compared, so of two equal names the later one is reported.
        for (size_t j = 0; j < i; ++j) {
            if (styles_[j].name == s.name)
                return who + QStringLiteral("同じ名前の用紙がすでにあります。");
        }
        // A name of the table that is not one of the user's styles (a built-in one, or one that
        // came with a file this session) is taken.
        const bool users = std::any_of(UserStyles().begin(), UserStyles().end(),
                                       [&](const SheetStyle& u) { return u.name == s.name; });
        if (!users && FindSheetStyle(s.name))
            return who + QStringLiteral("同じ名前の用紙がすでにあります。");
        if (const QString p = SheetStyleProblem(s); !p.isEmpty()) return who + p;
    }
    return {};
}

void SheetStyleDialog::Check() {
    const QString why = Reason();
    lblReason->setText(why);
    cmdOK->setEnabled(why.isEmpty());
    // picSheet is declared as a plain QWidget because its class is local to this source; the
    // constructor puts a SheetPicture there, which the cast relies on.
    static_cast<SheetPicture*>(picSheet)->Show(
        current_ >= 0 ? std::optional<SheetStyle>(styles_[size_t(current_)]) : std::nullopt);
}

// Tests the reason again before handing the list over. Without a path function the path is empty.
// If ReplaceUserStyles returns false the dialog stays open with its list.
void SheetStyleDialog::Accept() {
    if (!Reason().isEmpty()) return;
    const QString path = services_.userStylesPath ? services_.userStylesPath() : QString();
    if (ReplaceUserStyles(styles_, path, *services_.messages)) accept();
}

}  // namespace yorimaru
