#pragma once

#include "document/app.h"
#include "platform/services.h"

#include <QDialog>

class QPushButton;

namespace yorimaru {

class TextEditDialog;

// frmItemCopy, "複写先の指定": where the text of one item of the item input dialog goes, into
// the other items of the shown label or into the same item of every label of the sheet. Only the
// working copy EditLabelTexts changes; the item input dialog commits it or drops it.
class ItemCopyDialog final : public QDialog {
    Q_OBJECT
public:
    ItemCopyDialog(App& app, const Services& services, TextEditDialog& owner);
    ItemCopyDialog(const ItemCopyDialog&) = delete;
    ItemCopyDialog& operator=(const ItemCopyDialog&) = delete;

    // The opening steps, without showing the dialog: centred over the item input dialog, the
    // caption, and `item` (0..9) as the source item TextCopyItemIndex.
    void Fill(int item);

    // "他の項目に複写する" and "他のラベルに複写する": ask, copy, report, close. Cancel in the
    // question leaves the dialog open and copies nothing.
    void ItemCopy();
    void LabelCopy();

private:
    QString SourceText() const;
    QString ItemNumber() const;

    App& app_;
    Services services_;
    TextEditDialog& owner_;

    // Controls under their window's names.
    QPushButton* cmdItemCopy = nullptr;
    QPushButton* cmdLabelCopy = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace yorimaru
