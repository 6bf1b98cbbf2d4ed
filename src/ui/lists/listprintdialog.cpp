/*
 * Prints labels from the records of an address list, or a number of copies of the design's own
 * texts, with a preview and checks beforehand. ReadList takes in a file, fills the column boxes
 * and ends in Replan, as do the controls that change what is printed. Replan builds run_ from the
 * controls, and the counts, the problem lists, the preview and Print all work from run_, so a
 * change without Replan leaves them at the old run. filling_ is raised while code sets controls,
 * to keep their slots from replanning. Open has to run after construction to load the remembered
 * choices, and done saves them.
 */
#include "ui/lists/listprintdialog.h"

#include "document/itemcaption.h"
#include "lists/listsettings.h"
#include "lists/overflow.h"
#include "lists/postcodeproblems.h"
#include "lists/spreadsheet.h"
#include "platform/busypointer.h"
#include "platform/commondialog.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "postcode/postcodetable.h"
#include "render/paintersurface.h"
#include "render/printer.h"
#include "render/sheet.h"
#include "render/sheetgeometry.h"
#include "ui/widgets/paperwidget.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace yorimaru {

const QString ListPrintDialog::kCancelledText = QStringLiteral("印刷を中止しました.");

namespace {

const QColor kFormGrey(0xC0, 0xC0, 0xC0);
const QColor kGreyedText(0x80, 0x80, 0x80);  // COLOR_GRAYTEXT of the classic Windows look
const QString kLabelText = QStringLiteral("(ラベルの文字)");
const QString kBlankText = QStringLiteral("(空欄)");
const QString kListFilter = QStringLiteral(
    "住所録 (*.csv;*.tsv;*.txt;*.xlsx;*.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|"
    "すべてのファイル (*.*)|*.*");
constexpr int kHelpTopic = 15;
// The most labels of the design's own texts one run prints.
constexpr int kMaxCopies = 9999;
// Overflowing texts listed; the rest are counted. The same for the postcode check.
constexpr int kOverflowsListed = 200;
// The mapped items whose texts name a record in the tick list.
constexpr int kItemsNamingARecord = 3;

// The first entry of the encoding box once a list has been read.
QString AutoEncodingText(const QString& found) {
    return QStringLiteral("自動判別 (%1)").arg(found);
}

// The encoding of its stored index (0 told from the bytes, 1 UTF-8, 2 CP932).
ListEncoding EncodingOfIndex(int index) {
    // The way back is a plain cast of the encoding to int, used for the box and for the settings.
    // The enum's values, the entries of cmbEncoding and this function therefore have to keep the
    // same order. Any other number means detection.
    return index == 1 ? ListEncoding::Utf8 : index == 2 ? ListEncoding::Cp932 : ListEncoding::Auto;
}

// The encoding a list was read in, as the status line and the encoding box name it.
QString EncodingNameOf(const AddressList& list) {
    QString found = ListEncodingName(list.encoding);
    if (list.byteOrderMark) found += QStringLiteral(" BOM 付き");
    return found;
}

// The labels (0-based, ascending) of the design's sheet on which item `item` is printed.
std::vector<int> PrintedOn(const App& design, int item) {
    // The ascending order matters: ShowItemNotes searches the result with binary_search. A design
    // without a known style has no labels and gives an empty result.
    std::vector<int> labels;
    const int count = std::min(SheetViewOf(design).labelCount, kLabelMax);
    for (int k = 0; k < count; ++k)
        if (design.LabelSettings[size_t(k)].Item[size_t(item)] == 1) labels.push_back(k);
    return labels;
}

// The columns an entry of an item's box stands for: none for the label's text and for 空欄.
std::vector<int> ColumnsOfEntry(const QComboBox* box, int index) {
    // Dropping negative numbers makes 空欄 look the same as the label's own text, so a caller that
    // has to tell them apart also asks IsBlankEntry. An index of -1 has no data and gives no
    // columns either.
    std::vector<int> columns;
    for (int c : box->itemData(index).value<QList<int>>())
        if (c >= 0) columns.push_back(c);
    return columns;
}

// The columns travel as one QList<int>, so findData can find an entry by comparing the whole list.
// Columns 5 and 6 joined are a different entry from column 5 alone.
QVariant EntryData(const std::vector<int>& columns) {
    return QVariant::fromValue(QList<int>(columns.begin(), columns.end()));
}

// The data of the entry 空欄: the item prints nothing.
QVariant BlankEntryData() { return QVariant::fromValue(QList<int>{kNoColumn}); }

bool IsBlankEntry(const QComboBox* box, int index) {
    return box->itemData(index) == BlankEntryData();
}

// The caption of an entry of joined columns: "6＋7: 姓＋名".
QString JoinedEntryText(const AddressList& list, const std::vector<int>& columns) {
    QStringList numbers, names;
    for (int c : columns) {
        numbers << QString::number(c + 1);
        names << list.ColumnName(c);
    }
    return QStringLiteral("%1: %2").arg(numbers.join(u'＋'), names.join(u'＋'));
}

// Returns the pointer it was given with its own type, so a control can be created, named and
// stored in one expression.
template <class W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

// Creates the groups first, then places them, and connects the signals at the end. No list is read
// and no run is made here; that waits for Open.
ListPrintDialog::ListPrintDialog(App& app, const Services& services, QWidget* parent)
    : QDialog(parent), app_(app), services_(services), meter_(std::make_unique<TextMeter>()) {
    setObjectName(QStringLiteral("frmListPrint"));
    setWindowTitle(QStringLiteral("住所録から印刷"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormGrey);
    // A greyed caption (the encoding of a spreadsheet, the sheet of a text list) in the grey of
    // Windows' greyed text: the style's own is close to the form's grey and would vanish on it.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, kGreyedText);
    setPalette(pal);
    // May stay null when no factory is given; ChooseFile and Print then return without doing
    // anything.
    if (services_.makeCommonDialog) CommonDialog1 = services_.makeCommonDialog();

    QGroupBox* fraList = BuildListGroup();
    QGroupBox* fraMapping = BuildMappingGroup();
    QGroupBox* fraRun = BuildRunGroup();
    // Makes four controls that belong to no group box; they have to exist before the layout below
    // places them.
    BuildOverflowList();
    QGroupBox* fraRecords = BuildRecordsGroup();
    QGroupBox* fraPreview = BuildPreviewGroup();
    QLayout* buttons = BuildButtons();

    auto* left = new QVBoxLayout;
    left->addWidget(fraList);
    auto* middle = new QHBoxLayout;
    middle->addWidget(fraMapping);
    auto* runAndRecords = new QVBoxLayout;
    runAndRecords->addWidget(fraRun);
    runAndRecords->addWidget(fraRecords, 1);
    middle->addLayout(runAndRecords, 1);
    left->addLayout(middle, 1);
    // The two lists of records to look at again, side by side.
    auto* checks = new QHBoxLayout;
    auto* overflow = new QVBoxLayout;
    overflow->addWidget(lblOverflow);
    overflow->addWidget(lstOverflow, 1);
    auto* postcodes = new QVBoxLayout;
    postcodes->addWidget(lblPostcodes);
    postcodes->addWidget(lstPostcodes, 1);
    checks->addLayout(overflow, 1);
    checks->addLayout(postcodes, 1);
    left->addLayout(checks);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(fraPreview, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);

    // Comes last because the slots reach across groups: a value set while building would otherwise
    // run Replan on controls that are still missing.
    ConnectControls();
}

QGroupBox* ListPrintDialog::BuildListGroup() {
    auto* fraList = Named(new QGroupBox(QStringLiteral("住所録"), this), QStringLiteral("fraList"));
    auto* listGrid = new QGridLayout(fraList);
    auto* lblListFile =
        Named(new QLabel(QStringLiteral("ファイル(&F):"), fraList), QStringLiteral("lblListFile"));
    txtListFile = Named(new QLineEdit(fraList), QStringLiteral("txtListFile"));
    // A path may be typed or pasted as well as chosen with 参照.
    txtListFile->installEventFilter(this);
    txtListFile->setMinimumWidth(TwipsToPxX(4200));
    lblListFile->setBuddy(txtListFile);
    cmdListFile = Named(new QPushButton(QStringLiteral("参照(&B)..."), fraList),
                        QStringLiteral("cmdListFile"));
    chkHeadings = Named(new QCheckBox(QStringLiteral("1 行目は列の見出し(&H)"), fraList),
                        QStringLiteral("chkHeadings"));
    chkHeadings->setChecked(true);
    lblEncoding = Named(new QLabel(QStringLiteral("文字コード(&E):"), fraList),
                        QStringLiteral("lblEncoding"));
    cmbEncoding = Named(new QComboBox(fraList), QStringLiteral("cmbEncoding"));
    // The order of the entries is the order EncodingOfIndex expects. The first one is renamed
    // later, so code goes by its index and not by its text.
    cmbEncoding->addItems({QStringLiteral("自動判別"), ListEncodingName(ListEncoding::Utf8),
                           ListEncodingName(ListEncoding::Cp932)});
    // Its first entry takes the name of the encoding found: the box is wide enough for the
    // longest from the start.
    cmbEncoding->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The width is measured by putting the candidate texts into the first entry one after the
    // other and asking the box for its size. The plain caption is put back afterwards.
    int encodingWidth = 0;
    for (const QString& found : {ListEncodingName(ListEncoding::Utf8) + QStringLiteral(" BOM 付き"),
                                 ListEncodingName(ListEncoding::Cp932)}) {
        cmbEncoding->setItemText(0, AutoEncodingText(found));
        encodingWidth = std::max(encodingWidth, cmbEncoding->sizeHint().width());
    }
    cmbEncoding->setItemText(0, QStringLiteral("自動判別"));
    cmbEncoding->setMinimumWidth(encodingWidth);
    lblEncoding->setBuddy(cmbEncoding);
    lblSheetOfFile =
        Named(new QLabel(QStringLiteral("シート(&T):"), fraList), QStringLiteral("lblSheetOfFile"));
    cmbSheetOfFile = Named(new QComboBox(fraList), QStringLiteral("cmbSheetOfFile"));
    lblSheetOfFile->setBuddy(cmbSheetOfFile);
    // As wide as the encoding box, so that the column does not change as sheets come and go.
    cmbSheetOfFile->setMinimumWidth(encodingWidth);
    // Keeps a long sheet name from widening the box, and with it the whole column of the grid.
    cmbSheetOfFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chkChoice = Named(new QCheckBox(fraList), QStringLiteral("chkChoice"));
    // Stays hidden until FindSpecialColumns finds a column in the list that marks records.
    chkChoice->hide();
    lblStatus = Named(new QLabel(fraList), QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    listGrid->addWidget(lblListFile, 0, 0);
    listGrid->addWidget(txtListFile, 0, 1, 1, 2);
    listGrid->addWidget(cmdListFile, 0, 3);
    listGrid->addWidget(chkHeadings, 1, 1);
    listGrid->addWidget(lblEncoding, 1, 2, Qt::AlignRight);
    listGrid->addWidget(cmbEncoding, 1, 3);
    listGrid->addWidget(lblSheetOfFile, 2, 2, Qt::AlignRight);
    listGrid->addWidget(cmbSheetOfFile, 2, 3);
    listGrid->addWidget(chkChoice, 3, 0, 1, 4);
    listGrid->addWidget(lblStatus, 4, 0, 1, 4);
    return fraList;
}

QGroupBox* ListPrintDialog::BuildMappingGroup() {
    auto* fraMapping = Named(new QGroupBox(QStringLiteral("項目に印刷する列"), this),
                             QStringLiteral("fraMapping"));
    auto* mapGrid = new QGridLayout(fraMapping);
    for (int i = 0; i < kItemMax; ++i) {
        lblItem[size_t(i)] =
            Named(new QLabel(ItemCaption(i), fraMapping), QStringLiteral("lblItem_%1").arg(i));
        cmbItemColumn[size_t(i)] =
            Named(new QComboBox(fraMapping), QStringLiteral("cmbItemColumn_%1").arg(i));
        // The box keeps a width of about ten characters however long the column headings of a list
        // are.
        cmbItemColumn[size_t(i)]->setSizeAdjustPolicy(
            QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cmbItemColumn[size_t(i)]->setMinimumContentsLength(10);
        lblItem[size_t(i)]->setBuddy(cmbItemColumn[size_t(i)]);
        lblItemNote[size_t(i)] =
            Named(new QLabel(fraMapping), QStringLiteral("lblItemNote_%1").arg(i));
        mapGrid->addWidget(lblItem[size_t(i)], i, 0);
        mapGrid->addWidget(cmbItemColumn[size_t(i)], i, 1);
        mapGrid->addWidget(lblItemNote[size_t(i)], i, 2);
    }
    cmdItemRoles = Named(new QPushButton(QStringLiteral("項目の役割(&O)..."), fraMapping),
                         QStringLiteral("cmdItemRoles"));
    // Without this, Enter could press this button instead of the default button for printing.
    cmdItemRoles->setAutoDefault(false);
    // Shown by SetRolesEditor once there is an editor to call.
    cmdItemRoles->hide();
    mapGrid->addWidget(cmdItemRoles, kItemMax, 0, 1, 3, Qt::AlignLeft);
    return fraMapping;
}

QGroupBox* ListPrintDialog::BuildRunGroup() {
    auto* fraRun =
        Named(new QGroupBox(QStringLiteral("印刷する範囲"), this), QStringLiteral("fraRun"));
    auto* runGrid = new QGridLayout(fraRun);
    auto* lblStartPos = Named(new QLabel(QStringLiteral("1 枚目の開始位置(&S):"), fraRun),
                              QStringLiteral("lblStartPos"));
    // Gets its range in Open, from the number of labels on the design's sheet. The two record
    // boxes get theirs in FillColumns, from the list.
    spnStartPos = Named(new QSpinBox(fraRun), QStringLiteral("spnStartPos"));
    lblStartPos->setBuddy(spnStartPos);
    auto* lblFrom =
        Named(new QLabel(QStringLiteral("レコード(&R):"), fraRun), QStringLiteral("lblFrom"));
    spnFrom = Named(new QSpinBox(fraRun), QStringLiteral("spnFrom"));
    lblFrom->setBuddy(spnFrom);
    auto* lblTo = Named(new QLabel(QStringLiteral("から"), fraRun), QStringLiteral("lblTo"));
    spnTo = Named(new QSpinBox(fraRun), QStringLiteral("spnTo"));
    auto* lblToEnd = new QLabel(QStringLiteral("まで"), fraRun);
    lblCopies = Named(new QLabel(QStringLiteral("ラベルの文字を印刷する枚数(&N):"), fraRun),
                      QStringLiteral("lblCopies"));
    spnCopies = Named(new QSpinBox(fraRun), QStringLiteral("spnCopies"));
    // Zero copies means that no run of the label's own texts is wanted, and Replan then turns to
    // the list.
    spnCopies->setRange(0, kMaxCopies);
    lblCopies->setBuddy(spnCopies);
    // Its lines are broken where they are written: a wrapping label gets too little height
    // in the group's grid once its text grows.
    lblCounts = Named(new QLabel(fraRun), QStringLiteral("lblCounts"));
    runGrid->addWidget(lblStartPos, 0, 0);
    runGrid->addWidget(spnStartPos, 0, 1);
    runGrid->addWidget(lblFrom, 1, 0);
    runGrid->addWidget(spnFrom, 1, 1);
    runGrid->addWidget(lblTo, 1, 2);
    runGrid->addWidget(spnTo, 1, 3);
    runGrid->addWidget(lblToEnd, 1, 4);
    runGrid->addWidget(lblCopies, 2, 0);
    runGrid->addWidget(spnCopies, 2, 1);
    runGrid->addWidget(lblCounts, 3, 0, 1, 5);
    return fraRun;
}

void ListPrintDialog::BuildOverflowList() {
    lblOverflow = Named(new QLabel(this), QStringLiteral("lblOverflow"));
    lstOverflow = Named(new QListWidget(this), QStringLiteral("lstOverflow"));
    lstOverflow->setMinimumHeight(TwipsToPxY(1200));
    // Lets eventFilter turn Enter on a line into showing its label, in place of pressing the
    // default button.
    lstOverflow->installEventFilter(this);
    lblOverflow->setWordWrap(true);
    lblPostcodes = Named(new QLabel(this), QStringLiteral("lblPostcodes"));
    lblPostcodes->setWordWrap(true);
    lstPostcodes = Named(new QListWidget(this), QStringLiteral("lstPostcodes"));
    lstPostcodes->setMinimumHeight(TwipsToPxY(1200));
    lstPostcodes->installEventFilter(this);
}

QGroupBox* ListPrintDialog::BuildRecordsGroup() {
    auto* fraRecords = Named(new QGroupBox(QStringLiteral("印刷するレコード"), this),
                             QStringLiteral("fraRecords"));
    auto* box = new QGridLayout(fraRecords);
    auto* lblFindRecord =
        Named(new QLabel(QStringLiteral("検索(&K):"), fraRecords), QStringLiteral("lblFindRecord"));
    txtFindRecord = Named(new QLineEdit(fraRecords), QStringLiteral("txtFindRecord"));
    txtFindRecord->setClearButtonEnabled(true);
    // Enter in this box ticks or unticks the record found; eventFilter does it.
    txtFindRecord->installEventFilter(this);
    lblFindRecord->setBuddy(txtFindRecord);
    lstRecords = Named(new QListWidget(fraRecords), QStringLiteral("lstRecords"));
    lstRecords->setMinimumHeight(TwipsToPxY(1200));
    // Lets the view lay out a long list without measuring its rows one by one, so the rows have to
    // stay equally high, one line each.
    lstRecords->setUniformItemSizes(true);
    lstRecords->setToolTip(QStringLiteral("チェックを外したレコードは印刷しません."));
    box->addWidget(lblFindRecord, 0, 0);
    box->addWidget(txtFindRecord, 0, 1);
    box->addWidget(lstRecords, 1, 0, 1, 2);
    return fraRecords;
}

QGroupBox* ListPrintDialog::BuildPreviewGroup() {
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
    lblJumpSheet =
        Named(new QLabel(QStringLiteral("用紙(&J):"), fraPreview), QStringLiteral("lblJumpSheet"));
    spnJumpSheet = Named(new QSpinBox(fraPreview), QStringLiteral("spnJumpSheet"));
    // A number typed is taken with Enter or when the focus leaves, not digit by digit.
    spnJumpSheet->setKeyboardTracking(false);
    spnJumpSheet->installEventFilter(this);
    lblJumpSheet->setBuddy(spnJumpSheet);
    // The entries follow kViewZooms one for one, so the index of the box is at the same time the
    // index of the zoom. PreviewZoom and PreviewZoomType depend on that.
    cmbZoom = Named(new QComboBox(fraPreview), QStringLiteral("cmbZoom"));
    // The zooms of the main window's menu.
    for (double zoom : kViewZooms)
        cmbZoom->addItem(QStringLiteral("%1㌫").arg(int(std::lround(zoom * 100)), 3));
    cmbZoom->setMinimumWidth(TwipsToPxX(1100));
    pager->addWidget(cmdPrevSheet);
    pager->addWidget(lblSheet, 1);
    pager->addWidget(cmdNextSheet);
    pager->addWidget(lblJumpSheet);
    pager->addWidget(spnJumpSheet);
    pager->addWidget(cmbZoom);
    picSheetScroll = Named(new QScrollArea(fraPreview), QStringLiteral("picSheetScroll"));
    picSheetScroll->setAlignment(Qt::AlignCenter);
    picSheetScroll->setBackgroundRole(QPalette::Dark);
    picSheet = new PaperWidget;
    picSheet->setObjectName(QStringLiteral("picSheet"));
    // The scroll area takes ownership of the paper widget, which was made without a parent.
    picSheetScroll->setWidget(picSheet);
    picSheetScroll->setMinimumSize(TwipsToPxX(6400), TwipsToPxY(8600));
    previewBox->addLayout(pager);
    previewBox->addWidget(picSheetScroll, 1);
    return fraPreview;
}

QLayout* ListPrintDialog::BuildButtons() {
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
    return buttons;
}

// Slots that replan test filling_ first, so code can set several controls and call Replan once.
// Where activated is used instead of a change signal no such test is needed, as it reports choices
// of the user and not setCurrentIndex.
void ListPrintDialog::ConnectControls() {
    connect(cmdListFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(txtListFile, &QLineEdit::editingFinished, this, [this] { TakeTypedPath(); });
    connect(chkHeadings, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        // The file is not read again: the rows are the same and the flag says whether the first of
        // them is a heading. It has to change before the calls below, which take headings and
        // record count from the list.
        list_.firstRowHeadings = on;
        if (haveList_) ShowListStatus();
        // The special columns and the suggested joins come from the headings, so both steps run
        // again before the new run is planned.
        FindSpecialColumns();
        FillColumns();
        Replan();
    });
    connect(cmbEncoding, &QComboBox::activated, this, [this](int index) {
        const ListEncoding before = chosenEncoding_;
        chosenEncoding_ = EncodingOfIndex(index);
        // A remembered list that could not be read is read again: the choice may be what it
        // needed.
        if (listPath_.isEmpty()) return;
        // ReadList gets the mapping now in the boxes, so another encoding of the same file does
        // not undo the user's choice of columns. Without a list the remembered mapping is tried.
        ListError error;
        if (!ReadList(listPath_,
                      haveList_ ? std::optional(MappingOfControls()) : rememberedMapping_, error)) {
            // A failed read leaves the list in use untouched, so putting back the encoding and its
            // box restores the former state.
            chosenEncoding_ = before;
            filling_ = true;
            cmbEncoding->setCurrentIndex(int(before));
            filling_ = false;
            ShowMessage(*services_.messages, ReadErrorText(error), MsgButtons::Ok,
                        MsgIcon::Critical);
        }
    });
    for (QComboBox* c : cmbItemColumn)
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) Replan();
        });
    connect(chkChoice, &QCheckBox::toggled, this, [this] {
        if (!filling_) Replan();
    });
    connect(cmbSheetOfFile, &QComboBox::activated, this,
            [this](int sheet) { ReadChosenSheet(sheet); });
    connect(cmdItemRoles, &QPushButton::clicked, this, [this] { EditRoles(); });
    for (QSpinBox* s : {spnStartPos, spnFrom, spnTo, spnCopies})
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!filling_) Replan();
        });
    // The zoom changes the drawing alone; the run stays as it is.
    connect(cmbZoom, &QComboBox::currentIndexChanged, this, [this] { ShowSheet(sheet_); });
    connect(cmdPrevSheet, &QPushButton::clicked, this, [this] { ShowSheet(sheet_ - 1); });
    connect(cmdNextSheet, &QPushButton::clicked, this, [this] { ShowSheet(sheet_ + 1); });
    connect(spnJumpSheet, &QSpinBox::valueChanged, this, [this](int sheet) {
        // ShowSheet sets this box itself, under filling_. The second test avoids drawing a sheet
        // that is already shown.
        if (!filling_ && sheet - 1 != sheet_) ShowSheet(sheet - 1);
    });
    connect(lstOverflow, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* entry) { ShowOverflowOnSheet(entry); });
    connect(lstPostcodes, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* entry) { ShowOverflowOnSheet(entry); });
    connect(txtFindRecord, &QLineEdit::textChanged, this, [this] { FindRecords(); });
    connect(lstRecords, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        // itemChanged comes for any change of a row, also while FillRecords sets the ticks, which
        // must not count as the user's.
        if (filling_) return;
        const int record = row->data(Qt::UserRole).toInt();
        if (record < 0 || size_t(record) >= unticked_.size()) return;
        const bool left = row->checkState() != Qt::Checked;
        // A change that leaves the tick as it was, such as a new text, needs no new run.
        if (unticked_[size_t(record)] == left) return;
        unticked_[size_t(record)] = left;
        // Replan reaches FillRecords, which returns early because neither mapping nor choice has
        // changed. The rows are therefore not cleared while the signal of one of them is still
        // being handled.
        Replan();
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    ConnectHelp(this, cmdHelp, services_.help, kHelpTopic);
}

