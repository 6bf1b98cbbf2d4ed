#include "ui/settings/itemsettingdialog.h"

#include "document/fontstyle.h"
#include "document/itemcaption.h"
#include "document/itemdraw.h"
#include "document/itemfields.h"
#include "document/textforms.h"
#include "document/windowsrgb.h"
#include "lists/overflow.h"
#include "platform/busypointer.h"
#include "platform/help.h"
#include "platform/modalrunner.h"
#include "postcode/barcodeitem.h"
#include "postcode/postcodetable.h"
#include "render/itemdrawing.h"
#include "settings/settingsops.h"
#include "ui/correct/poscorrectdialog.h"
#include "ui/settings/itemroledialog.h"
#include "ui/settings/settingcopydialog.h"
#include "ui/settings/sheetstyledialog.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/onscreen.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/tabstrip.h"
#include "ui/widgets/tabstripframe.h"
#include "ui/widgets/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace yorimaru {

namespace {

// The box scale as typed, as stored: empty and 100 are 0, a number below or above the range is
// the nearest end of it; anything else keeps `kept`.
int16_t BoxScaleOfText(const QString& text, int16_t kept) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) return kept;
    const int v = std::clamp(n, kMinBoxScale, kMaxBoxScale);
    return v == 100 ? int16_t(0) : int16_t(v);
}

// The writing direction and fit lists at the end of each row, and what the dialog and the
// frames that span it are widened by to make room for them (twips).
constexpr double kDirectionLeft = 6765, kDirectionWidth = 1380;
// Each list is as wide as its longest entry (何もしない, 郵便番号枠(枠も印刷)) needs.
constexpr double kFitLeft = kDirectionLeft + kDirectionWidth + 90, kFitWidth = 1350;
// The drawing list after it: text, postcode boxes, barcode.
constexpr double kDrawLeft = kFitLeft + kFitWidth + 60, kDrawWidth = 2250;
// The postcode boxes' scale after it: a box of three digits and its unit.
constexpr double kScaleLeft = kDrawLeft + kDrawWidth + 60, kScaleWidth = 420;
// The role of the item number last, after the scale's unit: the same on every label.
constexpr double kRoleLeft = kScaleLeft + 450 + 240 + 60, kRoleWidth = 1230;
constexpr double kWiden = kRoleLeft + kRoleWidth + 135 - 6855;
constexpr double kWidth = 8145 + kWiden, kHeight = 7635;            // twips, the dialog's frame
constexpr double kPanelWidth = 6855 + kWiden, kPanelHeight = 5910;  // picItemScroll, twips
constexpr double kRowTop = 630, kRowPitch = 540, kRowHeight = 285;
constexpr double kButtonWidth = 1230, kButtonHeight = 375, kButtonTop = 7200;
constexpr int kHelpTopic = 13;
constexpr int kPositionDigits = 3;
const QColor kPanelGrey(0xC0, 0xC0, 0xC0);  // &H00C0C0C0&

void Place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipsToPx(left, top, width, height));
}

// Moves a widget to a place in twips and gives it a width, keeping its natural height.
void PlaceNatural(QWidget* w, double left, double top, double width) {
    w->setGeometry(TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), w->sizeHint().height());
}

float ToFloat(double v) {
    constexpr double m = std::numeric_limits<float>::max();
    if (std::isnan(v)) return 0;
    return float(std::clamp(v, -m, m));
}

// The boxes of an item's start position: digits only, at most three of them; Backspace does
// nothing; Delete and the arrow keys edit as usual; the whole text is selected on entering.
class PositionBox final : public QLineEdit {
public:
    explicit PositionBox(QWidget* parent) : QLineEdit(parent) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Backspace:
                e->accept();
                return;
            case Qt::Key_Insert:
                if (e->modifiers() & Qt::ShiftModifier) {
                    e->accept();
                    return;
                }  // paste
                break;
            case Qt::Key_Delete:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                QLineEdit::keyPressEvent(e);
                return;
            default:
                break;
        }
        const QString t = e->text();
        if (t.isEmpty()) {  // a key that types nothing (Shift, F-keys)
            QLineEdit::keyPressEvent(e);
            return;
        }
        // A character: digits only, and no fourth one. Control characters (Ctrl+V and the
        // like) are characters too and go the same way.
        const bool digits =
            std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits && text().size() - selectedText().size() + t.size() <= kPositionDigits)
            QLineEdit::keyPressEvent(e);
        else
            e->accept();
    }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        selectAll();
        // The click that brought the focus would put the cursor at the mouse and drop the
        // selection; that one press is left out.
        keepSelectionOnPress_ = e->reason() == Qt::MouseFocusReason;
    }
    void focusOutEvent(QFocusEvent* e) override {
        keepSelectionOnPress_ = false;
        QLineEdit::focusOutEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton) {
            e->accept();
            return;
        }  // the selection's paste
        if (keepSelectionOnPress_) {
            keepSelectionOnPress_ = false;
            e->accept();
            return;
        }
        QLineEdit::mousePressEvent(e);
    }

private:
    bool keepSelectionOnPress_ = false;
};

const char16_t* const kCuttingLineEntries[] = {
    u"\"＋\"を各ｺｰﾅｰに印刷する", u"\"・\"を各ｺｰﾅｰに印刷する", u"実線を印刷する",
    u"鎖線を印刷する",           u"点線を印刷する",           u"一点鎖線を印刷する",
    u"二点鎖線を印刷する"};
