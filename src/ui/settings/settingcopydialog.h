#pragma once

#include "document/app.h"
#include "platform/services.h"

#include <QDialog>

class QPushButton;

namespace yorimaru {

class ItemSettingDialog;

// frmSettingCopy: copies the seven settings of one row of the item settings dialog to the same
// item of every label of the sheet, or to all ten items of the shown label. The copies go into
// the working copy EditLabelSettings only.
class SettingCopyDialog final : public QDialog {
    Q_OBJECT
public:
    SettingCopyDialog(ItemSettingDialog& owner, App& app, const Services& services);
    SettingCopyDialog(const SettingCopyDialog&) = delete;
    SettingCopyDialog& operator=(const SettingCopyDialog&) = delete;

    // The opening steps for the Copy button of row `item` (0..9): centred over the item settings
    // dialog, captioned. Showing it modally is the caller's next step.
    void Open(int item);

    // The source item: the row whose Copy button was pressed.
    int16_t SettingCopyItemIndex() const { return itemIndex_; }

    // Controls under their window's names.
    QPushButton* cmdItemCopy;
    QPushButton* cmdLabelCopy;
    QPushButton* cmdCancel;

private:
    void CopyToLabels();
    void CopyToItems();
    bool Ask(const QString& where);
    void Tell(const QString& where);

    ItemSettingDialog& owner_;
    App& app_;
    Services services_;
    int16_t itemIndex_ = 0;
};

}  // namespace yorimaru