// Defined here, where the class that meter_ owns is known in full, as its deletion needs.
ListPrintDialog::~ListPrintDialog() = default;

// Kept in a member as well as in the run, because Replan replaces run_ as a whole and has to set
// the drawer again.
void ListPrintDialog::SetBarcodeDrawer(BarcodeDrawer draw) {
    barcodeDrawer_ = std::move(draw);
    run_.drawBarcode = barcodeDrawer_;
}

// The check is the one part of the dialog that depends on the table, so it is refreshed without
// planning the run again.
void ListPrintDialog::SetPostcodeTable(std::shared_ptr<const PostcodeTable> table) {
    postcodes_ = std::move(table);
    FillPostcodeChecks();
}

// The source is asked when a check needs it, not here, unless the run at hand already calls for
// one. A table that is already present is not asked for again.
void ListPrintDialog::SetPostcodeSource(PostcodeSource source) {
    postcodeSource_ = std::move(source);
    FillPostcodeChecks();
}

void ListPrintDialog::SetRolesEditor(RolesEditor editor) {
    rolesEditor_ = std::move(editor);
    cmdItemRoles->setVisible(bool(rolesEditor_));
}

// Nothing is rebuilt when there is no editor or when it returns false. Otherwise the boxes are
// filled again first, because the roles decide which joined columns are offered.
void ListPrintDialog::EditRoles() {
    if (!rolesEditor_ || !rolesEditor_(app_, this)) return;
    FillColumns();
    if (haveList_) {
        // Headings that fit the new roles replace the mapping shown. When they suggest nothing,
        // the choice in the boxes stays.
        const ItemMapping byHeadings = MappingByHeadings();
        ShowMapping(byHeadings == ItemMapping{} ? MappingOfControls() : byHeadings);
    }
    Replan();
}

