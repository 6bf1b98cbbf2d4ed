#pragma once

#include "document/app.h"
#include "lists/addresslist.h"
#include "lists/mergerender.h"
#include "platform/services.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace yorimaru {

class CommonDialog;
class PostcodeTable;
class PaperWidget;
class TextMeter;

// frmListPrint: prints an address list over as many sheets as it needs, each record on one label
// of the committed document's design. The user picks the list file (or types its path), says
// whether its first row holds headings, may override the encoding found, maps the columns to the
// ten items, chooses the start position on the first sheet and the records to print, pages
// through a preview of the sheets of the run (or jumps to one), sees the records whose text runs
// past their label and those whose postcode does not fit their address (a double-click shows the
// label on its sheet), may untick single records in a list with a find box, and prints. With no
// item taking a column, it prints the design's own labels as many times as the user asks.
//
// The list file, the mapping, the headings choice, the encoding chosen and the preview's zoom are
// remembered in the settings store when the dialog closes; the start position starts at 1 on
// every opening, since a partly used sheet is rarely the same one again.
//
// A new list is mapped by its headings when the design's items have roles and the headings name
// them (姓 + 名 joined into the 氏名 ...), else column n to item n; the mapping kept with the
// design (App::Design.ListColumns) comes first when it fits the list, and another list with the
// same headings keeps the mapping shown. An item may take several columns joined: the joins the
// headings suggest are entries of its box. Printing keeps the mapping with the design (the
// document is marked changed only when it differs). A column headed 敬称 gives the records their
// own honorifics; one headed 印刷, 送付 or 除外 chooses the records (a tick turns it off). Of a
// spreadsheet with several sheets, the sheet read is chosen in a box.
class ListPrintDialog final : public QDialog {
    Q_OBJECT
public:
    ListPrintDialog(App& app, const Services& services, QWidget* parent = nullptr);
    ~ListPrintDialog() override;
    ListPrintDialog(const ListPrintDialog&) = delete;
    ListPrintDialog& operator=(const ListPrintDialog&) = delete;

    // What 項目の役割 opens: edits the design's roles and honorific, and answers whether they were
    // taken. Without one the button is hidden.
    using RolesEditor = std::function<bool(App& app, QWidget* owner)>;
    void SetRolesEditor(RolesEditor editor);

    // How the preview and the print draw an item drawn as the customer barcode
    // (SheetView::drawBarcode); the main window gives the one of its postcode table. Without one
    // such an item draws nothing.
    using BarcodeDrawer = std::function<void(Surface&, const QString&, double, double)>;
    void SetBarcodeDrawer(BarcodeDrawer draw);

    // The table the postcode check of the records uses. Without one, or with one without data,
    // the check's list says that there is no postcode data.
    void SetPostcodeTable(std::shared_ptr<const PostcodeTable> table);
    // Where the table comes from when the check first needs it (an item of the role 郵便番号
    // takes a column, also after the roles changed): the main window's shared table, opened
    // then. A run without postcodes to check never asks.
    using PostcodeSource = std::function<std::shared_ptr<const PostcodeTable>()>;
    void SetPostcodeSource(PostcodeSource source);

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
    // The label marked on the preview (never on paper) as a sheet and a position (0-based), or
    // -1, -1 when none is.
    std::pair<int, int> MarkedLabel() const { return {markedSheet_, markedPosition_}; }

    // The colour of the mark, Windows RGB.
    static constexpr int32_t kMarkColour = 0x0000FF;

    // The texts of the dialog's own message boxes.
    static const QString kCancelledText;

private:
    // The builders of the controls, one per group, in the order the constructor lays them out;
    // ConnectControls wires them once all exist.
    QGroupBox* BuildListGroup();
    QGroupBox* BuildMappingGroup();
    QGroupBox* BuildRunGroup();
    void BuildOverflowList();
    // The list of the records with a tick each (an unticked one is left out of the run) and its
    // find box.
    QGroupBox* BuildRecordsGroup();
    QGroupBox* BuildPreviewGroup();
    QLayout* BuildButtons();
    void ConnectControls();

