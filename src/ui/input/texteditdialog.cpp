/*
 * Runs the dialog that edits the item texts of the labels, showing one label at a time in a fixed
 * set of boxes. Text moves in three stages: from the boxes to app_.EditLabelTexts by
 * CheckLabelTexts, and from there to app_.LabelTexts by Update. The index of the shown label lives
 * in app_.TextEditLabelIndex, so the boxes have to be stored before TabChanged moves that index.
 * Fill has to run after construction and before the dialog is shown, because the constructor
 * leaves the boxes empty and the scrolling area unplaced. The two postcode lookups write into the
 * boxes alone, so their results pass the same check as typed text.
 */
#include "ui/input/texteditdialog.h"

#include "document/itemcaption.h"
#include "document/textforms.h"
#include "platform/busypointer.h"
#include "platform/cp932.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/modalrunner.h"
#include "postcode/postcodetable.h"
#include "postcode/postcodetext.h"
#include "ui/input/itemcopydialog.h"
#include "ui/input/postcodechoicedialog.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/onscreen.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/tabstrip.h"
#include "ui/widgets/tabstripframe.h"
#include "ui/widgets/twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QValidator>

#include <algorithm>

namespace yorimaru {

namespace {
// Places and sizes in twips.
constexpr double kDialogWidth = 6300, kDialogHeight = 5610;
constexpr double kTabLeft = 180, kTabTop = 180, kTabWidth = 5955, kTabHeight = 4830;
// With ten items the last box ends at 225 + 9 * 405 + 330 = 4200 twips, so an area 4470 high holds
// all the rows. Another item or a larger kRowStep needs a larger height here, or the last rows are
// clipped.
constexpr double kScrollWidth = 5190, kScrollHeight = 4470;  // picItemScroll
constexpr double kRowStep = 405;
constexpr double kLabelLeft = 180, kLabelTop = 270;
constexpr double kTextLeft = 765, kTextTop = 225, kTextWidth = 3390, kTextHeight = 330;
constexpr double kCopyLeft = 4275, kCopyWidth = 645, kCopyHeight = 285;
constexpr double kButtonTop = 5175, kButtonWidth = 1215, kButtonHeight = 360;
constexpr double kHelpLeft = 135, kDecisionLeft = 2340, kCancelLeft = 3645, kUpdateLeft = 4950;
// Steps of vscItem in twips: an arrow click moves less than one row of 405, a page click between
// three and four rows.
constexpr int kSmallChange = 300, kLargeChange = 1500;

const QColor kScrollColour(0xC0, 0xC0, 0xC0);  // &H00C0C0C0&

QString TabToolTip(int n) {
    return QString::number(n) + QStringLiteral("枚目のラベルの編集を行ないます.");
}

// A box holds one line, as each item of a label file does: the line breaks of a pasted text
// (CR LF, LF or CR) and its tabs become one blank each.
class OneLineValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Accepts whatever it is given, after rewriting it in place, so no key or paste is refused
    // here. The cursor is followed while CR LF pairs shrink: "a\r\nb" with pos 4 becomes "a b"
    // with pos 3.
    State validate(QString& input, int& pos) const override {
        QString line;
        line.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c == u'\r' && i + 1 < input.size() && input.at(i + 1) == u'\n') {
                // Just a pair whose line feed lies before the cursor moves it back. With the
                // cursor between CR and LF it stays put and so ends up behind the blank.
                if (i + 1 < pos) --cursor;
                ++i;
            }
            line += c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c;
        }
        input = line;
        pos = cursor;
        return Acceptable;
    }
};

// An item box: entering it by the keyboard or on opening puts the cursor at the end of the text
// and selects nothing (a line edit would select the whole text, and the next key would replace
// it). A click places the cursor where it falls; coming back from another window or a menu
// leaves the cursor where it was.
class ItemEditBox final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override {
        // The base handler comes first because it makes the selection that end(false) then drops;
        // in the other order the text would stay selected.
        QLineEdit::focusInEvent(e);
        switch (e->reason()) {
            case Qt::MouseFocusReason:
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break;
            // This also covers setFocus() called without a reason, as the refusals and the
            // postcode lookups do, so the user goes on typing at the end of the text.
            default:
                end(false);
        }
    }
};
}  // namespace