const char16_t* const kRuledLineEntries[] = {u"細線を印刷する",
                                             u"中線を印刷する",
                                             u"太線を印刷する",
                                             u"細線を印刷する(角を丸める)",
                                             u"中線を印刷する(角を丸める)",
                                             u"太線を印刷する(角を丸める)"};

// The platform's look with less room beside each tab's caption.
class NarrowTabStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Keeps the focused control of the rows in sight and lets the wheel over the rows move the scroll
// bar, as the item input dialog does.
class RowWatcher final : public QObject {
public:
    RowWatcher(QWidget* window, QWidget* rows, QScrollBar* bar, double rowPitch)
        : QObject(window), window_(window), rows_(rows), bar_(bar), pitch_(rowPitch) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->parentWidget() == rows_)
                ScrollIntoView(w);
        } else if (event->type() == QEvent::Wheel) {
            QCoreApplication::sendEvent(bar_, event);
            return true;
        }
        return false;
    }

private:
    void ScrollIntoView(const QWidget* w) {
        const double ty = TwipsPerPixelY(window_);
        const int margin = std::max(0, (TwipsToPxY(pitch_, window_) - w->height()) / 2);
        const int top = w->y() - margin, bottom = w->y() + w->height() + margin;
        const int shown = -rows_->y(), height = rows_->parentWidget()->height();
        if (top < shown)
            bar_->setValue(int(std::lround(std::max(0, top) * ty)));
        else if (bottom > shown + height)
            bar_->setValue(int(std::lround((bottom - height) * ty)));
    }

    QWidget* window_;
    QWidget* rows_;
    QScrollBar* bar_;
    double pitch_;  // twips
};

