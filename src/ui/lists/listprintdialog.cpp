#include "ui/lists/listprintdialog.h"

#include "lists/overflow.h"
#include "platform/busypointer.h"
#include "platform/commondialog.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "render/paintersurface.h"
#include "render/sheet.h"
#include "settings/listsettings.h"
#include "ui/main/paperwidget.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace yorimaru {

const QString ListPrintDialog::kCancelledText = QStringLiteral("印刷を中止しました.");

namespace {

const QColor kFormGrey(0xC0, 0xC0, 0xC0);
const char16_t* const kItemTitles[kItemMax] = {u"項目１", u"項目２", u"項目３", u"項目４",
                                               u"項目５", u"項目６", u"項目７", u"項目８",
                                               u"項目９", u"項目10"};
const QString kLabelText = QStringLiteral("(ラベルの文字)");
const QString kListFilter =
    QStringLiteral("住所録 (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt|すべてのファイル (*.*)|*.*");
// The zooms the preview offers, by index of the main window's zoom menu.
constexpr std::array<double, 3> kZooms{0.5, 0.75, 1.0};
constexpr int kHelpTopic = 15;
// Overflowing texts listed; the rest are counted.
constexpr int kOverflowsListed = 200;

// The first entry of the encoding box once a list has been read.
QString AutoEncodingText(const QString& found) {
    return QStringLiteral("自動判別 (%1)").arg(found);
}

template <class W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

ListPrintDialog::ListPrintDialog(const App& app, const Services& services, QWidget* parent)
    : QDialog(parent), app_(app), services_(services), meter_(std::make_unique<TextMeter>()) {
    setObjectName(QStringLiteral("frmListPrint"));
    setWindowTitle(QStringLiteral("住所録から印刷"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormGrey);
    setPalette(pal);
    if (services_.makeCommonDialog) CommonDialog1 = services_.makeCommonDialog();

    // --- the list
    auto* fraList = Named(new QGroupBox(QStringLiteral("住所録"), this), QStringLiteral("fraList"));
    auto* listGrid = new QGridLayout(fraList);
    auto* lblListFile =
        Named(new QLabel(QStringLiteral("ファイル(&F):"), fraList), QStringLiteral("lblListFile"));
    txtListFile = Named(new QLineEdit(fraList), QStringLiteral("txtListFile"));
    txtListFile->setReadOnly(true);
    txtListFile->setMinimumWidth(TwipsToPxX(4200));
    lblListFile->setBuddy(txtListFile);
    cmdListFile = Named(new QPushButton(QStringLiteral("参照(&B)..."), fraList),
                        QStringLiteral("cmdListFile"));
    chkHeadings = Named(new QCheckBox(QStringLiteral("1 行目は列の見出し(&H)"), fraList),
                        QStringLiteral("chkHeadings"));
    chkHeadings->setChecked(true);
    auto* lblEncoding = Named(new QLabel(QStringLiteral("文字コード(&E):"), fraList),
                              QStringLiteral("lblEncoding"));
    cmbEncoding = Named(new QComboBox(fraList), QStringLiteral("cmbEncoding"));
    cmbEncoding->addItems({QStringLiteral("自動判別"), ListEncodingName(ListEncoding::Utf8),
                           ListEncodingName(ListEncoding::Cp932)});
    // Its first entry takes the name of the encoding found: the box is wide enough for the
    // longest from the start.
    cmbEncoding->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    int encodingWidth = 0;
    for (const QString& found : {ListEncodingName(ListEncoding::Utf8) + QStringLiteral(" BOM 付き"),
                                 ListEncodingName(ListEncoding::Cp932)}) {
        cmbEncoding->setItemText(0, AutoEncodingText(found));
        encodingWidth = std::max(encodingWidth, cmbEncoding->sizeHint().width());
    }
    cmbEncoding->setItemText(0, QStringLiteral("自動判別"));
    cmbEncoding->setMinimumWidth(encodingWidth);
    lblEncoding->setBuddy(cmbEncoding);
    lblStatus = Named(new QLabel(fraList), QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    listGrid->addWidget(lblListFile, 0, 0);
    listGrid->addWidget(txtListFile, 0, 1, 1, 2);
    listGrid->addWidget(cmdListFile, 0, 3);
    listGrid->addWidget(chkHeadings, 1, 1);
    listGrid->addWidget(lblEncoding, 1, 2, Qt::AlignRight);
    listGrid->addWidget(cmbEncoding, 1, 3);
    listGrid->addWidget(lblStatus, 2, 0, 1, 4);

    // --- the mapping
    auto* fraMapping = Named(new QGroupBox(QStringLiteral("項目に印刷する列"), this),
                             QStringLiteral("fraMapping"));
    auto* mapGrid = new QGridLayout(fraMapping);
    for (int i = 0; i < kItemMax; ++i) {
        lblItem[size_t(i)] = Named(new QLabel(QString::fromUtf16(kItemTitles[i]), fraMapping),
                                   QStringLiteral("lblItem_%1").arg(i));
        cmbItemColumn[size_t(i)] =
            Named(new QComboBox(fraMapping), QStringLiteral("cmbItemColumn_%1").arg(i));
        cmbItemColumn[size_t(i)]->setSizeAdjustPolicy(
            QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cmbItemColumn[size_t(i)]->setMinimumContentsLength(10);
        lblItem[size_t(i)]->setBuddy(cmbItemColumn[size_t(i)]);
        mapGrid->addWidget(lblItem[size_t(i)], i, 0);
        mapGrid->addWidget(cmbItemColumn[size_t(i)], i, 1);
    }

    // --- where and what
    auto* fraRun =
        Named(new QGroupBox(QStringLiteral("印刷する範囲"), this), QStringLiteral("fraRun"));
    auto* runGrid = new QGridLayout(fraRun);
    auto* lblStartPos = Named(new QLabel(QStringLiteral("1 枚目の開始位置(&S):"), fraRun),
                              QStringLiteral("lblStartPos"));
    spnStartPos = Named(new QSpinBox(fraRun), QStringLiteral("spnStartPos"));
    lblStartPos->setBuddy(spnStartPos);
    auto* lblFrom =
        Named(new QLabel(QStringLiteral("レコード(&R):"), fraRun), QStringLiteral("lblFrom"));
    spnFrom = Named(new QSpinBox(fraRun), QStringLiteral("spnFrom"));
    lblFrom->setBuddy(spnFrom);
    auto* lblTo = Named(new QLabel(QStringLiteral("から"), fraRun), QStringLiteral("lblTo"));
    spnTo = Named(new QSpinBox(fraRun), QStringLiteral("spnTo"));
    auto* lblToEnd = new QLabel(QStringLiteral("まで"), fraRun);
    lblCounts = Named(new QLabel(fraRun), QStringLiteral("lblCounts"));
    runGrid->addWidget(lblStartPos, 0, 0);
    runGrid->addWidget(spnStartPos, 0, 1);
    runGrid->addWidget(lblFrom, 1, 0);
    runGrid->addWidget(spnFrom, 1, 1);
    runGrid->addWidget(lblTo, 1, 2);
    runGrid->addWidget(spnTo, 1, 3);
    runGrid->addWidget(lblToEnd, 1, 4);
    runGrid->addWidget(lblCounts, 2, 0, 1, 5);

    // --- the overflowing texts
    lblOverflow = Named(new QLabel(this), QStringLiteral("lblOverflow"));
    lblOverflow->setWordWrap(true);
    lstOverflow = Named(new QListWidget(this), QStringLiteral("lstOverflow"));
    lstOverflow->setMinimumHeight(TwipsToPxY(1200));

    // --- the preview
    auto* fraPreview =
        Named(new QGroupBox(QStringLiteral("用紙の見本"), this), QStringLiteral("fraPreview"));
    auto* previewBox = new QVBoxLayout(fraPreview);
    auto* pager = new QHBoxLayout;
    cmdPrevSheet = Named(new QPushButton(QStringLiteral("< 前の用紙"), fraPreview),
                         QStringLiteral("cmdPrevSheet"));
    lblSheet = Named(new QLabel(fraPreview), QStringLiteral("lblSheet"));
    lblSheet->setAlignment(Qt::AlignCenter);
    cmdNextSheet = Named(new QPushButton(QStringLiteral("次の用紙 >"), fraPreview),
                         QStringLiteral("cmdNextSheet"));
    cmbZoom = Named(new QComboBox(fraPreview), QStringLiteral("cmbZoom"));
    cmbZoom->addItems({QStringLiteral(" 50㌫"), QStringLiteral(" 75㌫"), QStringLiteral("100㌫")});
    cmbZoom->setMinimumWidth(TwipsToPxX(1100));
    pager->addWidget(cmdPrevSheet);
    pager->addWidget(lblSheet, 1);
    pager->addWidget(cmdNextSheet);
    pager->addWidget(cmbZoom);
    picSheetScroll = Named(new QScrollArea(fraPreview), QStringLiteral("picSheetScroll"));
    picSheetScroll->setAlignment(Qt::AlignCenter);
    picSheetScroll->setBackgroundRole(QPalette::Dark);
    picSheet = new PaperWidget;
    picSheet->setObjectName(QStringLiteral("picSheet"));
    picSheetScroll->setWidget(picSheet);
    picSheetScroll->setMinimumSize(TwipsToPxX(6400), TwipsToPxY(8600));
    previewBox->addLayout(pager);
    previewBox->addWidget(picSheetScroll, 1);

    // --- the buttons
    cmdHelp = Named(new QPushButton(QStringLiteral("ﾍﾙﾌﾟ"), this), QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    cmdPrint =
        Named(new QPushButton(QStringLiteral("印刷(&P)..."), this), QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(fraList);
    auto* middle = new QHBoxLayout;
    middle->addWidget(fraMapping);
    auto* runAndOverflow = new QVBoxLayout;
    runAndOverflow->addWidget(fraRun);
    runAndOverflow->addWidget(lblOverflow);
    runAndOverflow->addWidget(lstOverflow, 1);
    middle->addLayout(runAndOverflow, 1);
    left->addLayout(middle, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(fraPreview, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);

    connect(cmdListFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(chkHeadings, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        list_.firstRowHeadings = on;
        if (haveList_) ShowListStatus();
        FillColumns();
        Replan();
    });
    connect(cmbEncoding, &QComboBox::activated, this, [this](int index) {
        const ListEncoding before = chosenEncoding_;
        chosenEncoding_ = index == 1   ? ListEncoding::Utf8
                          : index == 2 ? ListEncoding::Cp932
                                       : ListEncoding::Auto;
        if (!haveList_) return;
        ListError error;
        if (!ReadList(listPath_, MappingOfControls(), error)) {
            chosenEncoding_ = before;
            filling_ = true;
            cmbEncoding->setCurrentIndex(int(before));
            filling_ = false;
            ShowMessage(*services_.messages, ListErrorText(error), MsgButtons::Ok,
                        MsgIcon::Critical);
        }
    });
    for (QComboBox* c : cmbItemColumn)
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) Replan();
        });
    for (QSpinBox* s : {spnStartPos, spnFrom, spnTo})
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!filling_) Replan();
        });
    connect(cmbZoom, &QComboBox::currentIndexChanged, this, [this] { ShowSheet(sheet_); });
    connect(cmdPrevSheet, &QPushButton::clicked, this, [this] { ShowSheet(sheet_ - 1); });
    connect(cmdNextSheet, &QPushButton::clicked, this, [this] { ShowSheet(sheet_ + 1); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    ConnectHelp(this, cmdHelp, services_.help, kHelpTopic);
}

ListPrintDialog::~ListPrintDialog() = default;

const QImage& ListPrintDialog::PreviewImage() const { return picSheet->Image(); }

void ListPrintDialog::Open() {
    const ListSettings remembered =
        services_.settings ? LoadListSettings(*services_.settings) : ListSettings();
    rememberedMapping_ = remembered.mapping;
    filling_ = true;
    chkHeadings->setChecked(remembered.firstRowHeadings);
    const int labels = std::max(1, SheetViewOf(app_).labelCount);
    spnStartPos->setRange(1, labels);
    spnStartPos->setValue(std::clamp(remembered.startPosition, 1, labels));
    cmbZoom->setCurrentIndex(0);
    filling_ = false;
    if (!remembered.listPath.isEmpty()) {
        ListError error;
        if (!ReadList(remembered.listPath, remembered.mapping, error)) {
            txtListFile->setText(QDir::toNativeSeparators(remembered.listPath));
            listPath_ = remembered.listPath;
            QString text = ListErrorText(error);
            text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
            lblStatus->setText(text);
        }
    }
    if (!haveList_) {
        FillColumns();
        Replan();
    }
}

bool ListPrintDialog::ReadList(const QString& path, std::optional<ItemMapping> mapping,
                               ListError& error) {
    ListReadOptions options;
    options.encoding = chosenEncoding_;
    options.firstRowHeadings = chkHeadings->isChecked();
    ListReadResult r;
    {
        BusyScope busy(*services_.busy);
        r = ReadAddressListFile(path, options);
    }
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    list_ = std::move(r.list);
    haveList_ = true;
    listPath_ = path;
    txtListFile->setText(QDir::toNativeSeparators(path));
    cmbEncoding->setItemText(0, AutoEncodingText(FoundEncoding()));
    ShowListStatus();
    FillColumns();
    const ItemMapping m =
        ClampMapping(mapping.value_or(DefaultMapping(list_.columnCount)), list_.columnCount);
    filling_ = true;
    for (int i = 0; i < kItemMax; ++i)
        cmbItemColumn[size_t(i)]->setCurrentIndex(m.column[size_t(i)] + 1);
    filling_ = false;
    Replan();
    return true;
}

QString ListPrintDialog::FoundEncoding() const {
    QString found = ListEncodingName(list_.encoding);
    if (list_.byteOrderMark) found += QStringLiteral(" BOM 付き");
    return found;
}

void ListPrintDialog::ShowListStatus() {
    QString text = QStringLiteral("%1 行、%2 列 (%3、%4区切り)")
                       .arg(list_.rows.size())
                       .arg(list_.columnCount)
                       .arg(FoundEncoding(), list_.delimiter == u'\t' ? QStringLiteral("タブ")
                                                                      : QStringLiteral("コンマ"));
    if (list_.rows.empty())
        text += QStringLiteral("\nファイルは空で、印刷するレコードがありません.");
    else if (list_.RecordCount() == 0)
        text += QStringLiteral("\n1 行目の見出しのほかに行がなく、印刷するレコードがありません.");
    lblStatus->setText(text + list_.IrregularQuotingSummary());
}

void ListPrintDialog::ChooseFile() {
    if (!CommonDialog1) return;
    CommonDialog1->DialogTitle = QStringLiteral("住所録を開く");
    CommonDialog1->Flags =
        cdlOFNHideReadOnly | cdlOFNPathMustExist | cdlOFNFileMustExist | cdlOFNLongNames;
    CommonDialog1->DefaultExt = QStringLiteral(".csv");
    CommonDialog1->Filter = kListFilter;
    if (CommonDialog1->FileName.isEmpty()) CommonDialog1->FileName = listPath_;
    if (!CommonDialog1->ShowOpen() || CommonDialog1->FileName.isEmpty()) return;
    const QString path = CommonDialog1->FileName;
    chosenEncoding_ = ListEncoding::Auto;
    cmbEncoding->setCurrentIndex(0);
    // The same file again keeps the mapping; another one starts from column n to item n.
    const std::optional<ItemMapping> mapping = haveList_ && QFileInfo(path) == QFileInfo(listPath_)
                                                   ? std::optional(MappingOfControls())
                                                   : std::nullopt;
    ListError error;
    if (!ReadList(path, mapping, error))
        ShowMessage(*services_.messages, ListErrorText(error), MsgButtons::Ok, MsgIcon::Critical);
}

void ListPrintDialog::FillColumns() {
    filling_ = true;
    const int records = haveList_ ? list_.RecordCount() : 0;
    for (QComboBox* c : cmbItemColumn) {
        const int was = c->currentIndex();
        c->clear();
        c->addItem(kLabelText);
        for (int col = 0; haveList_ && col < list_.columnCount; ++col)
            c->addItem(QStringLiteral("%1: %2").arg(col + 1).arg(list_.ColumnName(col)));
        c->setCurrentIndex(std::clamp(was, 0, c->count() - 1));
        c->setEnabled(haveList_);
    }
    spnFrom->setRange(records ? 1 : 0, std::max(records, 0));
    spnTo->setRange(records ? 1 : 0, std::max(records, 0));
    spnFrom->setValue(records ? 1 : 0);
    spnTo->setValue(records);
    filling_ = false;
}

ItemMapping ListPrintDialog::MappingOfControls() const {
    ItemMapping m;
    for (int i = 0; i < kItemMax; ++i)
        m.column[size_t(i)] = cmbItemColumn[size_t(i)]->currentIndex() - 1;
    return m;
}

void ListPrintDialog::Replan() {
    if (haveList_) {
        MergeOptions options;
        options.mapping = MappingOfControls();
        options.startPosition = spnStartPos->value();
        options.from = spnFrom->value();
        options.to = spnTo->value();
        run_ = MakeMergeRun(app_, list_, options);
    } else {
        run_ = MergeRun();
        run_.design = &app_;
    }
    const int sheets = run_.SheetCount();
    lblCounts->setText(QStringLiteral("印刷するレコード %1 件 (全 %2 件)、用紙 %3 枚")
                           .arg(run_.plan.RecordCount())
                           .arg(haveList_ ? list_.RecordCount() : 0)
                           .arg(sheets));
    if (!SheetViewOf(app_).style)
        lblCounts->setText(QStringLiteral(
            "用紙の種類が分からないため、印刷できません. 項目の設定で用紙を選んでください."));
    cmdPrint->setEnabled(sheets > 0);
    FillOverflows();
    ShowSheet(std::min(sheet_, std::max(0, sheets - 1)));
}

void ListPrintDialog::FillOverflows() {
    lstOverflow->clear();
    if (!haveList_ || run_.plan.RecordCount() == 0) {
        lblOverflow->setText(QString());
        lstOverflow->setEnabled(false);
        return;
    }
    BusyScope busy(*services_.busy);
    const std::vector<TextOverflow> found =
        FindOverflows(list_, run_.plan, run_.mapping, app_.LabelSettings, *meter_);
    lstOverflow->setEnabled(!found.empty());
    if (found.empty()) {
        lblOverflow->setText(QStringLiteral("ラベルからはみ出す文字はありません."));
        return;
    }
    const bool vertical =
        std::any_of(found.begin(), found.end(), [](const TextOverflow& o) { return o.vertical; });
    const bool across =
        std::any_of(found.begin(), found.end(), [](const TextOverflow& o) { return !o.vertical; });
    const QString edge = !vertical ? QStringLiteral("右端")
                         : across  ? QStringLiteral("右端か下端")
                                   : QStringLiteral("下端");
    lblOverflow->setText(QStringLiteral("ラベルの%1からはみ出す文字が %2 件あります. 短くするか、"
                                        "項目の設定で文字の大きさを小さくしてください:")
                             .arg(edge)
                             .arg(found.size()));
    const std::span<const ListRow> records = list_.Records();
    for (size_t n = 0; n < found.size() && n < size_t(kOverflowsListed); ++n) {
        const TextOverflow& o = found[n];
        const QString text = list_.Value(o.record, run_.mapping.column[size_t(o.item)]);
        lstOverflow->addItem(
            QStringLiteral("レコード %1 (%2 行目) %3: %4 ㎜ はみ出します 「%5」")
                .arg(o.record + 1)
                .arg(records[size_t(o.record)].line)
                .arg(QString::fromUtf16(kItemTitles[o.item]))
                .arg(std::ceil((o.textWidth - o.room) / kTwipsPerMm * 10) / 10, 0, 'f', 1)
                .arg(text));
    }
    if (found.size() > size_t(kOverflowsListed))
        lstOverflow->addItem(
            QStringLiteral("ほか %1 件").arg(found.size() - size_t(kOverflowsListed)));
}

double ListPrintDialog::PreviewZoom() const { return kZooms[size_t(PreviewZoomType())]; }
int16_t ListPrintDialog::PreviewZoomType() const {
    return int16_t(std::clamp(cmbZoom->currentIndex(), 0, 2));
}

void ListPrintDialog::ShowSheet(int sheet) {
    const int sheets = run_.SheetCount();
    sheet_ = std::clamp(sheet, 0, std::max(0, sheets - 1));
    lblSheet->setText(sheets ? QStringLiteral("用紙 %1 / %2 枚目").arg(sheet_ + 1).arg(sheets)
                             : QString());
    cmdPrevSheet->setEnabled(sheet_ > 0);
    cmdNextSheet->setEnabled(sheet_ + 1 < sheets);
    DrawPreview();
}

void ListPrintDialog::DrawPreview() {
    const SheetView design = SheetViewOf(app_);
    const SheetStyle& style = design.style ? *design.style : SheetStyles()[0];
    const double zoom = PreviewZoom();
    const double tppX = TwipsPerPixelX(this), tppY = TwipsPerPixelY(this);
    picSheet->SetPaperSize(QSize(int(std::lround(style.paperWidth * zoom / tppX)),
                                 int(std::lround(style.paperHeight * zoom / tppY))));
    {
        PainterSurface surface(picSheet->Image(), tppX, tppY);
        // Until a list is chosen every item reads "(ラベルの文字)", so the sheet shows the
        // design's own texts.
        const LabelTextArray merged =
            run_.list ? MergedSheetLabels(run_, sheet_) : LabelTextArray();
        SheetView view = design;
        if (run_.list) view.texts = &merged;
        view.zoom = zoom;
        view.zoomType = PreviewZoomType();
        DrawSheet(view, surface);
    }
    picSheet->update();
}

void ListPrintDialog::Print() {
    const int sheets = run_.SheetCount();
    if (sheets == 0 || !CommonDialog1) return;
    CommonDialog1->DialogTitle = QStringLiteral("印刷");
    CommonDialog1->Flags = 0;  // the print dialog, with its page range
    CommonDialog1->Min = 1;
    CommonDialog1->Max = sheets;
    CommonDialog1->FromPage = 1;
    CommonDialog1->ToPage = sheets;
    if (!CommonDialog1->ShowPrinter()) return;
    const int first = std::clamp(CommonDialog1->FromPage, 1, sheets) - 1;
    const int last = std::clamp(CommonDialog1->ToPage, first + 1, sheets) - 1;

    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("frmListPrintProgress"));
    progress.setWindowTitle(kAppName);
    progress.setCancelButtonText(QStringLiteral("中止"));
    progress.setRange(0, last - first + 1);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    RunOutcome outcome;
    {
        BusyScope busy(*services_.busy);
        outcome =
            PrintMergedSheets(run_, services_.printer, first, last, [&](int sheet, int done, int) {
                progress.setLabelText(QStringLiteral("用紙 %1 / %2 枚目を印刷しています...")
                                          .arg(sheet + 1)
                                          .arg(sheets));
                progress.setValue(done);
                QCoreApplication::processEvents();
                return !progress.wasCanceled();
            });
    }
    progress.setValue(progress.maximum());
    progress.hide();
    switch (outcome) {
        case RunOutcome::Printed:
            accept();
            return;
        case RunOutcome::Cancelled:
            ShowMessage(*services_.messages, kCancelledText, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        case RunOutcome::PrinterProblem:
            ShowPrinterProblem(*services_.messages);
            return;
    }
}

void ListPrintDialog::SaveChoices() {
    if (!services_.settings) return;
    ListSettings s;
    s.listPath = listPath_;
    // Without a list the controls hold no mapping: the remembered one stays.
    s.mapping = haveList_ ? std::optional(MappingOfControls()) : rememberedMapping_;
    s.firstRowHeadings = chkHeadings->isChecked();
    s.startPosition = spnStartPos->value();
    SaveListSettings(s, *services_.settings);
}

void ListPrintDialog::done(int result) {
    SaveChoices();
    QDialog::done(result);
}

}  // namespace yorimaru