    void ChooseFile();
    // The path typed or pasted into the file box, once it is done with (Enter, or the focus
    // leaves): read as a chosen file is; a path that cannot be read is refused with a message and
    // the box shows the list in use again.
    void TakeTypedPath();
    // Reads a file the user chose anew: told from its bytes, the mapping kept for the same file.
    // A message says why when it cannot be read.
    void OpenChosenFile(const QString& path);
    // Reads `path` with the encoding of the combo box; on success the list, the path and the
    // mapping (`mapping`, or the default one) take it, else `error` says why and nothing changes.
    bool ReadList(const QString& path, std::optional<ItemMapping> mapping, ListError& error);
    // The message for a list that could not be read; for an encoding chosen by the user that does
    // not fit, it names the one the file reads in when told from its bytes.
    QString ReadErrorText(const ListError& error) const;
    // The mapping of a new list: the one kept with the design when it fits the list, else by the
    // headings when the design has roles and they name any, else column n to item n, except for
    // the items the design never prints.
    ItemMapping DefaultMappingOfDesign(int columnCount) const;
    ItemMapping MappingByHeadings() const;
    // Shows the mapping in the boxes, adding an entry for a join a box does not have.
    void ShowMapping(const ItemMapping& mapping);
    // The roles were changed: the boxes and the run follow them, the mapping by the headings.
    void EditRoles();
    // The column of the records' own honorifics and the one that chooses the records, told from
    // the headings, and the line that says which.
    void FindSpecialColumns();
    // Reads the sheet of the spreadsheet chosen in the box, keeping the mapping.
    void ReadChosenSheet(int sheet);
    // The encoding box for a text list (or none yet), the sheet box for a spreadsheet read: the
    // one that means nothing for the list in use is greyed.
    void ShowFileKind();
    // Beside each item of the mapping: whether the design prints it on none or only some of the
    // labels of the sheet.
    void ShowItemNotes();
    // No item takes a column of the list: the design's own labels are what would print.
    bool NoItemMapped() const;
    // The run of the design's own labels, `copies` of them from the start position on.
    MergeRun CopiesRun(int copies) const;
    // The counts line, and why nothing prints when nothing does.
    void ShowCounts();
    // Shows the sheet of the label of an entry of the overflow or the postcode list (its record's
    // place in the run as item data) with its label marked.
    void ShowOverflowOnSheet(const QListWidgetItem* entry);
    void FillColumns();
    // The encoding the list was read in, as the status line and the combo box name it.
    QString FoundEncoding() const;
    // The status line of a list read: its rows, columns, encoding and separator, and why it
    // prints nothing when it holds no record.
    void ShowListStatus();
    void Replan();
    void ShowSheet(int sheet);
    void FillOverflows();
    // The records' ticks, one row per record of the list, named by its number and the texts of
    // the first mapped items; the ticks are kept. A record the choice column leaves out is
    // unticked and greyed, with a note naming the column.
    void FillRecords();
    // The rows of the tick list that hold the text of the find box stay shown, the first of them
    // current; an empty box shows them all.
    void FindRecords();
    // The records of the run whose postcode is malformed, unknown or not that of its address.
    void FillPostcodeChecks();
    void Print();
    void SaveChoices();
    ItemMapping MappingOfControls() const;
    double PreviewZoom() const;
    int16_t PreviewZoomType() const;

    void done(int result) override;
    // Enter in the file box, the jump box, the find box or the overflow or postcode list acts
    // there and prints nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

    App& app_;
    RolesEditor rolesEditor_;
    BarcodeDrawer barcodeDrawer_;
    Services services_;
    std::unique_ptr<CommonDialog> CommonDialog1;
    std::unique_ptr<TextMeter> meter_;

    AddressList list_;
    bool haveList_ = false;
    QString listPath_;
    ListEncoding chosenEncoding_ = ListEncoding::Auto;
    std::optional<ItemMapping> rememberedMapping_;
    int honorificColumn_ = kNoColumn;
    RecordChoice choice_;
    std::vector<bool> unticked_;                 // per record of the list: left out by its tick
    std::optional<ItemMapping> recordsMapping_;  // the mapping the tick list's rows show
    RecordChoice recordsChoice_;                 // the choice column the rows show, if any
    std::shared_ptr<const PostcodeTable> postcodes_;
    PostcodeSource postcodeSource_;
    int listSheet_ = 0;   // of a spreadsheet list
    AddressList noList_;  // the list of a run of the design's own labels: no record is read
    MergeRun run_;
    int sheet_ = 0;
    int markedSheet_ = -1, markedPosition_ = -1;
    bool filling_ = false;  // while the controls are filled, their changes replan nothing

    // Controls under their window's names.
    QLineEdit* txtListFile;
    QPushButton* cmdListFile;
    QCheckBox* chkHeadings;
    QLabel* lblEncoding;
    QComboBox* cmbEncoding;
    QLabel* lblSheetOfFile;
    QComboBox* cmbSheetOfFile;
    QCheckBox* chkChoice;
    QPushButton* cmdItemRoles;
    std::array<QLabel*, kItemMax> lblItem{};
    std::array<QComboBox*, kItemMax> cmbItemColumn{};
    std::array<QLabel*, kItemMax> lblItemNote{};
    QSpinBox* spnStartPos;
    QSpinBox* spnFrom;
    QSpinBox* spnTo;
    QLabel* lblCopies;
    QSpinBox* spnCopies;
    QLabel* lblCounts;
    QLabel* lblStatus;
    QComboBox* cmbZoom;
    QPushButton* cmdPrevSheet;
    QLabel* lblSheet;
    QPushButton* cmdNextSheet;
    QLabel* lblJumpSheet;
    QSpinBox* spnJumpSheet;
    QScrollArea* picSheetScroll;
    PaperWidget* picSheet;
    QLabel* lblOverflow;
    QListWidget* lstOverflow;
    QLabel* lblPostcodes;
    QListWidget* lstPostcodes;
    QLineEdit* txtFindRecord;
    QListWidget* lstRecords;
    QPushButton* cmdHelp;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;
};

}  // namespace yorimaru