// Selects option `index` of a pair, or none for any other value.
void SelectOption(QButtonGroup* group, int index) {
    if (QAbstractButton* b = group->button(index)) {
        b->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// Selects entry `index` of a list, or no entry for an index outside it.
void SelectEntry(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

}  // namespace

QString DecimalText(float value) {
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return QStringLiteral("0");
    return QString::fromLatin1(buf, r.ptr - buf);
}

double NumericValue(const QString& text) { return LenientNumber(text); }

ItemSettingDialog::ItemSettingDialog(App& app, const Services& services, QWidget* mainWindow,
                                     std::function<void()> refreshPreview)
    : QDialog(mainWindow),
      app_(app),
      services_(services),
      mainWindow_(mainWindow),
      refreshPreview_(std::move(refreshPreview)) {
    setObjectName(QStringLiteral("frmItemSetting"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (services_.makeCommonDialog) CommonDialog1 = services_.makeCommonDialog();
    BuildControls();
    SetFixedFrameSize(this, kWidth, kHeight);
}

ItemSettingDialog::~ItemSettingDialog() = default;

void ItemSettingDialog::BuildControls() {
    BuildStyleGroup();
    BuildItemTabs();
    BuildItemPanel();
    BuildLineGroups();
    BuildButtons();
}

// " 用紙 ": the list of sheet styles.
void ItemSettingDialog::BuildStyleGroup() {
    fraStyle = new QGroupBox(QStringLiteral(" 用紙 "), this);
    fraStyle->setObjectName(QStringLiteral("fraStyle"));
    Place(fraStyle, 180, 180, 7710 + kWiden, 735);
    cmbStyle = new QComboBox(fraStyle);
    cmbStyle->setObjectName(QStringLiteral("cmbStyle"));
    PlaceNatural(cmbStyle, 270, 270, 7260);
    connect(cmbStyle, &QComboBox::activated, this, [this] { StyleClicked(); });
    // 用紙の登録 beside the list; the list is made anew from the table once it closes.
    cmdSheetStyle = new QPushButton(QStringLiteral("登録..."), fraStyle);
    cmdSheetStyle->setObjectName(QStringLiteral("cmdSheetStyle"));
    cmdSheetStyle->setGeometry(TwipsToPx(7620, 240, 1335, 375));
    connect(cmdSheetStyle, &QPushButton::clicked, this, [this] {
        SheetStyleDialog dialog(this, services_);
        if (services_.modals->Run(dialog) != QDialog::Accepted) return;
        const QString shown = cmbStyle->currentText();
        app_.StyleClickEnabled = 0;
        cmbStyle->clear();
        for (const SheetStyle& s : SheetStyles()) cmbStyle->addItem(s.name);
        cmbStyle->setCurrentIndex(std::max(0, cmbStyle->findText(shown, Qt::MatchExactly)));
        app_.StyleClickEnabled = -1;
        lastSelectedStyle_.clear();  // the style may have changed its count under its name
        StyleClicked();
    });
}

// " 項目 ": the frame and the tab strip of one tab per label.
void ItemSettingDialog::BuildItemTabs() {
    fraItemScroll = new QGroupBox(QStringLiteral(" 項目 "), this);
    fraItemScroll->setObjectName(QStringLiteral("fraItemScroll"));
    Place(fraItemScroll, 180, 990, 7710 + kWiden, 4515);
    tabItemSettingFrame = new TabStripFrame(fraItemScroll);
    tabItemSettingFrame->setObjectName(QStringLiteral("tabItemSettingFrame"));
    tabItemSetting = tabItemSettingFrame->Tabs();
    tabItemSetting->setObjectName(QStringLiteral("tabItemSetting"));
    // Narrow tabs, so that the twelve labels of an A4 sheet fit side by side.
    auto* narrow = new NarrowTabStyle;
    narrow->setParent(this);
    tabItemSetting->setStyle(narrow);
    tabItemSetting->addTab(QStringLiteral("№1"));  // the first tab, which the dialog always has
    Place(tabItemSettingFrame, 90, 315, 7485 + kWiden, 4020);
    tabItemSetting->BeforeChange = [this](int, int) {
        StoreItemRows();
        return true;
    };
    connect(tabItemSetting, &QTabBar::currentChanged, this, &ItemSettingDialog::TabChanged);
}

// The grey panel under the tabs: its scroll bar, the column headers, the lines between the rows
// and the ten rows.
void ItemSettingDialog::BuildItemPanel() {
    picItem = new QWidget(tabItemSettingFrame);
    picItem->setObjectName(QStringLiteral("picItem"));
    picItemScroll = new QWidget(picItem);
    picItemScroll->setObjectName(QStringLiteral("picItemScroll"));
    picItemScroll->setAutoFillBackground(true);
    QPalette grey = picItemScroll->palette();
    grey.setColor(QPalette::Window, kPanelGrey);
    picItemScroll->setPalette(grey);
    Place(picItemScroll, 0, 0, kPanelWidth, kPanelHeight);
    vscItem = new QScrollBar(Qt::Vertical, picItem);
    vscItem->setObjectName(QStringLiteral("vscItem"));
    connect(vscItem, &QScrollBar::valueChanged, this,
            [this](int v) { picItemScroll->move(0, -TwipsToPxY(v, this)); });

    struct Header {
        const char16_t* text;
        double x, y;
    };
    const Header headers[] = {{u"ﾌｫﾝﾄ名", 990, 90},        {u"ｻｲｽﾞ", 2565, 90},
                              {u"ｽﾀｲﾙ", 3060, 90},         {u"色", 4095, 90},
                              {u"印字開始位置", 4590, 90}, {u"上から", 4590, 360},
                              {u"左から", 5310, 360},      {u"縦書き", kDirectionLeft, 90},
                              {u"はみ出し", kFitLeft, 90}, {u"描き方", kDrawLeft, 90},
                              {u"倍率", kScaleLeft, 90}};
    // The role's caption, and under it that a role is the same on every label.
    const Header roleHeaders[] = {{u"役割", kRoleLeft, 90}, {u"全ﾗﾍﾞﾙ共通", kRoleLeft, 360}};
    int h = 0;
    const auto caption = [this, &h](const Header& hd) {
        auto* l = new QLabel(QString::fromUtf16(hd.text), picItemScroll);
        l->setObjectName(QStringLiteral("lblHeader_%1").arg(h++));
        l->move(TwipsToPxX(hd.x), TwipsToPxY(hd.y));
        l->adjustSize();
    };
    for (const Header& hd : headers) caption(hd);
    for (const Header& hd : roleHeaders) caption(hd);
    for (int k = 0; k < kItemMax - 1; ++k) {
        const double y = 1035 + kRowPitch * k;
        linItem[k] = new LineControl(picItemScroll, 45, y, 6700 + kWiden, y, Qt::black);
        linItem[k]->setObjectName(QStringLiteral("linItem_%1").arg(k));
    }
    for (int i = 0; i < kItemMax; ++i) BuildRow(i);
    auto* watcher = new RowWatcher(this, picItemScroll, vscItem, kRowPitch);
    picItem->installEventFilter(watcher);
    picItemScroll->installEventFilter(watcher);
    for (QWidget* w : picItemScroll->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->focusPolicy() & Qt::TabFocus) w->installEventFilter(watcher);
}

// " 切り取り線 " and " 罫線 ": each a pair of options and the list of kinds.
void ItemSettingDialog::BuildLineGroups() {
    fraCuttingLine = new QGroupBox(QStringLiteral(" 切り取り線 "), this);
    fraCuttingLine->setObjectName(QStringLiteral("fraCuttingLine"));
    Place(fraCuttingLine, 180, 5670, 3795, 1005);
    fraRuledLine = new QGroupBox(QStringLiteral(" 罫線 "), this);
    fraRuledLine->setObjectName(QStringLiteral("fraRuledLine"));
    Place(fraRuledLine, 4095, 5670, 3795, 1005);
    auto lineFrame = [this](QGroupBox* frame, const QString& name,
                            std::array<QRadioButton*, 2>& opts, QButtonGroup*& group,
                            QComboBox*& list, double listLeft, double listWidth) {
        group = new QButtonGroup(this);
        const char16_t* captions[] = {u"印字する", u"印字しない"};
        const double lefts[] = {225, 2025};
        for (int k = 0; k < 2; ++k) {
            opts[k] = new QRadioButton(QString::fromUtf16(captions[k]), frame);
            opts[k]->setObjectName(QStringLiteral("opt%1_%2").arg(name).arg(k));
            PlaceNatural(opts[k], lefts[k], 225, 1650);
            group->addButton(opts[k], k);
        }
        list = new QComboBox(frame);
        list->setObjectName(QStringLiteral("cmb%1").arg(name));
        PlaceNatural(list, listLeft, 585, listWidth);
        connect(group, &QButtonGroup::idToggled, this, [this] { ApplyLineEnabling(); });
    };
    lineFrame(fraCuttingLine, QStringLiteral("CuttingLine"), optCuttingLine, cuttingGroup_,
              cmbCuttingLine, 225, 2895);
    lineFrame(fraRuledLine, QStringLiteral("RuledLine"), optRuledLine, ruledGroup_, cmbRuledLine,
              270, 2850);
}

// The default tick box and the buttons along the bottom.
void ItemSettingDialog::BuildButtons() {
    chkSettingDefault = new QCheckBox(QStringLiteral("ﾃﾞｨﾌｫﾙﾄ値として登録する"), this);
    chkSettingDefault->setObjectName(QStringLiteral("chkSettingDefault"));
    PlaceNatural(chkSettingDefault, 135, 6795, 3600);

    auto button = [this](const char16_t* caption, const char* name, double left) {
        return MakeButton(this, QString::fromUtf16(caption), name,
                          TwipsToPx(left, kButtonTop, kButtonWidth, kButtonHeight));
    };
    cmdHelp = button(u"ﾍﾙﾌﾟ", "cmdHelp", 135);
    cmdCorrect = button(u"補正...", "cmdCorrect", 1440);
    cmdDecision = button(u"確定", "cmdDecision", 4185);
    cmdDecision->setDefault(true);
    cmdCancel = button(u"ｷｬﾝｾﾙ", "cmdCancel", 5490);
    cmdUpdate = button(u"更新", "cmdUpdate", 6795);
    ConnectHelp(this, cmdHelp, services_.help, kHelpTopic);
    connect(cmdCorrect, &QPushButton::clicked, this, &ItemSettingDialog::CorrectClicked);
    connect(cmdDecision, &QPushButton::clicked, this, [this] {
        CommitItemSettings();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdUpdate, &QPushButton::clicked, this, &ItemSettingDialog::CommitItemSettings);
}

void ItemSettingDialog::BuildRow(int i) {
    Row& r = rows[i];
    const double y = kRowTop + kRowPitch * i;
    auto named = [i](QWidget* w, const char* name) {
        w->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
    };

    r.chkItem = new QCheckBox(ItemCaption(i), picItemScroll);
    named(r.chkItem, "chkItem");
    // No fill of its own: a check box fills in the light button colour; the grey of the panel
    // shows.
    Place(r.chkItem, 45, 585 + kRowPitch * i, 870, 375);
    connect(r.chkItem, &QCheckBox::toggled, this, [this, i] { ApplyRowEnabling(i); });
    connect(r.chkItem, &QCheckBox::clicked, this, &ItemSettingDialog::ShowBarcodeNote);

    auto box = [&](ClickLabel*& l, const char* name, double x, double w) {
        l = new ClickLabel(picItemScroll);
        named(l, name);
        Place(l, x, y, w, kRowHeight);
    };
    box(r.lblFontName, "lblFontName", 945, 1545);
    box(r.lblFontSize, "lblFontSize", 2565, 375);
    r.lblFontSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 375 twips hold "10.5"; a size such as 1637.75 needs a smaller face.
    r.lblFontSize->setShrinkToFit(true);
    box(r.lblFontStyle, "lblFontStyle", 3015, 1005);
    box(r.picFontColor, "picFontColor", 4095, 420);
    for (ClickLabel* l : {r.lblFontName, r.lblFontSize, r.lblFontStyle})
        l->Clicked = [this, i] { ChooseItemFont(i); };
    // What a screen reader says for each box ("項目３のフォント").
    r.lblFontName->setAccessibleName(ItemCaption(i) + QStringLiteral("のフォント"));
    r.lblFontSize->setAccessibleName(ItemCaption(i) + QStringLiteral("のサイズ"));
    r.lblFontStyle->setAccessibleName(ItemCaption(i) + QStringLiteral("のスタイル"));
    r.picFontColor->setAccessibleName(ItemCaption(i) + QStringLiteral("の色"));
    r.picFontColor->Clicked = [this, i] { ChooseItemColor(i); };

    auto position = [&](QLineEdit*& e, const char* name, double x) {
        e = new PositionBox(picItemScroll);
        named(e, name);
        Place(e, x, y, 420, kRowHeight);
        auto* unit = new QLabel(QStringLiteral("㎜"), picItemScroll);
        unit->setObjectName(QStringLiteral("%1Unit_%2").arg(QLatin1String(name)).arg(i));
        Place(unit, x + 450, y, 240, kRowHeight);
    };
    position(r.txtUpperLineStartPoi, "txtUpperLineStartPoi", 4590);
    r.txtUpperLineStartPoi->setAccessibleName(ItemCaption(i) +
                                              QStringLiteral("の印字開始位置 上から (㎜)"));
    position(r.txtLeftLineStartPoi, "txtLeftLineStartPoi", 5310);
    r.txtLeftLineStartPoi->setAccessibleName(ItemCaption(i) +
                                             QStringLiteral("の印字開始位置 左から (㎜)"));
    // Where the bars go decides whether they pass the label's edge.
    for (QLineEdit* e : {r.txtUpperLineStartPoi, r.txtLeftLineStartPoi})
        connect(e, &QLineEdit::editingFinished, this, &ItemSettingDialog::ShowBarcodeNote);

    r.cmdCommonItem = new QPushButton(QStringLiteral("Copy"), picItemScroll);
    named(r.cmdCommonItem, "cmdCommonItem");
    r.cmdCommonItem->setAccessibleName(ItemCaption(i) + QStringLiteral("の設定の複写"));
    Place(r.cmdCommonItem, 6075, y, 645, kRowHeight);
    connect(r.cmdCommonItem, &QPushButton::clicked, this, [this, i] { CopyClicked(i); });

    r.cmbWritingDirection = new QComboBox(picItemScroll);
    named(r.cmbWritingDirection, "cmbWritingDirection");
    r.cmbWritingDirection->setAccessibleName(ItemCaption(i) + QStringLiteral("の縦書き"));
    for (const char16_t* e : {u"横", u"縦", u"縦・漢数字", u"縦・縦中横"})
        r.cmbWritingDirection->addItem(QString::fromUtf16(e));
    // Its natural height, centred on the row's boxes.
    const int natural = r.cmbWritingDirection->sizeHint().height();
    r.cmbWritingDirection->setGeometry(TwipsToPxX(kDirectionLeft),
                                       TwipsToPxY(y) + (TwipsToPxY(kRowHeight) - natural) / 2,
                                       TwipsToPxX(kDirectionWidth), natural);

    r.cmbFitMode = new QComboBox(picItemScroll);
    named(r.cmbFitMode, "cmbFitMode");
    r.cmbFitMode->setAccessibleName(ItemCaption(i) + QStringLiteral("のはみ出し時"));
    r.cmbFitMode->setToolTip(
        QStringLiteral("ラベルからはみ出す文字の扱い (折り返すのは住所の項目だけです)"));
    for (const char16_t* e : {u"何もしない", u"縮める", u"折り返す"})
        r.cmbFitMode->addItem(QString::fromUtf16(e));
    r.cmbFitMode->setGeometry(TwipsToPxX(kFitLeft),
                              TwipsToPxY(y) + (TwipsToPxY(kRowHeight) - natural) / 2,
                              TwipsToPxX(kFitWidth), natural);
    BuildDrawList(i);

    // The role belongs to the item number, not to the label: the box shows the same choice on
    // every tab, and the settings copy leaves it alone.
    r.cmbItemRole = new QComboBox(picItemScroll);
    named(r.cmbItemRole, "cmbItemRole");
    r.cmbItemRole->setAccessibleName(ItemCaption(i) + QStringLiteral("の役割 (全ラベル共通)"));
    r.cmbItemRole->setToolTip(
        QStringLiteral("%1に何を印刷するか (すべてのラベルの%1に共通です)").arg(ItemCaption(i)));
    AddItemRoleEntries(r.cmbItemRole);
    // An empty barcode item reads the items of the roles 郵便番号 and 住所.
    connect(r.cmbItemRole, &QComboBox::activated, this, &ItemSettingDialog::ShowBarcodeNote);
    r.cmbItemRole->setGeometry(TwipsToPxX(kRoleLeft),
                               TwipsToPxY(y) + (TwipsToPxY(kRowHeight) - natural) / 2,
                               TwipsToPxX(kRoleWidth), natural);
}

// Row i's drawing list: the text, its digits in the postcard's postcode boxes (with or without
// their outlines), or the customer barcode of its postcode and address.
void ItemSettingDialog::BuildDrawList(int i) {
    const double y = kRowTop + kRowPitch * i;
    QComboBox*& list = rows[i].cmbItemDraw;
    list = new QComboBox(picItemScroll);
    list->setObjectName(QStringLiteral("cmbItemDraw_%1").arg(i));
    list->setAccessibleName(ItemCaption(i) + QStringLiteral("の描き方"));
    for (const char16_t* e : {u"文字", u"郵便番号枠", u"ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ", u"郵便番号枠(枠も印刷)"})
        list->addItem(QString::fromUtf16(e));
    const int natural = list->sizeHint().height();
    list->setGeometry(TwipsToPxX(kDrawLeft), TwipsToPxY(y) + (TwipsToPxY(kRowHeight) - natural) / 2,
                      TwipsToPxX(kDrawWidth), natural);
    connect(list, &QComboBox::activated, this, [this, i] {
        ShowBarcodeNote();
        ShowBoxScale(i);
    });

    QLineEdit*& scale = rows[i].txtItemBoxScale;
    scale = new QLineEdit(picItemScroll);
    scale->setObjectName(QStringLiteral("txtItemBoxScale_%1").arg(i));
    scale->setAccessibleName(ItemCaption(i) + QStringLiteral("の郵便番号枠の倍率 (%)"));
    scale->setToolTip(QStringLiteral("郵便番号枠の大きさ (%1～%2 %、空欄は 100 %)")
                          .arg(kMinBoxScale)
                          .arg(kMaxBoxScale));
    scale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scale->setMaxLength(3);
    scale->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), scale));
    Place(scale, kScaleLeft, y, kScaleWidth, kRowHeight);
    // A value out of range is brought into it when the box is left, so what is shown is what
    // is kept.
    connect(scale, &QLineEdit::editingFinished, this, [this, i] {
        QLineEdit* box = rows[i].txtItemBoxScale;
        const int16_t v = BoxScaleOfText(box->text(), itemBoxScale_[i]);
        box->setText(QString::number(v == 0 ? 100 : v));
    });
    auto*& unit = rows[i].lblItemBoxScaleUnit;
    unit = new QLabel(QStringLiteral("%"), picItemScroll);
    unit->setObjectName(QStringLiteral("lblItemBoxScaleUnit_%1").arg(i));
    Place(unit, kScaleLeft + 450, y, 240, kRowHeight);
    if (i == 0) {
        // Beside the default tick box, in red.
        lblBarcodeNote = new QLabel(this);
        lblBarcodeNote->setObjectName(QStringLiteral("lblBarcodeNote"));
        QPalette red = lblBarcodeNote->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        lblBarcodeNote->setPalette(red);
        lblBarcodeNote->setWordWrap(true);
        Place(lblBarcodeNote, 3870, 6750, kWidth - 3870 - 180, 420);
    }
}

QString ItemSettingDialog::BarcodeNote() {
    const LabelText& texts = app_.LabelTexts[labelIndex_];
    std::shared_ptr<const PostcodeTable> postcodes;
    QStringList notes;
    for (int i = 0; i < kItemMax; ++i) {
        if (!rows[i].chkItem->isChecked() ||
            rows[i].cmbItemDraw->currentIndex() != kDrawCustomerBarcode)
            continue;
        if (!postcodes && Postcodes) {
            BusyScope busy(*services_.busy);
            postcodes = Postcodes->Table();
        }
        QString why;
        if (!postcodes || postcodes->Empty())
            why = QStringLiteral("郵便番号データがありません");
        else
            why = BarcodeOfItemText(*postcodes, BarcodeItemText(ChosenRoles(), texts, i)).why;
        if (why.isEmpty()) {
            // The bars as the row now has them, on the label of the style chosen.
            LabelSetting set;
            SetItemSetting(set, i, ReadItemRow(i));
            const BarcodeReach reach =
                BarcodeReachOf(set, i, FindSheetStyle(TrimBlanks(cmbStyle->currentText())));
            const bool right = reach.width > reach.room, bottom = reach.across > 0;
            if (right || bottom)
                why = QStringLiteral("バーコードがラベルの%1から %2 ㎜ はみ出します")
                          .arg(right && bottom ? QStringLiteral("右端と下端")
                               : right         ? QStringLiteral("右端")
                                               : QStringLiteral("下端"))
                          .arg(std::ceil(std::max(reach.width - reach.room, reach.across) /
                                         kTwipsPerMm * 10) /
                                   10,
                               0, 'f', 1);
        }
        if (!why.isEmpty()) notes << ItemCaption(i) + QStringLiteral(": ") + why;
    }
    return notes.join(u'\n');
}

void ItemSettingDialog::ShowBarcodeNote() { lblBarcodeNote->setText(BarcodeNote()); }

void ItemSettingDialog::Open() {
    BusyScope busy(*services_.busy);
    app_.EditLabelSettings = app_.LabelSettings;
    PlaceAtStoredPosition();
    setWindowTitle(QStringLiteral("項目の設定"));

    app_.StyleClickEnabled = 0;
    cmbStyle->clear();
    for (const SheetStyle& s : SheetStyles()) cmbStyle->addItem(s.name);
    cmbStyle->setCurrentIndex(0);
    app_.StyleClickEnabled = -1;

    labelCount_ = std::clamp<int16_t>(app_.LabelCount, 0, kLabelMax);
    BuildLabelTabs();
    ShowRoles();

    cmbCuttingLine->clear();
    for (const char16_t* e : kCuttingLineEntries) cmbCuttingLine->addItem(QString::fromUtf16(e));
    cmbCuttingLine->setCurrentIndex(0);
    cmbRuledLine->clear();
    for (const char16_t* e : kRuledLineEntries) cmbRuledLine->addItem(QString::fromUtf16(e));
    cmbRuledLine->setCurrentIndex(0);

    app_.StyleClickEnabled = 0;
    const QString wanted = TrimBlanks(app_.LabelStyle);
    for (int k = 0; k < cmbStyle->count(); ++k) {
        if (cmbStyle->itemText(k) == wanted) {
            cmbStyle->setCurrentIndex(k);
            break;
        }
    }
    ShowItemRows();
    cuttingLine_ = app_.CuttingLine;
    cuttingLineType_ = app_.CuttingLineType;
    ruledLine_ = app_.RuledLine;
    ruledLineLen_ = app_.RuledLineLen;
    SelectOption(cuttingGroup_, app_.CuttingLine);
    SelectEntry(cmbCuttingLine, app_.CuttingLineType);
    SelectOption(ruledGroup_, app_.RuledLine);
    SelectEntry(cmbRuledLine, app_.RuledLineLen);
    ApplyLineEnabling();
    app_.StyleClickEnabled = -1;

    lastSelectedStyle_ = app_.LabelStyle;
}

// The remembered place; a place on no screen any more (a monitor that is gone, a hand-edited
// value) gives way to the middle of the primary screen.
void ItemSettingDialog::PlaceAtStoredPosition() {
    double left = app_.ItemSettingPosLeft;
    // The built-in place centres a dialog of the design width; this one is wider by its
    // writing-direction column, so while it has never been moved it is centred as it is.
    const ScreenTwips screen = PrimaryScreenTwips();
    if (IsBuiltInItemSettingPos(app_, screen)) left = (screen.width - kWidth) / 2;
    const QRect r(TwipsToPxX(left), TwipsToPxY(app_.ItemSettingPosTop), width(), height());
    move(KeepReachable(r).topLeft());
}

void ItemSettingDialog::BuildLabelTabs() {
    labelIndex_ = 0;
    fillingTabs_ = true;
    TabStrip* t = tabItemSetting;
    if (t->count() == 0) t->addTab(QString());
    t->setTabText(0, QStringLiteral("№1"));
    t->setTabToolTip(0, QStringLiteral("1枚目のラベルの編集を行ないます."));
    while (t->count() > 1) t->removeTab(t->count() - 1);
    for (int n = 2; n <= labelCount_; ++n) {
        const int k = t->addTab(QStringLiteral("№ %1").arg(n));
        t->setTabToolTip(k, QStringLiteral(" %1枚目のラベルの編集を行ないます.").arg(n));
    }
    t->setCurrentIndex(0);
    fillingTabs_ = false;
    LayoutRowArea();
}

void ItemSettingDialog::LayoutRowArea() {
    const QRect client = tabItemSettingFrame->ClientArea();
    picItem->setGeometry(
        client.left() + TwipsToPxX(150, this), client.top() + TwipsToPxY(200, this),
        client.width() - TwipsToPxX(300, this), client.height() - TwipsToPxY(400, this));
    const int bar = vscItem->sizeHint().width();
    vscItem->setGeometry(picItem->width() - bar - TwipsToPxX(60, this), 0, bar,
                         picItem->height() - TwipsToPxY(60, this));
    // The scroll bar counts in twips, as the panel's place does.
    const double inner = picItem->height() * TwipsPerPixelY(this);
    vscItem->setRange(0, std::max(0, int(std::lround(kPanelHeight - inner))));
    vscItem->setSingleStep(300);
    vscItem->setPageStep(1500);
    vscItem->raise();
}

void ItemSettingDialog::TabChanged(int index) {
    if (fillingTabs_ || index < 0) return;
    labelIndex_ = int16_t(index);
    ShowItemRows();
}

void ItemSettingDialog::ShowItemRows() {
    const LabelSetting& s = app_.EditLabelSettings[labelIndex_];
    for (int i = 0; i < kItemMax; ++i) {
        Row& r = rows[i];
        itemFlag_[i] = s.Item[i];
        r.chkItem->setChecked(s.Item[i] == 1);
        ApplyRowEnabling(i);
        r.lblFontName->setText(s.FontName[i]);
        r.lblFontSize->setText(DecimalText(s.FontSize[i]));
        r.lblFontStyle->setText(FontStyleName(s.FontStyle[i]));
        SetColourBox(i, s.FontColor[i]);
        r.txtUpperLineStartPoi->setText(DecimalText(s.UpperLineStartPoi[i]));
        r.txtLeftLineStartPoi->setText(DecimalText(s.LeftLineStartPoi[i]));
        itemDirection_[i] = s.WritingDirection[i];
        SelectEntry(r.cmbWritingDirection, s.WritingDirection[i]);
        itemFitMode_[i] = s.FitMode[i];
        SelectEntry(r.cmbFitMode, s.FitMode[i]);
        itemDraw_[i] = s.ItemDraw[i];
        SelectEntry(r.cmbItemDraw, s.ItemDraw[i]);
        itemBoxScale_[i] = s.ItemBoxScale[i];
        r.txtItemBoxScale->setText(QString::number(
            IsBoxScale(s.ItemBoxScale[i]) && s.ItemBoxScale[i] != 0 ? s.ItemBoxScale[i] : 100));
        ShowBoxScale(i);
    }
    ShowBarcodeNote();
}

void ItemSettingDialog::ShowRoles() {
    roles_ = app_.Design.Roles;
    for (int i = 0; i < kItemMax; ++i) SelectEntry(rows[i].cmbItemRole, int(roles_[size_t(i)]));
}

std::array<ItemRole, kItemMax> ItemSettingDialog::ChosenRoles() const {
    std::array<ItemRole, kItemMax> chosen = roles_;
    for (int i = 0; i < kItemMax; ++i)
        if (const std::optional<ItemRole> role =
                ItemRoleFromCode(rows[i].cmbItemRole->currentIndex()))
            chosen[size_t(i)] = *role;
    return chosen;
}

void ItemSettingDialog::SetColourBox(int i, int32_t colour) {
    itemColour_[i] = colour;
    rows[i].picFontColor->setBackground(ColorFromRgb(colour));
}

ItemSetting ItemSettingDialog::ReadItemRow(int i) const {
    const Row& r = rows[i];
    ItemSetting v;
    // A ticked box is 1; an unticked one keeps a flag other than 1 that came with the label.
    v.Item = r.chkItem->isChecked() ? int16_t(1) : (itemFlag_[i] == 1 ? int16_t(0) : itemFlag_[i]);
    v.FontName = r.lblFontName->text();
    v.FontSize = ToFloat(NumericValue(r.lblFontSize->text()));
    v.FontStyle = FontStyleCode(r.lblFontStyle->text());
    v.FontColor = itemColour_[i];
    v.UpperLineStartPoi = ToFloat(NumericValue(r.txtUpperLineStartPoi->text()));
    v.LeftLineStartPoi = ToFloat(NumericValue(r.txtLeftLineStartPoi->text()));
    // A direction no entry stands for stays as it came until the user picks one.
    const int direction = r.cmbWritingDirection->currentIndex();
    v.WritingDirection = direction >= 0 ? int16_t(direction) : itemDirection_[i];
    const int fit = r.cmbFitMode->currentIndex();
    v.FitMode = fit >= 0 ? int16_t(fit) : itemFitMode_[i];
    const int draw = r.cmbItemDraw->currentIndex();
    v.ItemDraw = draw >= 0 ? int16_t(draw) : itemDraw_[i];
    // The scale is read while its box is shown; otherwise it stays as the label has it.
    v.ItemBoxScale = IsPostcodeBoxes(v.ItemDraw)
                         ? BoxScaleOfText(r.txtItemBoxScale->text(), itemBoxScale_[i])
                         : itemBoxScale_[i];
    return v;
}

void ItemSettingDialog::StoreRows(bool mark) {
    LabelSetting& e = app_.EditLabelSettings[labelIndex_];
    const LabelSetting& c = app_.LabelSettings[labelIndex_];
    for (int i = 0; i < kItemMax; ++i) {
        SetItemSetting(e, i, ReadItemRow(i));
        if (mark && ItemSettingOf(e, i) != ItemSettingOf(c, i)) MarkDataChanged(app_);
    }
}

void ItemSettingDialog::StoreItemRows() { StoreRows(true); }

void ItemSettingDialog::StyleClicked() {
    if (app_.StyleClickEnabled != -1) return;
    StoreItemRows();
    const QString selected = TrimBlanks(cmbStyle->currentText());
    if (selected != lastSelectedStyle_) {
        fillingTabs_ = true;
        while (tabItemSetting->count() > 1) tabItemSetting->removeTab(tabItemSetting->count() - 1);
        fillingTabs_ = false;
        const int index = cmbStyle->currentIndex();
        labelCount_ = int16_t(
            index >= 0 && index < int(SheetStyles().size()) ? SheetStyles()[index].labelCount : 12);
        BuildLabelTabs();
        labelIndex_ = int16_t(std::max(0, tabItemSetting->currentIndex()));
        ShowItemRows();
    }
    lastSelectedStyle_ = selected;
}

void ItemSettingDialog::ApplyRowEnabling(int i) {
    Row& r = rows[i];
    const bool on = r.chkItem->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             r.lblFontName, r.lblFontSize, r.lblFontStyle, r.picFontColor, r.txtUpperLineStartPoi,
             r.txtLeftLineStartPoi, r.cmbWritingDirection, r.cmbFitMode, r.cmbItemDraw,
             r.txtItemBoxScale, r.cmbItemRole})
        w->setEnabled(on);
}

