#pragma once

#include "document/app.h"
#include "document/design.h"
#include "platform/services.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace yorimaru {

// Fills a role box with the roles in their code order (なし, 郵便番号, 住所1 ... 差出人), so that
// an entry's index is its role's code. This dialog and the item settings' 役割 column use it.
void AddItemRoleEntries(QComboBox* box);

// frmItemRole (項目の役割): what each of the ten items of the design holds (郵便番号, 住所1 ...
// 氏名, 連名, 差出人, or なし), the same on every label, and the honorific of the 氏名 item. 確定
// writes the choices into the document (marking it changed when they differ); ｷｬﾝｾﾙ drops them.
class ItemRoleDialog final : public QDialog {
    Q_OBJECT
public:
    ItemRoleDialog(App& app, const Services& services, QWidget* owner);
    ItemRoleDialog(const ItemRoleDialog&) = delete;
    ItemRoleDialog& operator=(const ItemRoleDialog&) = delete;

    // The opening steps: centred over the owner, captioned, the document's roles and honorific
    // shown. Showing it modally is the caller's next step.
    void Open();

    // The choices as the boxes show them.
    DesignSettings Chosen() const;

    // Controls under their window's names.
    std::array<QLabel*, kItemMax> lblItemRole{};
    std::array<QComboBox*, kItemMax> cmbItemRole{};
    QLabel* lblHonorific;
    QComboBox* cmbHonorific;
    QPushButton* cmdDecision;
    QPushButton* cmdCancel;

private:
    void Decide();

    App& app_;
    Services services_;
    QWidget* owner_;
};

}  // namespace yorimaru