TextEditDialog::TextEditDialog(App& app, const Services& services,
                               std::function<void()> refreshPreview, QWidget* parent)
    : QDialog(parent), app_(app), services_(services), refreshPreview_(std::move(refreshPreview)) {
    setObjectName(QStringLiteral("frmTextEdit"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    tabTextEditFrame = new TabStripFrame(this);
    tabTextEditFrame->setObjectName(QStringLiteral("tabTextEditFrame"));
    tabTextEdit = tabTextEditFrame->Tabs();
    tabTextEdit->setObjectName(QStringLiteral("tabTextEdit"));
    // Added before currentChanged is connected further down: the first tab of an empty bar emits
    // that signal, and TabChanged would then write to boxes that do not exist yet.
    tabTextEdit->addTab(QStringLiteral("№1"));  // the first tab, which the dialog always has

    picItem = new QFrame(tabTextEditFrame);
    picItem->setObjectName(QStringLiteral("picItem"));
    picItem->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picItem->setLineWidth(2);
    picItemClient = new QWidget(picItem);
    // Wheel events that the rows leave unhandled travel up to this widget, where eventFilter
    // passes them to the scroll bar.
    picItemClient->installEventFilter(this);

    picItemScroll = new QWidget(picItemClient);
    picItemScroll->setObjectName(QStringLiteral("picItemScroll"));
    picItemScroll->setAutoFillBackground(true);
    QPalette pal = picItemScroll->palette();
    pal.setColor(QPalette::Window, kScrollColour);
    picItemScroll->setPalette(pal);
    picItemScroll->setGeometry(TwipsToPx(0, 0, kScrollWidth, kScrollHeight, this));

    QFont textFont(QStringLiteral("ＭＳ Ｐゴシック"));
    textFont.setPointSizeF(11.25);
    for (int i = 0; i < kItemMax; ++i) {
        const QString n = QString::number(i);
        const double row = i * kRowStep;
        QLabel* l = new QLabel(ItemCaption(i), picItemScroll);
        l->setObjectName(QStringLiteral("lblItemEditTytle_") + n);
        l->move(TwipsToPxX(kLabelLeft, this), TwipsToPxY(kLabelTop + row, this));
        l->adjustSize();
        lblItemEditTytle[i] = l;

        QLineEdit* t = new ItemEditBox(picItemScroll);
        t->setObjectName(QStringLiteral("txtItemEdit_") + n);
        t->setMaxLength(kItemTextLength);
        // The box is the validator's parent and deletes it; setValidator takes no ownership by
        // itself.
        t->setValidator(new OneLineValidator(t));
        t->setFont(textFont);
        t->setGeometry(TwipsToPx(kTextLeft, kTextTop + row, kTextWidth, kTextHeight, this));
        // Lets eventFilter see the focus arrive, so that tabbing to a row below the visible part
        // scrolls it into view.
        t->installEventFilter(this);
        txtItemEdit[i] = t;

        QPushButton* c = new QPushButton(QStringLiteral("Copy"), picItemScroll);
        c->setObjectName(QStringLiteral("cmdCommonItem_") + n);
        // The button is lower than the box, so it starts (330 - 285) / 2 = 22.5 twips further down
        // to stand centred on it.
        c->setGeometry(TwipsToPx(kCopyLeft, kTextTop + row + (kTextHeight - kCopyHeight) / 2,
                                 kCopyWidth, kCopyHeight, this));
        c->installEventFilter(this);
        connect(c, &QPushButton::clicked, this, [this, i] { CommonItemClicked(i); });
        cmdCommonItem[i] = c;
    }

    vscItem = new QScrollBar(Qt::Vertical, picItemClient);
    vscItem->setObjectName(QStringLiteral("vscItem"));
    // The bar counts in twips, not pixels, and moving the area up by that amount is what scrolls.
    // The handler runs on a change of value alone, which LayoutItemArea has to allow for.
    connect(vscItem, &QScrollBar::valueChanged, this,
            [this](int v) { picItemScroll->move(0, -TwipsToPxY(v, this)); });

    auto button = [this](const char16_t* caption, const char* name, double left) {
        return MakeButton(this, QString::fromUtf16(caption), name,
                          TwipsToPx(left, kButtonTop, kButtonWidth, kButtonHeight, this));
    };
    cmdHelp = button(u"ﾍﾙﾌﾟ", "cmdHelp", kHelpLeft);
    cmdDecision = button(u"確定", "cmdDecision", kDecisionLeft);
    cmdCancel = button(u"ｷｬﾝｾﾙ", "cmdCancel", kCancelLeft);
    cmdUpdate = button(u"更新", "cmdUpdate", kUpdateLeft);
    cmdDecision->setDefault(true);  // Enter; Esc rejects the dialog as ｷｬﾝｾﾙ does

    ConnectHelp(this, cmdHelp, services_.help, 11);
    connect(cmdDecision, &QPushButton::clicked, this, &TextEditDialog::Decide);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdUpdate, &QPushButton::clicked, this, &TextEditDialog::Update);

    SetFixedFrameSize(this, kDialogWidth, kDialogHeight);
    // The check stores the boxes under the index still in force; TabChanged then sets the new
    // index and overwrites the boxes. Its result goes back to the tab strip.
    tabTextEdit->BeforeChange = [this](int, int) { return CheckLabelTexts(); };
    connect(tabTextEdit, &QTabBar::currentChanged, this, &TextEditDialog::TabChanged);
    BuildPostcodeButtons();
}

// The 郵便番号 item's box is narrowed for two buttons: 住所1 from the postcode, the postcode
// from 住所1.
void TextEditDialog::BuildPostcodeButtons() {
    const auto& roles = app_.Design.Roles;
    for (int i = 0; i < kItemMax; ++i) {
        // The first item with a role is taken, and later items with the same role are ignored.
        if (roles[size_t(i)] == ItemRole::Postcode && postcodeItem_ < 0) postcodeItem_ = i;
        if (roles[size_t(i)] == ItemRole::Address1 && addressItem_ < 0) addressItem_ = i;
    }
    // One index may already be set when the other role is missing, which is why both lookups test
    // the two indexes again.
    if (postcodeItem_ < 0 || addressItem_ < 0) return;
    const double row = postcodeItem_ * kRowStep;
    constexpr double kBoxWidth = 1290, kLookupWidth = 1080, kGap = 45;
    txtItemEdit[size_t(postcodeItem_)]->setGeometry(
        TwipsToPx(kTextLeft, kTextTop + row, kBoxWidth, kTextHeight, this));
    auto lookup = [&](const char16_t* caption, const char* name, double left, const char16_t* tip) {
        auto* b = new QPushButton(QString::fromUtf16(caption), picItemScroll);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf16(tip));
        b->setGeometry(TwipsToPx(left, kTextTop + row, kLookupWidth, kTextHeight, this));
        // Its parent is picItemScroll, so eventFilter scrolls this button into sight just as it
        // does the boxes.
        b->installEventFilter(this);
        return b;
    };
    const double first = kTextLeft + kBoxWidth + kGap;
    cmdAddressFromPostcode = lookup(u"住所を入力", "cmdAddressFromPostcode", first,
                                    u"郵便番号の町名を住所１の項目に入れます");
    cmdPostcodeFromAddress =
        lookup(u"番号を検索", "cmdPostcodeFromAddress", first + kLookupWidth + kGap,
               u"住所１の項目から郵便番号を探します");
    // In the tab order after the box, before its Copy button.
    setTabOrder(txtItemEdit[size_t(postcodeItem_)], cmdAddressFromPostcode);
    // setTabOrder puts its second widget right behind its first, so the chain has to be built from
    // front to back.
    setTabOrder(cmdAddressFromPostcode, cmdPostcodeFromAddress);
    setTabOrder(cmdPostcodeFromAddress, cmdCommonItem[size_t(postcodeItem_)]);
    connect(cmdAddressFromPostcode, &QPushButton::clicked, this,
            &TextEditDialog::AddressFromPostcode);
    connect(cmdPostcodeFromAddress, &QPushButton::clicked, this,
            &TextEditDialog::PostcodeFromAddress);
}