void ItemSettingDialog::ShowBoxScale(int i) {
    Row& r = rows[i];
    const bool boxes = IsPostcodeBoxes(r.cmbItemDraw->currentIndex());
    r.txtItemBoxScale->setVisible(boxes);
    r.lblItemBoxScaleUnit->setVisible(boxes);
}

void ItemSettingDialog::ApplyLineEnabling() {
    cmbCuttingLine->setEnabled(optCuttingLine[0]->isChecked());
    cmbRuledLine->setEnabled(optRuledLine[0]->isChecked());
}

void ItemSettingDialog::CommitItemSettings() {
    StoreItemRows();
    {
        BusyScope busy(*services_.busy);
        app_.LabelStyle = TrimBlanks(cmbStyle->currentText());
        SetLabelCountFromStyle(app_, app_.LabelStyle);
        StoreRows(false);
        // An option or entry the user picked goes in; with none picked the value stays as it came.
        auto option = [](const QButtonGroup* g, int16_t kept) {
            return g->checkedId() >= 0 ? int16_t(g->checkedId()) : kept;
        };
        auto entry = [](const QComboBox* l, int16_t kept) {
            return l->currentIndex() >= 0 ? int16_t(l->currentIndex()) : kept;
        };
        app_.CuttingLine = cuttingLine_ = option(cuttingGroup_, cuttingLine_);
        app_.CuttingLineType = cuttingLineType_ = entry(cmbCuttingLine, cuttingLineType_);
        app_.RuledLine = ruledLine_ = option(ruledGroup_, ruledLine_);
        app_.RuledLineLen = ruledLineLen_ = entry(cmbRuledLine, ruledLineLen_);
        app_.LabelSettings = app_.EditLabelSettings;
        // The roles are the design's, one per item number; the other way to them is その他 >
        // 項目の役割, which edits the same array.
        roles_ = ChosenRoles();
        if (roles_ != app_.Design.Roles) {
            app_.Design.Roles = roles_;
            MarkDataChanged(app_);
        }
        if (chkSettingDefault->isChecked()) {
            SaveDefaultItemSettings(app_, *services_.settings);
            SaveDefaultAddedItemSettings(app_, *services_.settings);
            FlushSettings(*services_.settings, *services_.messages, true);
        }
        MarkDataChanged(app_);
        if (refreshPreview_) refreshPreview_();
    }
}

