#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace yorimaru {

// The choice among the towns (or postcodes) that a lookup of 項目の入力 found: a list, the
// first entry selected, OK and ｷｬﾝｾﾙ; a double-click chooses as OK does.
class PostcodeChoiceDialog final : public QDialog {
    Q_OBJECT
public:
    PostcodeChoiceDialog(const QString& prompt, const QStringList& entries, QWidget* parent);

    // The entry chosen (0-based), or -1 when none is selected.
    int Chosen() const;

    QListWidget* lstChoices = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace yorimaru
