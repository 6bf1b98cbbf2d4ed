#pragma once

#include "document/sheetstyle.h"
#include "platform/services.h"
#include "settings/labelcatalogue.h"

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace yorimaru {

// frmSheetStyle (用紙の登録): the user's own sheet styles, added, changed, copied and deleted on a
// working list; OK writes the list to the styles file and makes its rows the table's, ｷｬﾝｾﾙ
// drops it. Lengths are shown in millimetres (0.1 mm) and kept in twips. OK is off while a style
// of the list cannot be laid out or has a name that is empty or taken, and the reason stands in
// red below the values; the picture shows the paper and the labels of the chosen style.
class SheetStyleDialog final : public QDialog {
    Q_OBJECT
public:
    SheetStyleDialog(QWidget* owner, const Services& services);

    // The working list and the row shown.
    const std::vector<SheetStyle>& Styles() const { return styles_; }
    int Current() const { return current_; }
    // Puts `style` into the shown row's values (the catalogue's template, a test's values).
    void Fill(const SheetStyle& style);
    // The reason OK is off, empty when it is on.
    QString Reason() const;

    QListWidget* lstStyle;
    QPushButton* cmdAdd;
    QPushButton* cmdCopy;
    QPushButton* cmdDelete;
    QPushButton* cmdCatalogue;  // opens the catalogue of label templates
    QLineEdit* txtName;
    QComboBox* cmbPaper;
    QDoubleSpinBox* txtPaperWidth;
    QDoubleSpinBox* txtPaperHeight;
    QDoubleSpinBox* txtLabelWidth;
    QDoubleSpinBox* txtLabelHeight;
    QSpinBox* txtColumns;
    QSpinBox* txtRows;
    QDoubleSpinBox* txtTop;
    QDoubleSpinBox* txtLeft;
    QDoubleSpinBox* txtPitchX;
    QDoubleSpinBox* txtPitchY;
    QDoubleSpinBox* txtRadius;
    QCheckBox* chkPreCut;
    QWidget* picSheet;
    QLabel* lblReason;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void Select(int row);
    void ShowValues();
    void ReadValues();
    void PaperChosen(int index);
    void Check();
    void AddStyle(const SheetStyle& style);
    QString FreeName(const QString& base) const;
    void Accept();

    Services services_;
    std::vector<SheetStyle> styles_;
    int current_ = -1;
    bool showing_ = false;
};

// frmCatalogue (用紙のカタログ): the label templates of the system (gLabels' files) or of a file
// the user chooses, searched by maker, part number or description. Templates that cannot be
// used are greyed, their reason after them; OK takes the chosen one.
class CatalogueDialog final : public QDialog {
    Q_OBJECT
public:
    CatalogueDialog(QWidget* owner, const Services& services, std::vector<CatalogueEntry> entries);
    // The chosen template's style, after OK.
    std::optional<SheetStyle> Chosen() const;

    QLineEdit* txtSearch;
    QListWidget* lstTemplate;
    QPushButton* cmdFile;
    QLabel* lblReason;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void ShowFound();
    void ChooseFile();

    Services services_;
    std::vector<CatalogueEntry> all_;
    std::vector<CatalogueEntry> shown_;
};

// The millimetres of a length in twips, to 0.1 mm, and back (56.7 twips a millimetre).
double TwipsToMm(int twips);
int MmToTwips(double mm);

}  // namespace yorimaru