void ItemSettingDialog::done(int result) {
    app_.ItemSettingPosLeft = float(x() * TwipsPerPixelX(this));
    app_.ItemSettingPosTop = float(y() * TwipsPerPixelY(this));
    QDialog::done(result);
}

void ItemSettingDialog::ChooseItemFont(int i) {
    if (!CommonDialog1 || i < 0 || i >= kItemMax) return;
    const Row& r = rows[i];
    try {
        CommonDialog& d = *CommonDialog1;
        d.DialogTitle = QStringLiteral("フォントの指定");
        d.FontName = r.lblFontName->text();
        d.FontSize = ToFloat(NumericValue(r.lblFontSize->text()));
        // A style box outside the four names leaves bold and italic as the last use left them.
        if (const std::optional<FontFace> face = FontFaceOf(r.lblFontStyle->text())) {
            d.FontBold = face->bold;
            d.FontItalic = face->italic;
        }
        d.Flags = cdlCFBoth;  // screen and printer fonts
        if (!d.ShowFont()) return;
        r.lblFontName->setText(d.FontName);
        r.lblFontSize->setText(DecimalText(d.FontSize));
        r.lblFontStyle->setText(FontStyleNameOf(d.FontBold, d.FontItalic));
        ShowBarcodeNote();  // the bars' size follows the font size
    } catch (...) {
        // A dialog that fails ends the choice as a cancel does: the row keeps its values.
    }
}

void ItemSettingDialog::ChooseItemColor(int i) {
    if (!CommonDialog1 || i < 0 || i >= kItemMax) return;
    try {
        CommonDialog& d = *CommonDialog1;
        d.DialogTitle = QStringLiteral("色の設定");
        d.Color = int32_t(uint32_t(itemColour_[i]) & 0xFFFFFFu);  // the colour the box shows
        d.Flags = cdlCCRGBInit;                                   // open with that colour selected
        if (!d.ShowColor()) return;
        SetColourBox(i, d.Color);
    } catch (...) {
        // As a cancel: the colour box keeps its colour.
    }
}

void ItemSettingDialog::CopyClicked(int i) {
    StoreItemRows();
    SettingCopyDialog dialog(*this, app_, services_);
    dialog.Open(i);
    services_.modals->Run(dialog);
}

void ItemSettingDialog::CorrectClicked() {
    PosCorrectDialog dialog(app_, services_, mainWindow_, this);
    dialog.PrintCalibration = PrintCalibration;
    dialog.Open();
    services_.modals->Run(dialog);
}

}  // namespace yorimaru
