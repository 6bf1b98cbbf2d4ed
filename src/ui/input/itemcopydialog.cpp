/*
 * Copies the text of one item into the working texts in the App, either over every item of one
 * label or into the same item of each label on the sheet. Fill stores the source index in the App
 * and has to run before the dialog is shown, as both copies and their messages use it. The text
 * itself is asked of the owner dialog when the copy is made. Each copy asks first, then writes,
 * reports and closes.
 */
#include "ui/input/itemcopydialog.h"

#include "platform/messages.h"
#include "ui/input/texteditdialog.h"
#include "ui/widgets/centreoverowner.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/twips.h"

#include <QPushButton>

#include <algorithm>

namespace yorimaru {

namespace {
// Places and sizes in twips.
constexpr double kDialogWidth = 2220, kDialogHeight = 1710;
constexpr double kButtonLeft = 135, kButtonWidth = 1995, kButtonHeight = 465;
// The tops are 495 apart and a button is 465 high, which leaves 30 twips between buttons.
constexpr double kItemCopyTop = 135, kLabelCopyTop = 630, kCancelTop = 1125;
}  // namespace

// The owner is also the Qt parent, which deletes this dialog with itself, so the dialog does not
// outlive the owner it refers to.
ItemCopyDialog::ItemCopyDialog(App& app, const Services& services, TextEditDialog& owner)
    : QDialog(&owner), app_(app), services_(services), owner_(owner) {
    setObjectName(QStringLiteral("frmItemCopy"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto button = [this](const char16_t* caption, const char* name, double top) {
        return MakeButton(this, QString::fromUtf16(caption), name,
                          TwipsToPx(kButtonLeft, top, kButtonWidth, kButtonHeight, this));
    };
    cmdItemCopy = button(u"他の項目に複写する", "cmdItemCopy", kItemCopyTop);
    cmdLabelCopy = button(u"他のラベルに複写する", "cmdLabelCopy", kLabelCopyTop);
    cmdCancel = button(u"ｷｬﾝｾﾙ", "cmdCancel", kCancelTop);
    connect(cmdItemCopy, &QPushButton::clicked, this, &ItemCopyDialog::ItemCopy);
    connect(cmdLabelCopy, &QPushButton::clicked, this, &ItemCopyDialog::LabelCopy);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetFixedFrameSize(this, kDialogWidth, kDialogHeight);
}

void ItemCopyDialog::Fill(int item) {
    CentreOverOwner(&owner_, this);
    setWindowTitle(QStringLiteral("複写先の指定"));
    // An item out of range is pulled to the nearest end, so -1 selects item 0.
    app_.TextCopyItemIndex = int16_t(std::clamp(item, 0, kItemMax - 1));
}

QString ItemCopyDialog::SourceText() const {
    return TrimBlanks(owner_.ItemEditText(app_.TextCopyItemIndex));
}

// The index counts from 0 but the messages count from 1, so index 0 is shown as "1".
QString ItemCopyDialog::ItemNumber() const { return QString::number(app_.TextCopyItemIndex + 1); }

void ItemCopyDialog::ItemCopy() {
    const QString n = ItemNumber();
    // With no message service the question cannot be asked, so nothing is copied. The same test
    // covers the report below, which uses the pointer unchecked.
    if (!services_.messages ||
        ShowMessage(*services_.messages,
                    QStringLiteral("項目 ") + n +
                        QStringLiteral(" に入力されているデータを、他の項目に") +
                        QStringLiteral("複写します、よろしいですか？"),
                    MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return;
    const QString text = PadItemText(SourceText());
    const int label = std::clamp<int>(app_.TextEditLabelIndex, 0, kLabelMax - 1);
    // Fills every item of the label, the source included, so the source also takes on the trimmed
    // and padded form.
    app_.EditLabelTexts[label].ItemText.fill(text);
    // The copy changed the array behind the owner's back, so the owner is made to show the label's
    // texts again before the report appears.
    owner_.ShowLabelTexts();
    ShowMessage(
        *services_.messages,
        QStringLiteral("項目 ") + n + QStringLiteral(" のデータを、他の項目に複写しました."),
        MsgButtons::Ok, MsgIcon::Exclamation);
    accept();
}

void ItemCopyDialog::LabelCopy() {
    const QString n = ItemNumber();
    if (!services_.messages ||
        ShowMessage(*services_.messages,
                    QStringLiteral("項目 ") + n +
                        QStringLiteral(" に入力されているデータを、他のラベルに") +
                        QStringLiteral("複写します、よろしいですか？"),
                    MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return;
    const QString text = PadItemText(SourceText());
    const int item = std::clamp<int>(app_.TextCopyItemIndex, 0, kItemMax - 1);
    // The count is held within the array's bounds, and a count of zero or less makes the loop do
    // nothing.
    const int labels = std::clamp<int>(app_.LabelCount, 0, kLabelMax);
    // The label being edited is not skipped if it lies within the count; its own item is rewritten
    // with the padded text.
    for (int l = 0; l < labels; ++l) app_.EditLabelTexts[l].ItemText[item] = text;
    ShowMessage(
        *services_.messages,
        QStringLiteral("項目 ") + n + QStringLiteral(" のデータを、他のラベルに複写しました."),
        MsgButtons::Ok, MsgIcon::Exclamation);
    accept();
}

}  // namespace yorimaru