// Hands out shared ownership, so the table stays alive while a lookup waits in the choice dialog.
// A missing source, a null table and an empty one all come back as null, leaving callers one thing
// to test.
std::shared_ptr<const PostcodeTable> TextEditDialog::LookupTable() {
    std::shared_ptr<const PostcodeTable> table;
    QString notice;
    if (Postcodes) {
        // The busy pointer ends with this block, before a message is shown to the user.
        BusyScope busy(Busy());
        table = Postcodes->Table();
        notice = Postcodes->TakeNotice(QStringLiteral("郵便番号データがありません"));
    }
    if (!notice.isEmpty() && services_.messages)
        ShowMessage(*services_.messages, notice);
    else if ((!table || table->Empty()) && services_.modals)
        services_.modals->Beep();
    if (!table || table->Empty()) return nullptr;
    return table;
}

// Returns an index into entries, or -1 when the user backs out. A single entry is taken without
// asking. Callers leave earlier when nothing was found, so entries is not empty here.
int TextEditDialog::Choose(const QString& prompt, const QStringList& entries) {
    if (entries.size() == 1) return 0;
    PostcodeChoiceDialog choice(prompt, entries, this);
    if (services_.modals->Run(choice) != QDialog::Accepted) return -1;
    return choice.Chosen();
}

