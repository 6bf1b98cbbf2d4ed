/*
 * Copies one row of settings across a label or across labels, in a dialog that closes after one
 * copy. Open has to run first, because it stores the source row that the questions, the copies and
 * the closing messages work from. Each copy asks, reads the row from the owner dialog, writes it
 * into EditLabelSettings, tells the result and accepts. A question not answered with OK leaves the
 * dialog open and nothing written.
 */
#include "ui/settings/settingcopydialog.h"

#include "document/itemfields.h"
#include "platform/busypointer.h"
#include "platform/messages.h"
#include "ui/settings/itemsettingdialog.h"
#include "ui/widgets/centreoverowner.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/twips.h"

#include <QPushButton>

#include <algorithm>

namespace yorimaru {

namespace {
constexpr double kWidth = 2220, kHeight = 1710;  // twips, the dialog's frame
}

SettingCopyDialog::SettingCopyDialog(ItemSettingDialog& owner, App& app, const Services& services)
    : QDialog(&owner), owner_(owner), app_(app), services_(services) {
    setObjectName(QStringLiteral("frmSettingCopy"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto button = [this](const char16_t* caption, const char* name, double top) {
        return MakeButton(this, QString::fromUtf16(caption), name, TwipsToPx(135, top, 1995, 465));
    };
    cmdItemCopy = button(u"他の項目に複写する", "cmdItemCopy", 135);
    cmdLabelCopy = button(u"他のラベルに複写する", "cmdLabelCopy", 630);
    cmdCancel = button(u"ｷｬﾝｾﾙ", "cmdCancel", 1125);
    connect(cmdItemCopy, &QPushButton::clicked, this, &SettingCopyDialog::CopyToItems);
    connect(cmdLabelCopy, &QPushButton::clicked, this, &SettingCopyDialog::CopyToLabels);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetFixedFrameSize(this, kWidth, kHeight);
}

void SettingCopyDialog::Open(int item) {
    BusyScope busy(*services_.busy);
    CentreOverOwner(&owner_, this);
    setWindowTitle(QStringLiteral("複写先の指定"));
    // Clamped so that it is a valid row whatever the caller passes: with ten items, 12 becomes 9
    // and -1 becomes 0.
    itemIndex_ = int16_t(std::clamp(item, 0, kItemMax - 1));
}

// "項目 3 に入力されている設定情報を、他のラベルに複写します、よろしいですか？"
bool SettingCopyDialog::Ask(const QString& where) {
    // Items are numbered from 0 here and from 1 for the user, hence the + 1.
    const QString text =
        QStringLiteral("項目 %1 に入力されている設定情報を、%2に").arg(itemIndex_ + 1).arg(where) +
        QStringLiteral("複写します、よろしいですか？");
    return ShowMessage(*services_.messages, text, MsgButtons::OkCancel, MsgIcon::Question) ==
           MsgAnswer::Ok;
}

void SettingCopyDialog::Tell(const QString& where) {
    ShowMessage(
        *services_.messages,
        QStringLiteral("項目 %1 の設定情報を、%2に複写しました.").arg(itemIndex_ + 1).arg(where),
        MsgButtons::Ok, MsgIcon::Exclamation);
}

void SettingCopyDialog::CopyToLabels() {
    const QString where = QStringLiteral("他のラベル");
    if (!Ask(where)) return;
    // Read into a local copy before the loop, which also writes over the source item.
    const ItemSetting v = owner_.ReadItemRow(itemIndex_);
    // The loop is bounded by kLabelMax as well as by the owner's count.
    const int labels = std::min<int>(owner_.ItemSettingLabelCount(), kLabelMax);
    for (int k = 0; k < labels; ++k) SetItemSetting(app_.EditLabelSettings[k], itemIndex_, v);
    Tell(where);
    accept();
}

void SettingCopyDialog::CopyToItems() {
    const QString where = QStringLiteral("他の項目");
    if (!Ask(where)) return;
    const ItemSetting v = owner_.ReadItemRow(itemIndex_);
    LabelSetting& label = app_.EditLabelSettings[owner_.ItemSettingLabelIndex()];
    for (int j = 0; j < kItemMax; ++j) SetItemSetting(label, j, v);
    // The rows on show belong to the label just changed, so they are filled again before the
    // message appears.
    owner_.ShowItemRows();
    Tell(where);
    accept();
}

}  // namespace yorimaru
