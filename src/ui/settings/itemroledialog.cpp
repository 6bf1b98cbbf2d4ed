/*
 * Lets the user edit the role of each item and the honorific in combo boxes, which hold the only
 * working copy until the choice is confirmed. Open loads the boxes from the document's design,
 * Chosen builds a complete design from them, and Decide writes that back only if it differs. All
 * three rely on entry index and enum code being the same number. Open has to run before the dialog
 * is shown, since the constructor only fills the lists.
 */
#include "ui/settings/itemroledialog.h"

#include "document/itemcaption.h"
#include "ui/widgets/centreoverowner.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace yorimaru {

namespace {
constexpr double kWidth = 4020, kHeight = 5160;  // twips, the dialog's frame
constexpr double kRowTop = 180, kRowPitch = 375, kRowHeight = 315;
constexpr double kCaptionLeft = 180, kCaptionWidth = 900, kBoxLeft = 1140, kBoxWidth = 2580;

}  // namespace

void AddItemRoleEntries(QComboBox* box) {
    for (int r = 0; r < kItemRoleCount; ++r) box->addItem(ItemRoleName(ItemRole(r)));
}

ItemRoleDialog::ItemRoleDialog(App& app, const Services& services, QWidget* owner)
    : QDialog(owner), app_(app), services_(services), owner_(owner) {
    setObjectName(QStringLiteral("frmItemRole"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Builds row n, counted from 0, and returns its label and box. Both are children of the
    // dialog, so Qt deletes them with it.
    const auto row = [this](int n, const QString& caption, const char* name) {
        const double top = kRowTop + n * kRowPitch;
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(TwipsToPx(kCaptionLeft, top, kCaptionWidth, kRowHeight, this));
        auto* box = new QComboBox(this);
        box->setGeometry(TwipsToPx(kBoxLeft, top, kBoxWidth, kRowHeight, this));
        label->setBuddy(box);
        return std::pair(label, box);
    };
    for (int i = 0; i < kItemMax; ++i) {
        auto [label, box] = row(i, ItemCaption(i), "lblItemRole");
        // Replaces the name set by row, which is the same for each item label.
        label->setObjectName(QStringLiteral("lblItemRole_%1").arg(i));
        box->setObjectName(QStringLiteral("cmbItemRole_%1").arg(i));
        AddItemRoleEntries(box);
        lblItemRole[size_t(i)] = label;
        cmbItemRole[size_t(i)] = box;
    }
    std::tie(lblHonorific, cmbHonorific) = row(kItemMax, QStringLiteral("敬称"), "lblHonorific");
    cmbHonorific->setObjectName(QStringLiteral("cmbHonorific"));
    for (int h = 0; h < kHonorificCount; ++h) cmbHonorific->addItem(HonorificCaption(Honorific(h)));

    // The honorific takes the row after the items, hence kItemMax + 1 rows: with ten items, 180 +
    // 11 * 375 + 120 = 4425 twips.
    const double buttonsTop = kRowTop + (kItemMax + 1) * kRowPitch + 120;
    cmdDecision = MakeButton(this, QStringLiteral("確定"), "cmdDecision",
                             TwipsToPx(1140, buttonsTop, 1215, 375, this));
    cmdCancel = MakeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel",
                           TwipsToPx(2505, buttonsTop, 1215, 375, this));
    cmdDecision->setDefault(true);
    connect(cmdDecision, &QPushButton::clicked, this, &ItemRoleDialog::Decide);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetFixedFrameSize(this, kWidth, kHeight);
}

void ItemRoleDialog::Open() {
    if (owner_) CentreOverOwner(owner_, this);
    setWindowTitle(QStringLiteral("項目の役割"));
    for (int i = 0; i < kItemMax; ++i)
        cmbItemRole[size_t(i)]->setCurrentIndex(int(app_.Design.Roles[size_t(i)]));
    cmbHonorific->setCurrentIndex(int(app_.Design.NameHonorific));
}

DesignSettings ItemRoleDialog::Chosen() const {
    // Starting from the whole design keeps the settings that have no box here, so Decide's
    // comparison sees only roles and honorific.
    DesignSettings d = app_.Design;
    for (int i = 0; i < kItemMax; ++i)
        d.Roles[size_t(i)] =
            ItemRoleFromCode(cmbItemRole[size_t(i)]->currentIndex()).value_or(ItemRole::None);
    // An index that stands for no honorific falls back to Sama, as one without a role becomes None
    // above.
    d.NameHonorific = HonorificFromCode(cmbHonorific->currentIndex()).value_or(Honorific::Sama);
    return d;
}

void ItemRoleDialog::Decide() {
    const DesignSettings chosen = Chosen();
    if (!(chosen == app_.Design)) {
        app_.Design = chosen;
        MarkDataChanged(app_);
    }
    // Closes as accepted even when nothing changed, so the result alone doesn't tell the caller of
    // an edit.
    accept();
}

}  // namespace yorimaru