// Looks up the towns of the typed postcode, lets Choose settle between several, and swaps the town
// at the front of the 住所1 box. A refusal, an empty result or a cancelled choice leaves both boxes
// as they were.
void TextEditDialog::AddressFromPostcode() {
    if (postcodeItem_ < 0 || addressItem_ < 0) return;
    const QString digits = PostcodeDigits(txtItemEdit[size_t(postcodeItem_)]->text());
    if (digits.isEmpty()) {
        if (services_.messages)
            ShowMessage(*services_.messages,
                        QStringLiteral("郵便番号を7桁の数字で入力してください."));
        txtItemEdit[size_t(postcodeItem_)]->setFocus();
        return;
    }
    const std::shared_ptr<const PostcodeTable> table = LookupTable();
    if (!table) return;
    const std::vector<PostcodeCandidate> found = table->Find(digits);
    if (found.empty()) {
        if (services_.messages)
            ShowMessage(
                *services_.messages,
                QStringLiteral("郵便番号 %1 の住所は見つかりません").arg(DisplayPostcode(digits)));
        return;
    }
    // Built in the order of found, so the chosen index fits both. The name of an office is shown
    // in its entry, but what goes into the box is the address alone.
    QStringList entries;
    for (const PostcodeCandidate& c : found)
        entries << (c.IsOffice() ? c.address + u' ' + c.office : c.address);
    const int chosen = Choose(
        QStringLiteral("郵便番号 %1 の町名を選んでください").arg(DisplayPostcode(digits)), entries);
    if (chosen < 0 || chosen >= int(found.size())) return;
    QLineEdit* box = txtItemEdit[size_t(addressItem_)];
    const QString typed = box->text();
    // The town the box began with gives way; what follows it (the number) stays.
    const AddressMatch was = table->FindByAddress(typed);
    // The match length is an offset into the text as typed: if the town takes 6 of 10 characters,
    // the last 4 are kept. When the text begins with no known town, rest is empty and the old text
    // is replaced as a whole.
    const QString rest = was.candidates.empty() ? QString() : typed.mid(was.length);
    // The cut falls at the end, so a long town name costs the tail of the kept number, not part of
    // the town.
    box->setText((found[size_t(chosen)].address + rest).left(kItemTextLength));
    box->setFocus();
}

