#pragma once

#include "document/app.h"
#include "lists/addresslist.h"
#include "lists/mergerender.h"
#include "platform/services.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace yorimaru {

class CommonDialog;
class PaperWidget;
class TextMeter;

// frmListPrint: prints an address list over as many sheets as it needs, each record on one label
// of the committed document's design. The user picks the list file, says whether its first row
// holds headings, may override the encoding found, maps the columns to the ten items, chooses
// the start position on the first sheet and the records to print, pages through a preview of the
// sheets of the run, sees the records whose text runs past their label, and prints.
//
// The list file, the mapping, the headings choice and the start position are remembered in the
// settings store when the dialog closes.
class ListPrintDialog final : public QDialog {
    Q_OBJECT
public:
    ListPrintDialog(const App& app, const Services& services, QWidget* parent = nullptr);
    ~ListPrintDialog() override;
    ListPrintDialog(const ListPrintDialog&) = delete;
    ListPrintDialog& operator=(const ListPrintDialog&) = delete;

    // The opening steps: the remembered choices from the settings store and, when a list file is
    // remembered, that list read again. A list that cannot be read is named in the status line;
    // nothing blocks. Showing the dialog modally is the caller's next step.
    void Open();

    // The run as the controls define it; no sheets without a list.
    const MergeRun& Run() const { return run_; }
    // The sheet (0-based) the preview shows.
    int ShownSheet() const { return sheet_; }
    // The preview's picture.
    const QImage& PreviewImage() const;
    // Redraws the preview of the shown sheet (as a change of the controls does).
    void DrawPreview();

    // The texts of the dialog's own message boxes.
    static const QString kCancelledText;

private:
    // The builders of the controls, one per group, in the order the constructor lays them out;
    // ConnectControls wires them once all exist.
    QGroupBox* BuildListGroup();
    QGroupBox* BuildMappingGroup();
    QGroupBox* BuildRunGroup();
    void BuildOverflowList();
    QGroupBox* BuildPreviewGroup();
    QLayout* BuildButtons();
    void ConnectControls();

    void ChooseFile();
    // Reads `path` with the encoding of the combo box; on success the list, the path and the
    // mapping (`mapping`, or the default one) take it, else `error` says why and nothing changes.
    bool ReadList(const QString& path, std::optional<ItemMapping> mapping, ListError& error);
    void FillColumns();
    // The encoding the list was read in, as the status line and the combo box name it.
    QString FoundEncoding() const;
    // The status line of a list read: its rows, columns, encoding and separator, and why it
    // prints nothing when it holds no record.
    void ShowListStatus();
    void Replan();
    void ShowSheet(int sheet);
    void FillOverflows();
    void Print();
    void SaveChoices();
    ItemMapping MappingOfControls() const;
    double PreviewZoom() const;
    int16_t PreviewZoomType() const;

    void done(int result) override;

    const App& app_;
    Services services_;
    std::unique_ptr<CommonDialog> CommonDialog1;
    std::unique_ptr<TextMeter> meter_;

    AddressList list_;
    bool haveList_ = false;
    QString listPath_;
    ListEncoding chosenEncoding_ = ListEncoding::Auto;
    std::optional<ItemMapping> rememberedMapping_;
    MergeRun run_;
    int sheet_ = 0;
    bool filling_ = false;  // while the controls are filled, their changes replan nothing

    // Controls under their window's names.
    QLineEdit* txtListFile;
    QPushButton* cmdListFile;
    QCheckBox* chkHeadings;
    QComboBox* cmbEncoding;
    std::array<QLabel*, kItemMax> lblItem{};
    std::array<QComboBox*, kItemMax> cmbItemColumn{};
    QSpinBox* spnStartPos;
    QSpinBox* spnFrom;
    QSpinBox* spnTo;
    QLabel* lblCounts;
    QLabel* lblStatus;
    QComboBox* cmbZoom;
    QPushButton* cmdPrevSheet;
    QLabel* lblSheet;
    QPushButton* cmdNextSheet;
    QScrollArea* picSheetScroll;
    PaperWidget* picSheet;
    QLabel* lblOverflow;
    QListWidget* lstOverflow;
    QPushButton* cmdHelp;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;
};

}  // namespace yorimaru