// An empty mapping stands for no suggestion; callers compare with ItemMapping{} to see it. That is
// the result without a list, without a heading row or for a design without roles.
ItemMapping ListPrintDialog::MappingByHeadings() const {
    ItemMapping m;
    if (haveList_ && list_.firstRowHeadings && app_.Design.HasRoles())
        m = MappingFromHeadings(HeadingsOf(list_), app_.Design.Roles);
    return m;
}

// Puts a mapping into the boxes. FillColumns has to run first, since the entries are looked up
// among those it made, and the caller has to replan afterwards, since the slots are held off here.
void ListPrintDialog::ShowMapping(const ItemMapping& mapping) {
    const ItemMapping m = ClampMapping(mapping, list_.columnCount);
    filling_ = true;
    for (int i = 0; i < kItemMax; ++i) {
        QComboBox* box = cmbItemColumn[size_t(i)];
        const std::vector<int>& columns = m.columns[size_t(i)];
        // A blank item and an item that prints the label's text both have no columns, so the blank
        // flag decides between their two entries.
        int index = box->findData(m.Blank(i) ? BlankEntryData() : EntryData(columns));
        // A join that the headings did not suggest, for instance one remembered from an earlier
        // session, has no entry yet and is added at the end of this box.
        if (index < 0) {
            box->addItem(JoinedEntryText(list_, columns), EntryData(columns));
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    }
    // Lowers the flag without regard to its former value, so this must not be called while a
    // caller still needs the slots held off.
    filling_ = false;
}

// Finds the column of honorifics and the column that marks records to print or to leave out.
// Without a list or a heading row both searches get an empty list of headings.
void ListPrintDialog::FindSpecialColumns() {
    const QStringList headings =
        haveList_ && list_.firstRowHeadings ? HeadingsOf(list_) : QStringList();
    honorificColumn_ = HonorificColumnOf(headings);
    choice_ = RecordChoiceOf(headings);
    filling_ = true;
    chkChoice->setVisible(choice_.column >= 0);
    if (choice_.column >= 0) {
        // The heading decides the sense of the box: a circle either leaves the record out or is
        // needed for it to be printed. Columns are counted from 1 in what the user sees.
        chkChoice->setText((choice_.excludes
                                ? QStringLiteral("列 %1「%2」で ○ のレコードを印刷しない(&X)")
                                : QStringLiteral("列 %1「%2」で ○ のレコードだけを印刷する(&X)"))
                               .arg(choice_.column + 1)
                               .arg(list_.ColumnName(choice_.column)));
        // The marks in the list apply from the start; the user can switch them off. Taking the
        // headings anew ticks the box again.
        chkChoice->setChecked(true);
    }
    filling_ = false;
}

void ListPrintDialog::ReadChosenSheet(int sheet) {
    if (sheet == listSheet_ || listPath_.isEmpty()) return;
    const int before = listSheet_;
    // Set before the read because ReadList takes the sheet to read from this member when the file
    // is the same. A failure puts the number back.
    listSheet_ = sheet;
    ListError error;
    // Without a mapping given, ReadList keeps the one shown if the new sheet has the same
    // headings, and else works out a default.
    if (!ReadList(listPath_, std::nullopt, error)) {
        listSheet_ = before;
        cmbSheetOfFile->setCurrentIndex(before);
        ShowMessage(*services_.messages, ReadErrorText(error), MsgButtons::Ok, MsgIcon::Critical);
    }
}

// Sets the encoding and sheet boxes to suit the file. It reads listPath_, haveList_, the list and
// the entries of the sheet box, so those have to be up to date before the call.
void ListPrintDialog::ShowFileKind() {
    const bool spreadsheet =
        !listPath_.isEmpty() && SpreadsheetKindOf(listPath_) != SpreadsheetKind::None;
    // A spreadsheet's cells are read as the sheet holds them: no encoding was told.
    cmbEncoding->setItemText(0, haveList_ && !spreadsheet ? AutoEncodingText(FoundEncoding())
                                                          : QStringLiteral("自動判別"));
    // Nor does the greyed box name an encoding chosen for a text list before (a remembered one).
    if (spreadsheet) {
        chosenEncoding_ = ListEncoding::Auto;
        cmbEncoding->setCurrentIndex(0);
    }
    lblEncoding->setEnabled(!spreadsheet);
    cmbEncoding->setEnabled(!spreadsheet);
    // A spreadsheet that could not be read has a path but no sheets to offer, and its box is
    // emptied and disabled.
    const bool sheets = spreadsheet && haveList_ && cmbSheetOfFile->count() > 0;
    lblSheetOfFile->setEnabled(sheets);
    cmbSheetOfFile->setEnabled(sheets);
    if (!sheets) {
        filling_ = true;
        cmbSheetOfFile->clear();
        filling_ = false;
    }
}

const QImage& ListPrintDialog::PreviewImage() const { return picSheet->Image(); }

// Loads the remembered choices and the remembered list. The encoding and the heading box are set
// before the read because ReadList takes its options from them.
void ListPrintDialog::Open() {
    const ListSettings remembered =
        services_.settings ? LoadListSettings(*services_.settings) : ListSettings();
    rememberedMapping_ = remembered.mapping;
    filling_ = true;
    chkHeadings->setChecked(remembered.firstRowHeadings);
    chosenEncoding_ = EncodingOfIndex(remembered.encoding);
    cmbEncoding->setCurrentIndex(int(chosenEncoding_));
    // A design of no known style has 0 labels, which would give the range 1 to 0; the max makes it
    // 1 to 1.
    const int labels = std::max(1, SheetViewOf(app_).labelCount);
    spnStartPos->setRange(1, labels);
    // A remembered position would leave labels of a fresh sheet blank without a word.
    spnStartPos->setValue(1);
    // The stored number may lie outside the entries, so it is held within them.
    cmbZoom->setCurrentIndex(std::clamp(remembered.previewZoom, 0, cmbZoom->count() - 1));
    filling_ = false;
    ShowItemNotes();
    if (!remembered.listPath.isEmpty()) {
        ListError error;
        // The mapping kept with the design comes before the one remembered for this user.
        const std::optional<ItemMapping> mapping =
            app_.Design.ListColumns.isEmpty() ? remembered.mapping : std::nullopt;
        // Passing no mapping sends ReadList to DefaultMappingOfDesign, which looks at the design's
        // kept columns first.
        if (!ReadList(remembered.listPath, mapping, error)) {
            txtListFile->setText(QDir::toNativeSeparators(remembered.listPath));
            // The path is kept although nothing was read. Choosing another encoding then tries the
            // file again, and SaveChoices does not lose it.
            listPath_ = remembered.listPath;
            QString text = ReadErrorText(error);
            // The text is written for a message box; in the status label its blank lines are
            // closed up.
            text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
            lblStatus->setText(text);
        }
    }
    // Without a list, ReadList did not get as far as setting the boxes and planning a run, so it
    // is done here. The preview then shows the design's own texts.
    if (!haveList_) {
        ShowFileKind();
        FillColumns();
        Replan();
    }
}

// Takes in a list completely or not at all: up to the test for failure no member is changed, so
// callers have to restore just what they set themselves. On success the mapping is the caller's,
// else the one shown if the headings are the same, else the design's default.
bool ListPrintDialog::ReadList(const QString& path, std::optional<ItemMapping> mapping,
                               ListError& error) {
    ListReadOptions options;
    options.encoding = chosenEncoding_;
    options.firstRowHeadings = chkHeadings->isChecked();
    // Compared as files and not as text, so another spelling of the same path still counts as the
    // same file.
    const bool sameFile = haveList_ && QFileInfo(path) == QFileInfo(listPath_);
    // A sheet number means something within its own file alone, so another file starts with its
    // first sheet.
    options.sheet = sameFile ? listSheet_ : 0;
    ListReadResult r;
    {
        // Covers the reading alone, so that a message about a failure is not shown under a busy
        // pointer.
        BusyScope busy(*services_.busy);
        r = ReadAddressListFile(path, options);
    }
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    // Another list with the same headings keeps the mapping shown.
    const QStringList headingsBefore = haveList_ ? HeadingsOf(list_) : QStringList();
    // Taken before list_ is replaced, while the boxes still describe the old list.
    const std::optional<ItemMapping> shown =
        haveList_ ? std::optional(MappingOfControls()) : std::nullopt;
    list_ = std::move(r.list);
    if (!mapping && shown && list_.firstRowHeadings && HeadingsOf(list_) == headingsBefore &&
        !headingsBefore.isEmpty())
        mapping = shown;
    // A file without sheet names gives a size of 0; the inner max turns the resulting -1 into 0,
    // so the index is 0.
    listSheet_ = std::clamp(options.sheet, 0, std::max(0, int(r.sheetNames.size()) - 1));
    filling_ = true;
    cmbSheetOfFile->clear();
    cmbSheetOfFile->addItems(r.sheetNames);
    cmbSheetOfFile->setCurrentIndex(listSheet_);
    filling_ = false;
    // Raised before the steps below, which treat the dialog as empty as long as this is false.
    haveList_ = true;
    // The ticks belong to the records of a file: another one starts with all ticked.
    if (!sameFile) unticked_.clear();
    // Forces FillRecords to build its rows again. The new list may have the same mapping and the
    // same number of records, and the old rows would otherwise stay.
    recordsMapping_.reset();
    listPath_ = path;
    txtListFile->setText(QDir::toNativeSeparators(path));
    // The order counts from here on: FillColumns makes the entries that ShowMapping selects, and
    // Replan reads the result once at the end.
    ShowFileKind();
    ShowListStatus();
    FindSpecialColumns();
    FillColumns();
    ShowMapping(mapping.value_or(DefaultMappingOfDesign(list_.columnCount)));
    Replan();
    return true;
}

// When a chosen encoding failed to decode the file, reads it once more without naming one. If that
// works, the user is told which encoding was found; otherwise the plain error text stands.
QString ListPrintDialog::ReadErrorText(const ListError& error) const {
    QString text = ListErrorText(error);
    if (error.kind != ListError::Kind::Undecodable || error.encoding == ListEncoding::Auto ||
        error.path.isEmpty())
        return text;
    ListReadOptions options;
    options.firstRowHeadings = chkHeadings->isChecked();
    ListReadResult told;
    {
        BusyScope busy(*services_.busy);
        told = ReadAddressListFile(error.path, options);
    }
    // The second attempt failed as well, so there is nothing better to suggest.
    if (!told.ok()) return text;
    // The advice to save the list in one of the two encodings does not fit a file that is in one
    // of them already.
    if (const qsizetype advice = text.lastIndexOf(QStringLiteral("\n\n")); advice > 0)
        text.truncate(advice);
    return text + QStringLiteral(
                      "\n\nこのファイルは、自動判別なら %1 のテキストとして読めます. "
                      "文字コードを「自動判別」にしてください.")
                      .arg(EncodingNameOf(told.list));
}

QString ListPrintDialog::FoundEncoding() const { return EncodingNameOf(list_); }

// Describes the list in use; for a spreadsheet it takes the sheet's name from the box, which
// therefore has to be filled already.
void ListPrintDialog::ShowListStatus() {
    QString text =
        SpreadsheetKindOf(listPath_) != SpreadsheetKind::None
            ? QStringLiteral("%1 行、%2 列 (表計算のファイル、シート「%3」)")
                  .arg(list_.rows.size())
                  .arg(list_.columnCount)
                  .arg(cmbSheetOfFile->currentText())
            : QStringLiteral("%1 行、%2 列 (%3、%4区切り)")
                  .arg(list_.rows.size())
                  .arg(list_.columnCount)
                  .arg(FoundEncoding(), list_.delimiter == u'\t' ? QStringLiteral("タブ")
                                                                 : QStringLiteral("コンマ"));
    // Two cases without records are told apart: a file with no rows at all, and one whose only row
    // was taken as headings.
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
    // The dialog object keeps the file chosen last; the first time it starts from the list in use.
    if (CommonDialog1->FileName.isEmpty()) CommonDialog1->FileName = listPath_;
    if (!CommonDialog1->ShowOpen() || CommonDialog1->FileName.isEmpty()) return;
    OpenChosenFile(CommonDialog1->FileName);
}

// Takes what was typed into the path box: quotes and file URLs are undone, a relative name is
// completed, and the file is opened if it exists. Enter and the loss of focus both lead here.
void ListPrintDialog::TakeTypedPath() {
    QString text = txtListFile->text().trimmed();
    // Written in the form the box shows, so that an untouched box compares equal. This makes a
    // second call harmless, as when Enter has taken the path and the focus leaves afterwards.
    const QString inUse = listPath_.isEmpty() ? QString() : QDir::toNativeSeparators(listPath_);
    // The box shows the list in use again; a path that reads replaces it.
    txtListFile->setText(inUse);
    if (text.isEmpty() || text == inUse) return;
    // A path copied from a file manager may come quoted, or as a file URL.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl url(text);
        if (url.isLocalFile()) text = url.toLocalFile();
    }
    if (text.isEmpty()) return;
    // A name without its folder is looked for beside the list in use, else in the home folder.
    const QString base =
        listPath_.isEmpty() ? QDir::homePath() : QFileInfo(listPath_).absolutePath();
    // An absolute path ignores the base. With /data/a/list.csv in use, "../b.csv" becomes
    // /data/b.csv.
    const QString path =
        QDir::cleanPath(QDir(base).absoluteFilePath(QDir::fromNativeSeparators(text)));
    // The list in use is not read again just because its path was typed in another way.
    if (path == listPath_) return;
    const QFileInfo info(path);
    QString refusal;
    // Both cases are settled here, so the user gets a clear reason and not an error from the
    // reader.
    if (!info.exists())
        refusal =
            QStringLiteral("ファイルが見つかりません. ファイルの名前と場所を確かめてください.");
    else if (info.isDir())
        refusal = QStringLiteral("フォルダです. 住所録のファイルの名前まで入力してください.");
    if (!refusal.isEmpty()) {
        ShowMessage(*services_.messages,
                    QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + refusal,
                    MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    OpenChosenFile(path);
}

void ListPrintDialog::OpenChosenFile(const QString& path) {
    const ListEncoding before = chosenEncoding_;
    // An encoding chosen by hand belonged to the former file, so the new one starts with
    // detection. If the read fails, the old choice comes back along with the old list.
    chosenEncoding_ = ListEncoding::Auto;
    // The same file again keeps the mapping; another one starts from column n to item n.
    const std::optional<ItemMapping> mapping = haveList_ && QFileInfo(path) == QFileInfo(listPath_)
                                                   ? std::optional(MappingOfControls())
                                                   : std::nullopt;
    ListError error;
    if (ReadList(path, mapping, error)) {
        // The box follows after success alone, so a failure leaves it showing the encoding still
        // in use.
        cmbEncoding->setCurrentIndex(0);
        return;
    }
    chosenEncoding_ = before;
    ShowMessage(*services_.messages, ReadErrorText(error), MsgButtons::Ok, MsgIcon::Critical);
}

// Tries three sources in turn: the mapping kept with the design, the one the headings suggest, and
// the plain default by column number.
ItemMapping ListPrintDialog::DefaultMappingOfDesign(int columnCount) const {
    const QString& keptText = app_.Design.ListColumns;
    // A clamp that changes anything means that the kept mapping names columns this list lacks. It
    // is then passed over as a whole and not used in part.
    if (const std::optional<ItemMapping> kept = ParseMapping(keptText);
        kept && !keptText.isEmpty() && ClampMapping(*kept, columnCount) == *kept)
        return *kept;
    if (const ItemMapping byHeadings = MappingByHeadings(); byHeadings != ItemMapping{})
        return byHeadings;
    // The last resort. Items that no label prints lose their column here, so a record is not
    // counted for a text that would not appear.
    ItemMapping m = DefaultMapping(columnCount);
    // A design of no known style has no labels to look at; it prints nothing anyway.
    if (SheetViewOf(app_).labelCount >= 1)
        for (int i = 0; i < kItemMax; ++i)
            if (PrintedOn(app_, i).empty()) m.columns[size_t(i)].clear();
    // Runs after the columns are settled, since it depends on which items were left without one.
    BlankUnmappedAddressees(m, app_.Design.Roles);
    return m;
}

// Tells beside an item's box where the design does not print it, as a column chosen there would
// not show up.
void ListPrintDialog::ShowItemNotes() {
    const int labels = SheetViewOf(app_).labelCount;
    for (int i = 0; i < kItemMax; ++i) {
        const std::vector<int> printed = PrintedOn(app_, i);
        QString note;
        // Without labels, for an unknown style, neither branch applies and the note stays empty.
        if (labels > 0 && printed.empty()) {
            note = QStringLiteral("印字しない");
        } else if (int(printed.size()) < labels) {
            // With 6 labels and the item printed on indexes 0, 1, 2 and 4, the labels 4 and 6 are
            // named. Up to four are listed; beyond that their number is given.
            QStringList off;
            for (int k = 0; k < labels; ++k)
                if (!std::binary_search(printed.begin(), printed.end(), k))
                    off << QString::number(k + 1);
            note = off.size() <= 4 ? QStringLiteral("ラベル %1 で印字しない").arg(off.join(u'・'))
                                   : QStringLiteral("%1 枚のラベルで印字しない").arg(off.size());
        }
        lblItemNote[size_t(i)]->setText(note);
        cmbItemColumn[size_t(i)]->setToolTip(
            note.isEmpty() ? QString()
                           : QStringLiteral("項目の設定で「印字しない」にしてあるラベルには、"
                                            "選んだ列も印刷されません."));
    }
}

// Makes the entries of the column boxes anew while keeping their choices. It also puts the record
// range back to the whole list, so a range the user had chosen is lost.
void ListPrintDialog::FillColumns() {
    filling_ = true;
    const int records = haveList_ ? list_.RecordCount() : 0;
    // The joins the headings suggest are offered to every item.
    std::vector<std::vector<int>> joins;
    // A join suggested for several items is offered once. The loop runs over a member of the
    // returned temporary, which stays alive for the length of the loop.
    for (const std::vector<int>& columns : MappingByHeadings().columns)
        if (columns.size() > 1 && std::find(joins.begin(), joins.end(), columns) == joins.end())
            joins.push_back(columns);
    for (QComboBox* c : cmbItemColumn) {
        // The choice is remembered by its columns and not by its position, which may differ in the
        // new list.
        const QVariant was = c->currentData();
        c->clear();
        c->addItem(kLabelText, EntryData({}));
        c->addItem(kBlankText, BlankEntryData());
        for (int col = 0; haveList_ && col < list_.columnCount; ++col)
            c->addItem(QStringLiteral("%1: %2").arg(col + 1).arg(list_.ColumnName(col)),
                       EntryData({col}));
        for (const std::vector<int>& columns : joins)
            c->addItem(JoinedEntryText(list_, columns), EntryData(columns));
        // A column that no longer exists is not found, and -1 becomes 0: the item goes back to the
        // label's own text.
        c->setCurrentIndex(std::max(0, c->findData(was)));
        c->setEnabled(haveList_);
    }
    // Without records both boxes run from 0 to 0; with 120 records they run from 1 to 120.
    spnFrom->setRange(records ? 1 : 0, std::max(records, 0));
    spnTo->setRange(records ? 1 : 0, std::max(records, 0));
    spnFrom->setValue(records ? 1 : 0);
    spnTo->setValue(records);
    filling_ = false;
}

// The counterpart of ShowMapping: reads the mapping back from the data of the chosen entries, not
// from their captions.
ItemMapping ListPrintDialog::MappingOfControls() const {
    ItemMapping m;
    for (int i = 0; i < kItemMax; ++i) {
        const QComboBox* box = cmbItemColumn[size_t(i)];
        m.columns[size_t(i)] = ColumnsOfEntry(box, box->currentIndex());
        m.blank[size_t(i)] = IsBlankEntry(box, box->currentIndex());
    }
    return m;
}

// An item set to 空欄 counts as unmapped too, since it takes nothing from the list.
bool ListPrintDialog::NoItemMapped() const {
    return std::all_of(cmbItemColumn.begin(), cmbItemColumn.end(), [](const QComboBox* c) {
        return ColumnsOfEntry(c, c->currentIndex()).empty();
    });
}

// Makes a run of the design's own texts. Its pointer to noList_ is also the mark by which
// ShowCounts and the checks tell it from a run of the list.
MergeRun ListPrintDialog::CopiesRun(int copies) const {
    MergeRun run;
    // The run holds pointers to app_ and noList_ and no copies, so it must not outlive them.
    run.design = &app_;
    run.list = &noList_;
    run.rules.roles = app_.Design.Roles;
    run.rules.honorific = app_.Design.NameHonorific;
    const int labels = SheetViewOf(app_).labelCount;
    // Every position holds a "record" that takes nothing of the list: the design's own label.
    if (labels >= 1 && copies > 0)
        run.plan = MergePlan(std::vector<int>(size_t(copies), 0), labels, spnStartPos->value());
    return run;
}

// The single place where run_ is made from the controls. Everything derived from it is refreshed
// here, so a new control that affects printing needs to do no more than call this.
void ListPrintDialog::Replan() {
    // The box's caption stays enabled: a disabled label is unreadable on the form's grey.
    const bool copies = NoItemMapped();
    spnCopies->setEnabled(copies);
    // A list read anew, or its headings row taken or given back: every record is ticked.
    const size_t records = haveList_ ? size_t(list_.RecordCount()) : 0;
    // A different number of records shows that the ticks belong to another list. With an equal
    // number they stay, which lets them survive a second read of the same file.
    if (unticked_.size() != records) unticked_.assign(records, false);
    // Copies are printed when no item takes a column and their number is above zero. In the other
    // cases a list, if there is one, makes the run.
    if (copies && spnCopies->value() > 0) {
        run_ = CopiesRun(spnCopies->value());
    } else if (haveList_) {
        MergeOptions options;
        options.mapping = MappingOfControls();
        options.startPosition = spnStartPos->value();
        options.from = spnFrom->value();
        options.to = spnTo->value();
        options.honorificColumn = honorificColumn_;
        if (chkChoice->isChecked()) options.choice = choice_;
        // The record numbers handed over count from 1, like from and to: an unticked record at
        // index 4 goes in as 5.
        for (size_t r = 0; r < unticked_.size(); ++r)
            if (unticked_[r]) options.excluded.push_back(int(r) + 1);
        run_ = MakeMergeRun(app_, list_, options);
    } else {
        // Without a list the run holds the design alone, and DrawPreview sees from the missing
        // list that it has to show the design's texts.
        run_ = MergeRun();
        run_.design = &app_;
    }
    run_.drawBarcode = barcodeDrawer_;
    // The mark belonged to a label of the run before.
    markedSheet_ = markedPosition_ = -1;
    ShowCounts();
    // Follows from the run just made, so a run without sheets cannot be sent to the printer.
    cmdPrint->setEnabled(run_.SheetCount() > 0);
    FillOverflows();
    FillPostcodeChecks();
    FillRecords();
    // Stays on the sheet shown as long as it exists. If the sixth sheet was shown (index 5) and
    // three are left, the last one, index 2, comes up.
    ShowSheet(std::min(sheet_, std::max(0, run_.SheetCount() - 1)));
}

void ListPrintDialog::ShowCounts() {
    // Comes before the other cases, because without a known style there are no positions to count
    // on.
    if (!SheetViewOf(app_).style) {
        lblCounts->setText(QStringLiteral(
            "用紙の種類が分からないため、印刷できません. 項目の設定で用紙を選んでください."));
        return;
    }
    const int sheets = run_.SheetCount();
    const bool records = haveList_ && list_.RecordCount() > 0;
    // This compares addresses: the run of copies points to noList_, whatever list is open beside
    // it.
    if (run_.list == &noList_) {
        QString text = QStringLiteral("ラベルの文字 %1 枚、用紙 %2 枚")
                           .arg(run_.plan.RecordCount())
                           .arg(sheets);
        if (records)
            text += QStringLiteral(
                "\nどの項目にも住所録の列を選んでいないため、\n住所録のレコードは印刷しません.");
        lblCounts->setText(text);
        return;
    }
    QString text = QStringLiteral("印刷するレコード %1 件 (全 %2 件)、用紙 %3 枚")
                       .arg(run_.plan.RecordCount())
                       .arg(haveList_ ? list_.RecordCount() : 0)
                       .arg(sheets);
    // Two reasons for having nothing to print are told apart: no column was chosen at all, or the
    // chosen columns are empty for the records in range.
    if (records && NoItemMapped())
        text += QStringLiteral(
            "\nどの項目にも住所録の列を選んでいないため、\n印刷するレコードがありません.\n"
            "同じラベルを何枚も印刷するときは、\nラベルの文字を印刷する枚数を入れてください.");
    else if (records && run_.plan.RecordCount() == 0)
        text += QStringLiteral(
            "\n選んだ列が、範囲のどのレコードでも空のため、\n印刷するレコードがありません.");
    lblCounts->setText(text);
}

void ListPrintDialog::FillOverflows() {
    lstOverflow->clear();
    // The search applies to records of the list alone; a run of copies or an empty run clears the
    // list and its heading.
    if (!haveList_ || run_.list != &list_ || run_.plan.RecordCount() == 0) {
        lblOverflow->setText(QString());
        lstOverflow->setEnabled(false);
        return;
    }
    BusyScope busy(*services_.busy);
    // The label texts are handed over too, because items without a column print the design's own
    // text beside the record's.
    const std::vector<TextOverflow> found =
        FindOverflows(list_, run_.plan, run_.mapping, run_.rules, app_.LabelSettings, *meter_, -1,
                      &app_.LabelTexts, FindSheetStyle(app_.LabelStyle));
    lstOverflow->setEnabled(!found.empty());
    if (found.empty()) {
        lblOverflow->setText(QStringLiteral("ラベルからはみ出す文字はありません."));
        return;
    }
    // The edges passed: along a line its right edge (a column's bottom edge), across the lines
    // of a wrapped item or of the joint names its bottom edge (a column's left edge).
    // A wrapped item may only be drawn over another item (TextOverflow::overlaps).
    auto passes = [](const TextOverflow& o) {
        // Without an overlap a finding has to be about an edge, so the last test makes it count as
        // one. No finding is thus left out of both counts.
        return o.cut || o.textWidth > o.room || o.across > 0 || o.overlaps < 0;
    };
    bool right = false, bottom = false, left = false;
    // One text can add to both numbers, when it passes an edge and also lies over another item.
    size_t passing = 0, overlapping = 0;
    for (const TextOverflow& o : found) {
        if (o.overlaps >= 0) ++overlapping;
        if (!passes(o)) continue;
        ++passing;
        // For a horizontal item, a width of 900 in a room of 800 sets the right edge. A text that
        // fits in width but is 50 too high sets the bottom edge alone.
        const bool along = o.cut || o.textWidth > o.room || o.across <= 0;
        (o.vertical ? bottom : right) |= along;
        if (o.across > 0) (o.vertical ? left : bottom) = true;
    }
    QStringList edges;
    if (right) edges << QStringLiteral("右端");
    if (bottom) edges << QStringLiteral("下端");
    if (left) edges << QStringLiteral("左端");
    const QString edge = edges.join(u'か');
    QString heading;
    if (passing > 0)
        heading =
            QStringLiteral("ラベルの%1からはみ出す文字が %2 件あります.\n").arg(edge).arg(passing);
    if (overlapping > 0)
        heading += QStringLiteral("折り返した行がほかの項目に重なる文字が %1 件あります.\n")
                       .arg(overlapping);
    lblOverflow->setText(
        heading + QStringLiteral("短くするか、項目の設定で文字の大きさを小さくしてください.\n"
                                 "行をダブルクリックすると、そのラベルを用紙に表示します:"));
    // The rows give the line number in the file; the plan gives the order in which records are
    // printed.
    const std::span<const ListRow> records = list_.Records();
    const std::vector<int>& planned = run_.plan.Records();
    for (size_t n = 0; n < found.size() && n < size_t(kOverflowsListed); ++n) {
        const TextOverflow& o = found[n];
        const QString& text = o.text;
        // What happens to it: how far it passes the edge, what its second line is drawn over.
        QString what;
        // The excess is rounded up to a tenth, so that a small one does not read as 0.0: 50 twips
        // are 0.88 mm and are shown as 0.9.
        if (passes(o))
            what = QStringLiteral("%1 ㎜ はみ出し")
                       .arg(std::ceil(std::max(o.textWidth - o.room, o.across) / kTwipsPerMm * 10) /
                                10,
                            0, 'f', 1);
        if (o.overlaps >= 0)
            what += (what.isEmpty() ? QString() : QStringLiteral("、")) +
                    QStringLiteral("折り返した行が%1に重なり").arg(ItemCaption(o.overlaps));
        // The record's text goes in last, so that a "%1" within it meets no further arg call.
        auto* entry = new QListWidgetItem(QStringLiteral("レコード %1 (%2 行目) %3: %4ます 「%5」")
                                              .arg(o.record + 1)
                                              .arg(records[size_t(o.record)].line)
                                              .arg(ItemCaption(o.item))
                                              .arg(what)
                                              .arg(text),
                                          lstOverflow);
        // The run's records are in the list's order: where this one is in the run.
        const auto at = std::lower_bound(planned.begin(), planned.end(), o.record);
        // What is stored is the place in the run and not the record: with records 0, 3 and 4
        // planned, record 3 is stored as 1. An entry without it, such as the closing line with the
        // count of the rest, is ignored when activated.
        if (at != planned.end() && *at == o.record)
            entry->setData(Qt::UserRole, int(at - planned.begin()));
    }
    if (found.size() > size_t(kOverflowsListed))
        lstOverflow->addItem(
            QStringLiteral("ほか %1 件").arg(found.size() - size_t(kOverflowsListed)));
}

void ListPrintDialog::FillRecords() {
    const int records = haveList_ ? list_.RecordCount() : 0;
    const ItemMapping mapping = haveList_ ? MappingOfControls() : ItemMapping{};
    // The records the choice column leaves out are shown unticked and greyed, with a note: the
    // user's own ticks are kept for them, and the column's box turns them on again.
    const RecordChoice choice = haveList_ && chkChoice->isChecked() && choice_.column >= 0 &&
                                        choice_.column < list_.columnCount
                                    ? choice_
                                    : RecordChoice{};
    // Nothing that the rows show has changed, so they stay, along with the scroll position and the
    // current row. A tick needs no rebuild, because the row the user clicked already shows it.
    if (recordsMapping_ && *recordsMapping_ == mapping && recordsChoice_ == choice &&
        lstRecords->count() == records)
        return;
    recordsMapping_ = mapping;
    recordsChoice_ = choice;
    const QString choiceNote = choice.column >= 0 ? QStringLiteral("　(列 %1「%2」で印刷しない)")
                                                        .arg(choice.column + 1)
                                                        .arg(list_.ColumnName(choice.column))
                                                  : QString();
    // The name first, then the other mapped items in their order.
    std::vector<int> naming;
    // The first pass takes items with the name role, the second the others, up to three in all. If
    // items 1 and 4 are mapped and 4 is the name, the row begins with item 4.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kItemMax; ++i)
            if (!mapping.columns[size_t(i)].empty() &&
                (app_.Design.Roles[size_t(i)] == ItemRole::Name) == (pass == 0) &&
                naming.size() < size_t(kItemsNamingARecord))
                naming.push_back(i);
    // Saved and put back, so this can also run while a caller has the flag raised.
    const bool was = filling_;
    filling_ = true;
    lstRecords->clear();
    for (int record = 0; record < records; ++record) {
        QStringList texts;
        for (int i : naming) {
            QStringList values;
            for (int column : mapping.columns[size_t(i)]) {
                const QString value = list_.Value(record, column);
                if (!value.isEmpty()) values << value;
            }
            if (!values.isEmpty()) texts << values.join(u' ');
        }
        // Covers both senses of the column: where marks exclude, a marked record is out; where
        // marks select, an unmarked one is out.
        const bool chosenOut =
            choice.column >= 0 &&
            MarksRecord(list_.Value(record, choice.column), choice.excludes) == choice.excludes;
        auto* row = new QListWidgetItem(
            QStringLiteral("%1: %2").arg(record + 1).arg(texts.join(QStringLiteral("　"))) +
            (chosenOut ? choiceNote : QString()));
        // The size is tested first, so a record without an entry counts as ticked.
        const bool left = size_t(record) < unticked_.size() && unticked_[size_t(record)];
        if (chosenOut) {
            // Leaving out the enabled and checkable flags greys the row and keeps clicks and the
            // find box from ticking it. unticked_ is not touched, so the user's own tick returns
            // when the column's box is switched off.
            row->setFlags(Qt::ItemIsSelectable);
            row->setCheckState(Qt::Unchecked);
        } else {
            row->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            row->setCheckState(left ? Qt::Unchecked : Qt::Checked);
        }
        // The slot for changed ticks finds the record by this number and not by the row's text.
        row->setData(Qt::UserRole, record);
        lstRecords->addItem(row);
    }
    filling_ = was;
    lstRecords->setEnabled(records > 0);
    txtFindRecord->setEnabled(records > 0);
    // New rows start out visible, so the search text is applied to them again.
    FindRecords();
}

void ListPrintDialog::FindRecords() {
    // Full- and half-width forms and letter case do not matter.
    const QString wanted =
        txtFindRecord->text().trimmed().normalized(QString::NormalizationForm_KC);
    // The first match becomes the current row, which is the one Enter in the find box ticks or
    // unticks.
    QListWidgetItem* first = nullptr;
    for (int n = 0; n < lstRecords->count(); ++n) {
        QListWidgetItem* row = lstRecords->item(n);
        // Both sides are brought to the same form, so a full-width "ＡＢＣ" finds "abc". The search
        // covers the whole row, including its number and its note.
        const bool shown = wanted.isEmpty() || row->text()
                                                   .normalized(QString::NormalizationForm_KC)
                                                   .contains(wanted, Qt::CaseInsensitive);
        // Hiding a row does not change its tick: records that the search hides are printed all the
        // same.
        row->setHidden(!shown);
        if (shown && !first) first = row;
    }
    // With no match the current row stays a hidden one, which the handler for Enter refuses.
    if (!wanted.isEmpty() && first) {
        lstRecords->setCurrentItem(first);
        lstRecords->scrollToItem(first);
    }
}

void ListPrintDialog::FillPostcodeChecks() {
    lstPostcodes->clear();
    // Disabled until findings are known, so the early returns below need not see to it.
    lstPostcodes->setEnabled(false);
    if (!haveList_ || run_.list != &list_) {
        lblPostcodes->setText(QString());
        return;
    }
    // The search sits in a function of its own so that the busy pointer ends with it, before the
    // results are filled in.
    const PostcodeProblems problems = [this] {
        BusyScope busy(*services_.busy);
        // The data is loaded when the mapping and the roles first call for a check, then kept for
        // later runs. If the source gives nothing, the next check asks it again.
        if (!postcodes_ && postcodeSource_ && ChecksPostcodes(run_.mapping, run_.rules.roles))
            postcodes_ = postcodeSource_();
        return FindPostcodeProblems(list_, run_.plan, run_.mapping, run_.rules.roles,
                                    postcodes_.get(), kOverflowsListed);
    }();
    // Comes before the other results, since without data a count of zero would read as if the
    // postcodes had been found in order.
    if (problems.state == PostcodeProblems::State::NoData) {
        lblPostcodes->setText(
            QStringLiteral("郵便番号のデータがないため、郵便番号は確かめられません."));
        return;
    }
    if (problems.state == PostcodeProblems::State::NoPostcode) {
        lblPostcodes->setText(QStringLiteral(
            "役割が郵便番号の項目に列を選ぶと、郵便番号と住所が合うかを確かめます."));
        return;
    }
    const std::span<const ListRow> records = list_.Records();
    // Holds no more than the limit given to the search, while found counts them all; the
    // difference goes into the closing line.
    for (const PostcodeProblem& p : problems.listed) {
        auto* entry = new QListWidgetItem(QStringLiteral("レコード %1 (%2 行目) 「%3」: %4")
                                              .arg(p.record + 1)
                                              .arg(records[size_t(p.record)].line)
                                              .arg(p.postcode, p.check.why),
                                          lstPostcodes);
        // Stored under the same role as in the overflow list, so that ShowOverflowOnSheet serves
        // both.
        entry->setData(Qt::UserRole, p.r);
    }
    const int found = problems.found;
    if (found > kOverflowsListed)
        lstPostcodes->addItem(QStringLiteral("ほか %1 件").arg(found - kOverflowsListed));
    lstPostcodes->setEnabled(found > 0);
    lblPostcodes->setText(
        found == 0 ? QStringLiteral("郵便番号と住所の合わないレコードはありません.")
                   : QStringLiteral("郵便番号を確かめたいレコードが %1 件あります.\n"
                                    "行をダブルクリックすると、そのラベルを用紙に表示します:")
                         .arg(found));
}

void ListPrintDialog::ShowOverflowOnSheet(const QListWidgetItem* entry) {
    if (!entry || !entry->data(Qt::UserRole).isValid()) return;
    const int r = entry->data(Qt::UserRole).toInt();
    // Guards the plan's lookups against a place that the present run does not have.
    if (r < 0 || r >= run_.plan.RecordCount()) return;
    // Set before ShowSheet, which draws the preview and with it the frame around the marked label.
    markedSheet_ = run_.plan.SheetOf(r);
    markedPosition_ = run_.plan.PositionOf(r);
    ShowSheet(markedSheet_);
    const SheetView design = SheetViewOf(app_);
    if (!design.style) return;
    // Scrolled into view when the zoom makes the sheet larger than its box.
    const LabelRect rect = LabelRectOf(*design.style, markedPosition_);
    const double zoom = PreviewZoom();
    const double tppX = TwipsPerPixelX(this), tppY = TwipsPerPixelY(this);
    // The point is the label's middle and the margins are half its size, so the whole label comes
    // into view. A label from 1000 to 5000 twips at zoom 0.5 and 15 twips per pixel gives a middle
    // of 100 pixels and a margin of 66.
    picSheetScroll->ensureVisible(int((rect.left + rect.right) / 2 * zoom / tppX),
                                  int((rect.top + rect.bottom) / 2 * zoom / tppY),
                                  int((rect.right - rect.left) / 2 * zoom / tppX),
                                  int((rect.bottom - rect.top) / 2 * zoom / tppY));
}

double ListPrintDialog::PreviewZoom() const { return kViewZooms[size_t(PreviewZoomType())]; }
int16_t ListPrintDialog::PreviewZoomType() const {
    // Without a current entry the box reports -1, which becomes the first zoom.
    return int16_t(std::clamp(cmbZoom->currentIndex(), 0, cmbZoom->count() - 1));
}

// Brings any number into range, so the buttons, the jump box and Replan need not check theirs.
// With no sheets it shows sheet 0 without a caption and still draws.
void ListPrintDialog::ShowSheet(int sheet) {
    const int sheets = run_.SheetCount();
    sheet_ = std::clamp(sheet, 0, std::max(0, sheets - 1));
    lblSheet->setText(sheets ? QStringLiteral("用紙 %1 / %2 枚目").arg(sheet_ + 1).arg(sheets)
                             : QString());
    cmdPrevSheet->setEnabled(sheet_ > 0);
    cmdNextSheet->setEnabled(sheet_ + 1 < sheets);
    filling_ = true;
    // The range has to be set before the value, which would otherwise be cut to the old range.
    // With no sheets it is 1 to 1 and the box is disabled.
    spnJumpSheet->setRange(1, std::max(1, sheets));
    spnJumpSheet->setValue(sheet_ + 1);
    filling_ = false;
    spnJumpSheet->setEnabled(sheets > 1);
    DrawPreview();
}

void ListPrintDialog::DrawPreview() {
    const SheetView design = SheetViewOf(app_);
    // With an unknown style the first known one lends its paper size, so that there is a sheet to
    // draw on.
    const SheetStyle& style = design.style ? *design.style : SheetStyles()[0];
    const double zoom = PreviewZoom();
    const double tppX = TwipsPerPixelX(this), tppY = TwipsPerPixelY(this);
    // Twips times zoom over twips per pixel: a width of 11906 at zoom 0.5 and 15 twips per pixel
    // gives 397 pixels.
    picSheet->SetPaperSize(QSize(int(std::lround(style.paperWidth * zoom / tppX)),
                                 int(std::lround(style.paperHeight * zoom / tppY))));
    {
        // Lives in a block of its own, so that painting on the image has ended before the widget
        // is asked to show it.
        PainterSurface surface(picSheet->Image(), tppX, tppY);
        // Until a list is chosen every item reads "(ラベルの文字)", so the sheet shows the
        // design's own texts.
        const LabelTextArray merged =
            run_.list ? MergedSheetLabels(run_, sheet_) : LabelTextArray();
        // The copy of the design's view may then point to the merged texts, which have to stay
        // alive until DrawSheet returns.
        SheetView view = design;
        if (run_.list) view.texts = &merged;
        view.drawBarcode = barcodeDrawer_;
        view.zoom = zoom;
        view.zoomType = PreviewZoomType();
        DrawSheet(view, surface);
        // The mark belongs to one sheet; on the others nothing is framed. Replan clears it.
        if (design.style && markedSheet_ == sheet_ && markedPosition_ >= 0) {
            // A frame just inside the label's edges, over whatever the label holds.
            const LabelRect r = LabelRectOf(*design.style, markedPosition_);
            // The inset grows and shrinks with the zoom, while the width of the line stays the
            // same.
            constexpr double kInset = 45;  // twips at 100 %
            surface.SetDrawStyle(Surface::Solid);
            surface.SetDrawWidth(3);
            surface.SetForeColor(kMarkColour);
            surface.Box((r.left + kInset) * zoom, (r.top + kInset) * zoom,
                        (r.right - kInset) * zoom, (r.bottom - kInset) * zoom);
        }
    }
    picSheet->update();
}

// Asks for the printer and the range of sheets, prints with a progress window, and closes the
// dialog after success alone. Cancelling or a printer problem leaves it open with the run
// unchanged.
void ListPrintDialog::Print() {
    const int sheets = run_.SheetCount();
    if (sheets == 0 || !CommonDialog1) return;
    CommonDialog1->DialogTitle = QStringLiteral("印刷");
    CommonDialog1->Flags = 0;  // the print dialog, with its page range
    CommonDialog1->Min = 1;
    CommonDialog1->Max = sheets;
    CommonDialog1->FromPage = 1;
    CommonDialog1->ToPage = sheets;
    // The print dialog shows the sheet's paper, and the run prints on it whatever was chosen.
    const SheetStyle* style = FindSheetStyle(app_.LabelStyle);
    if (services_.printer && style) services_.printer->UsePaperOf(*style);
    if (!CommonDialog1->ShowPrinter()) return;
    if (services_.printer && style) services_.printer->UsePaperOf(*style);
    // The dialog counts sheets from 1, the run from 0. A range turned round is narrowed to its
    // first sheet: from 5 to 2 of 6 gives index 4 for both ends.
    const int first = std::clamp(CommonDialog1->FromPage, 1, sheets) - 1;
    const int last = std::clamp(CommonDialog1->ToPage, first + 1, sheets) - 1;

    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("frmListPrintProgress"));
    progress.setWindowTitle(kAppName);
    progress.setCancelButtonText(QStringLiteral("中止"));
    progress.setRange(0, last - first + 1);
    // Shows the window at once; by default Qt waits to see whether the work takes long.
    progress.setMinimumDuration(0);
    // Blocks this dialog during the run, so that events handled in between cannot change run_
    // while it is being printed.
    progress.setWindowModality(Qt::WindowModal);
    // With these two off, the window does not close or reset itself on reaching the last step; it
    // is hidden below once the outcome is known.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    RunOutcome outcome;
    {
        BusyScope busy(*services_.busy);
        // run_ is printed as the preview showed it. The function passed in reports progress before
        // the printing goes on, and its false result asks for a stop.
        outcome =
            PrintMergedSheets(run_, services_.printer, first, last, [&](int sheet, int done, int) {
                progress.setLabelText(QStringLiteral("用紙 %1 / %2 枚目を印刷しています...")
                                          .arg(sheet + 1)
                                          .arg(sheets));
                progress.setValue(done);
                // Lets the click on 中止 arrive; without it wasCanceled would not change during the
                // run.
                QCoreApplication::processEvents();
                return !progress.wasCanceled();
            });
    }
    progress.setValue(progress.maximum());
    progress.hide();
    switch (outcome) {
        case RunOutcome::Printed:
            // The mapping of a list run is kept with the design, for the next list of the same
            // headings.
            if (run_.list == &list_) {
                const QString kept = MappingText(run_.mapping);
                // The document counts as changed just when the kept text differs, so printing
                // again with the same columns does not mark it.
                if (kept != app_.Design.ListColumns) {
                    app_.Design.ListColumns = kept;
                    MarkDataChanged(app_);
                }
            }
            // Leads through done, so the choices are saved on this way out as well.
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
    // Also holds a path that could not be read at opening, so a file that is missing for a while
    // is not forgotten.
    s.listPath = listPath_;
    // Without a list the controls hold no mapping: the remembered one stays.
    s.mapping = haveList_ ? std::optional(MappingOfControls()) : rememberedMapping_;
    s.firstRowHeadings = chkHeadings->isChecked();
    s.startPosition = spnStartPos->value();
    s.previewZoom = PreviewZoomType();
    // The cast is undone by EncodingOfIndex when the settings are loaded.
    s.encoding = int(chosenEncoding_);
    SaveListSettings(s, *services_.settings);
}

// Printing, cancelling, Esc and the close box all pass here, which makes it the one place to save.
void ListPrintDialog::done(int result) {
    SaveChoices();
    QDialog::done(result);
}

// Gives Enter a meaning of its own in the path box, the jump box, the two problem lists and the
// find box. Returning true keeps the key from the dialog, whose default button would start
// printing.
bool ListPrintDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtListFile) {
                TakeTypedPath();
                return true;
            }
            if (watched == spnJumpSheet) {
                // With keyboard tracking off, the typed digits are not yet the box's value; this
                // takes them in before the value is read.
                spnJumpSheet->interpretText();
                ShowSheet(spnJumpSheet->value() - 1);
                return true;
            }
            if (watched == lstOverflow || watched == lstPostcodes) {
                ShowOverflowOnSheet(static_cast<QListWidget*>(watched)->currentItem());
                return true;
            }
            // Enter in the find box ticks or unticks the record found (not one the choice
            // column leaves out).
            if (watched == txtFindRecord) {
                // Changing the tick raises itemChanged, whose slot records it and plans the run
                // again, just as a click on the row does.
                if (QListWidgetItem* row = lstRecords->currentItem();
                    row && !row->isHidden() && (row->flags() & Qt::ItemIsUserCheckable))
                    row->setCheckState(row->checkState() == Qt::Checked ? Qt::Unchecked
                                                                        : Qt::Checked);
                // Consumed even when there is no row to tick, so that Enter after a search without
                // a match does not start printing.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace yorimaru