void TextEditDialog::PostcodeFromAddress() {
    if (postcodeItem_ < 0 || addressItem_ < 0) return;
    // Trimming is harmless here because just the candidates are used. AddressFromPostcode matches
    // the untrimmed text, since it needs the match length as an offset into it.
    const QString address = TrimBlanks(txtItemEdit[size_t(addressItem_)]->text());
    if (address.isEmpty()) {
        if (services_.messages)
            ShowMessage(*services_.messages,
                        QStringLiteral("住所１の項目に住所を入力してください"));
        txtItemEdit[size_t(addressItem_)]->setFocus();
        return;
    }
    const std::shared_ptr<const PostcodeTable> table = LookupTable();
    if (!table) return;
    const AddressMatch match = table->FindByAddress(address);
    if (match.candidates.empty()) {
        if (services_.messages)
            ShowMessage(*services_.messages,
                        QStringLiteral("住所１の項目の町名から郵便番号が見つかりません"));
        return;
    }
    QStringList entries;
    for (const PostcodeCandidate& c : match.candidates)
        entries << DisplayPostcode(c.postcode) + u' ' + c.address;
    const int chosen = Choose(QStringLiteral("郵便番号を選んでください"), entries);
    if (chosen < 0 || chosen >= int(match.candidates.size())) return;
    QLineEdit* box = txtItemEdit[size_t(postcodeItem_)];
    // Replaces the whole box with the same written form of the postcode that the entries showed.
    box->setText(DisplayPostcode(match.candidates[size_t(chosen)].postcode));
    box->setFocus();
}

// Gives callers a pointer object in either case, so BusyScope needs no null test. The stand-by
// object is static because a reference to it is returned.
BusyPointer& TextEditDialog::Busy() const {
    static NoBusyPointer none;
    return services_.busy ? *services_.busy : none;
}

// The working copy and the label index are reset before ShowLabelTexts reads them. The tabs follow
// later because rebuilding them can raise currentChanged, which reads both again.
void TextEditDialog::Fill() {
    BusyScope busy(Busy());
    MoveToStoredPlace();
    setWindowTitle(QStringLiteral("項目の入力"));
    // All kLabelMax labels are copied, not just those with a tab, because Update later writes all
    // of them back.
    for (int l = 0; l < kLabelMax; ++l) {
        for (int i = 0; i < kItemMax; ++i)
            app_.EditLabelTexts[l].ItemText[i] = PadItemText(app_.LabelTexts[l].ItemText[i]);
    }
    app_.TextEditLabelIndex = 0;
    app_.TextCopyItemIndex = 0;
    ShowLabelTexts();
    BuildTabs();
    LayoutItemArea();
    txtItemEdit[0]->setFocus();
}

// Undoes the conversion that done makes. Just the top left corner of the corrected rectangle is
// used, so the size of the window does not change.
void TextEditDialog::MoveToStoredPlace() {
    const QPoint stored(TwipsToPxX(app_.TextEditPosLeft, this),
                        TwipsToPxY(app_.TextEditPosTop, this));
    move(KeepReachable(QRect(stored, frameGeometry().size())).topLeft());
}

// Tab 0 is kept and the others are rebuilt behind it, so a tab's index is the index of its label.
// A label count of 0 or 1 leaves the single first tab.
void TextEditDialog::BuildTabs() {
    while (tabTextEdit->count() > 1) tabTextEdit->removeTab(tabTextEdit->count() - 1);
    tabTextEdit->setTabText(0, QStringLiteral("№1"));
    tabTextEdit->setTabToolTip(0, TabToolTip(1));
    // Capped because TabChanged uses the tab index as an index into an array of kLabelMax labels.
    const int count = std::min<int>(app_.LabelCount, kLabelMax);
    for (int n = 2; n <= count; ++n) {
        const int at = tabTextEdit->addTab(QStringLiteral("№ ") + QString::number(n));
        tabTextEdit->setTabToolTip(at, QStringLiteral(" ") + TabToolTip(n));
    }
    tabTextEdit->setCurrentIndex(0);
}

// The rows fill more than the visible window; vscItem moves them, in twips.
void TextEditDialog::LayoutItemArea() {
    const double tx = TwipsPerPixelX(this), ty = TwipsPerPixelY(this);
    tabTextEditFrame->setGeometry(TwipsToPx(kTabLeft, kTabTop, kTabWidth, kTabHeight, this));
    // Read after the frame has its size. The area comes in pixels, goes to twips for the insets of
    // 150 and 200, and back to pixels.
    const QRect client = tabTextEditFrame->ClientArea();
    picItem->setGeometry(TwipsToPx(client.left() * tx + 150, client.top() * ty + 200,
                                   client.width() * tx - 300, client.height() * ty - 400, this));
    // Inside picItem's border: the scroll bar stands at its right edge, from top to bottom.
    const QRect inner = picItem->contentsRect();
    picItemClient->setGeometry(inner);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vscItem);
    vscItem->setGeometry(inner.width() - barWidth, 0, barWidth, inner.height());
    // The hidden part of the rows in twips. At 15 twips per pixel a window 250 pixels high shows
    // 3750, so the bar runs to 4470 - 3750 = 720. A window taller than the rows gives 0 through
    // the max below.
    const int maximum = int(RoundHalfEven(kScrollHeight - inner.height() * ty));
    vscItem->setRange(0, std::max(0, maximum));
    vscItem->setSingleStep(kSmallChange);
    vscItem->setPageStep(kLargeChange);
    vscItem->setValue(0);
    // Moved by hand as well, because setValue(0) emits nothing when the bar already stands at 0.
    picItemScroll->move(0, 0);
}

// Works in two passes: the first looks at all boxes, the second stores them. A refusal in the last
// box therefore leaves the working copy of the label unchanged.
bool TextEditDialog::CheckLabelTexts() {
    for (int i = 0; i < kItemMax; ++i) {
        const QString text = TrimBlanks(txtItemEdit[i]->text());
        QString refusal;
        if (text.contains(QLatin1Char(',')))
            refusal = QStringLiteral("項目に\",\"の記号を入力することはできません");
        else if (const QString c = FirstNonCp932Char(text); !c.isEmpty())
            // A label file is CP932; a character without a CP932 form could not be saved.
            refusal = QStringLiteral("項目に\"") + c +
                      QStringLiteral("\"の文字を入力することはできません");
        // Stops at the first refused box, so the user gets one message at a time and the focus
        // stands where the text has to change.
        if (!refusal.isEmpty()) {
            if (services_.messages) ShowMessage(*services_.messages, refusal);
            txtItemEdit[i]->setFocus();
            return false;
        }
    }
    const int label = std::clamp<int>(app_.TextEditLabelIndex, 0, kLabelMax - 1);
    for (int j = 0; j < kItemMax; ++j) {
        QString& stored = app_.EditLabelTexts[label].ItemText[j];
        stored = PadItemText(txtItemEdit[j]->text());
        // Compared with the committed text, not with what the working copy held a moment ago.
        if (stored != app_.LabelTexts[label].ItemText[j]) MarkDataChanged(app_);
    }
    return true;
}

// The check sees the shown label only; a copy to the other labels changes labels it never looks
// at, so the commit itself marks the document when it changes any text.
bool TextEditDialog::Update() {
    // Brings the shown label into the working copy first; otherwise the newest typing would be
    // missing from what is written below.
    if (!CheckLabelTexts()) return false;
    BusyScope busy(Busy());
    bool changed = false;
    for (int l = 0; l < kLabelMax; ++l) {
        for (int i = 0; i < kItemMax; ++i) {
            const QString text = PadItemText(app_.EditLabelTexts[l].ItemText[i]);
            if (app_.LabelTexts[l].ItemText[i] != text) {
                app_.LabelTexts[l].ItemText[i] = text;
                changed = true;
            }
        }
    }
    if (changed) MarkDataChanged(app_);
    // Called after the texts are in place, since the preview is drawn from them, and also when
    // nothing changed.
    if (refreshPreview_) refreshPreview_();
    return true;
}

// A refused text keeps the dialog open, with the focus in the box that caused it.
void TextEditDialog::Decide() {
    if (Update()) accept();
}

void TextEditDialog::CommonItemClicked(int item) {
    // The boxes are stored before the copy dialog opens, so that it starts from the texts on the
    // screen. A refused text stops the copy as well.
    if (item < 0 || item >= kItemMax || !CheckLabelTexts()) return;
    ItemCopyDialog copy(app_, services_, *this);
    {
        // Ends before the copy dialog runs, so the user does not meet a busy pointer in it.
        BusyScope busy(Busy());
        copy.Fill(item);
    }
    services_.modals->Run(copy);
}

QString TextEditDialog::ItemEditText(int item) const {
    return item >= 0 && item < kItemMax ? txtItemEdit[item]->text() : QString();
}

// Overwrites the boxes without storing them, so a caller has to be done with their old texts.
// Trimming takes off the padding that the working copy carries.
void TextEditDialog::ShowLabelTexts() {
    const int label = std::clamp<int>(app_.TextEditLabelIndex, 0, kLabelMax - 1);
    for (int i = 0; i < kItemMax; ++i)
        txtItemEdit[i]->setText(TrimBlanks(app_.EditLabelTexts[label].ItemText[i]));
}

void TextEditDialog::TabChanged(int index) {
    // Qt reports -1 when a tab bar has no current tab.
    if (index < 0) return;
    app_.TextEditLabelIndex = int16_t(index);
    ShowLabelTexts();
}

// Every way of closing (確定, ｷｬﾝｾﾙ, Esc, the close box) ends here.
void TextEditDialog::done(int result) {
    // The place is kept in twips, the unit MoveToStoredPlace reads, and is taken while the window
    // still stands where the user left it.
    app_.TextEditPosLeft = float(pos().x() * TwipsPerPixelX(this));
    app_.TextEditPosTop = float(pos().y() * TwipsPerPixelY(this));
    QDialog::done(result);
}

// A row that gets the focus is scrolled into sight; the wheel over the rows moves vscItem.
bool TextEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Testing the parent covers the boxes, the Copy buttons and the lookup buttons at once.
        // The event is not consumed, so the widget still takes the focus.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->parentWidget() == picItemScroll)
            ScrollIntoView(w);
    } else if (event->type() == QEvent::Wheel && watched == picItemClient) {
        QCoreApplication::sendEvent(vscItem, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TextEditDialog::ScrollIntoView(const QWidget* w) {
    const double ty = TwipsPerPixelY(this);
    const int margin = TwipsToPxY((kRowStep - kTextHeight) / 2, this);
    // Edges in pixels within picItemScroll, widened by half the gap between rows so that a box
    // does not stick to the border. With a bottom of 283 in a window 250 high, the bar is set to
    // 33 * 15 = 495 twips at 15 twips per pixel.
    const int top = w->y() - margin, bottom = w->y() + w->height() + margin;
    const int shown = -picItemScroll->y(), height = picItemClient->height();
    if (top < shown)
        vscItem->setValue(int(RoundHalfEven(top * ty)));
    else if (bottom > shown + height)
        vscItem->setValue(int(RoundHalfEven((bottom - height) * ty)));
}

}  // namespace yorimaru
