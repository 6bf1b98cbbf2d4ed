#pragma once

#include "document/app.h"
#include "platform/commondialog.h"
#include "platform/services.h"
#include "postcode/postcodefiles.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace yorimaru {

class ClickLabel;
class LineControl;
class TabStrip;
class TabStripFrame;

// An item size or position as the dialog shows it: the shortest decimal text that reads back as
// the same single-precision value, "." as the point, no exponent (12, 10.5, 0.25).
QString DecimalText(float value);
// The value of the number at the start of a text ("." as the point); 0 when there is none.
double NumericValue(const QString& text);

// frmItemSetting: the sheet style, the print flag, font, colour and start position of the ten
// items of every label, and the cutting-line and ruled-frame options. It edits the working copy
// EditLabelSettings, one label per tab, and writes it into the document with "更新" or "確定".
// The 役割 column is the design's role of each item number (App::Design.Roles): the same on
// every tab, committed with the rest, never copied by the settings copy.
class ItemSettingDialog final : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` is frmMain: the help owner and the window the position correction is centred
    // over. `refreshPreview` redraws the main window's preview after a commit.
    ItemSettingDialog(App& app, const Services& services, QWidget* mainWindow,
                      std::function<void()> refreshPreview);
    ~ItemSettingDialog() override;
    ItemSettingDialog(const ItemSettingDialog&) = delete;
    ItemSettingDialog& operator=(const ItemSettingDialog&) = delete;

    // The opening steps: the working copy, the place, the lists, the tabs and label 0's rows.
    // Showing it modally is the caller's next step.
    void Open();

    // The program's postcode table (the main window's), which the barcode note opens the first
    // time a row is drawn as the barcode; without it the note says there is no data.
    SharedPostcodeTable* Postcodes = nullptr;
    // The red note under the rows: why a barcode item of the shown label gives no barcode
    // ("項目３: ..."), empty when every one does.
    QString BarcodeNote();
    QLabel* lblBarcodeNote = nullptr;

    // Handed on to the position correction it opens: its "試し印刷".
    std::function<void(int16_t correctX, int16_t correctY)> PrintCalibration;

    // The label whose tab is selected (0-based) and the number of tabs.
    int16_t ItemSettingLabelIndex() const { return labelIndex_; }
    int16_t ItemSettingLabelCount() const { return labelCount_; }
    const QString& LastSelectedStyle() const { return lastSelectedStyle_; }

    // frmItemSetting's own font and colour dialog; it keeps its properties while this window lives.
    CommonDialog* commonDialog() const { return CommonDialog1.get(); }

    // Gives the tab strip one tab per label of ItemSettingLabelCount and selects label 0.
    void BuildLabelTabs();
    // Fills the ten rows from the working copy of the shown label.
    void ShowItemRows();
    // Stores the ten rows into the working copy of the shown label, marking the document
    // modified where a value now differs from the committed settings.
    void StoreItemRows();
    // The commit of "更新" and "確定": the rows, the style and the line options into the document.
    void CommitItemSettings();
    // The values row i shows, read back as they are stored.
    ItemSetting ReadItemRow(int i) const;
    // The roles the rows' role boxes show; a box showing no entry keeps the role as it came.
    std::array<ItemRole, kItemMax> ChosenRoles() const;

    // The font and colour dialogs for row i (a click on its font boxes or its colour box).
    void ChooseItemFont(int i);
    void ChooseItemColor(int i);

    // One row of the item panel: item i of the shown label.
    struct Row {
        QCheckBox* chkItem = nullptr;
        ClickLabel* lblFontName = nullptr;
        ClickLabel* lblFontSize = nullptr;
        ClickLabel* lblFontStyle = nullptr;
        ClickLabel* picFontColor = nullptr;
        QLineEdit* txtUpperLineStartPoi = nullptr;
        QLineEdit* txtLeftLineStartPoi = nullptr;
        QPushButton* cmdCommonItem = nullptr;
        // The writing direction: 横, 縦, 縦・漢数字, 縦・縦中横 (list index = WritingDirection).
        QComboBox* cmbWritingDirection = nullptr;
        // What a text that runs past the label does: 何もしない, 縮める, 折り返す (list index =
        // FitMode).
        QComboBox* cmbFitMode = nullptr;
        // How the item is drawn: 文字, 郵便番号枠, ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ, 郵便番号枠(枠も印刷) (list index =
        // ItemDraw).
        QComboBox* cmbItemDraw = nullptr;
        // The postcode boxes' size in percent (20 to 300; empty is 100), shown while the list
        // says 郵便番号枠 with or without outlines (ItemBoxScale, stored as 0 for 100).
        QLineEdit* txtItemBoxScale = nullptr;
        QLabel* lblItemBoxScaleUnit = nullptr;
        // What the item number holds on every label: なし, 郵便番号, 住所1 ... 差出人 (list index =
        // the role's code). Committed into App::Design.Roles with the rest.
        QComboBox* cmbItemRole = nullptr;
    };

    // Controls under their window's names (objectName chkItem_3 for chkItem(3)).
    QGroupBox* fraStyle = nullptr;
    QComboBox* cmbStyle = nullptr;
    QPushButton* cmdSheetStyle = nullptr;  // opens 用紙の登録
    QGroupBox* fraItemScroll = nullptr;
    TabStripFrame* tabItemSettingFrame = nullptr;  // the tab control: tabs and the page under them
    TabStrip* tabItemSetting = nullptr;            // its tabs
    QWidget* picItem = nullptr;
    QScrollBar* vscItem = nullptr;
    QWidget* picItemScroll = nullptr;
    std::array<Row, kItemMax> rows;
    std::array<LineControl*, kItemMax - 1> linItem{};
    QGroupBox* fraCuttingLine = nullptr;
    std::array<QRadioButton*, 2> optCuttingLine{};
    QComboBox* cmbCuttingLine = nullptr;
    QGroupBox* fraRuledLine = nullptr;
    std::array<QRadioButton*, 2> optRuledLine{};
    QComboBox* cmbRuledLine = nullptr;
    QCheckBox* chkSettingDefault = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCorrect = nullptr;
    QPushButton* cmdDecision = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdUpdate = nullptr;

protected:
    void done(int result) override;

private:
    // The controls, one builder per group, in the order of the window's tab order.
    void BuildControls();
    void BuildStyleGroup();
    void BuildItemTabs();
    void BuildItemPanel();
    void BuildLineGroups();
    void BuildButtons();
    void BuildRow(int i);
    void BuildDrawList(int i);
    void ShowBarcodeNote();
    void ShowRoles();
    void LayoutRowArea();
    void StyleClicked();
    void TabChanged(int index);
    void ApplyRowEnabling(int i);
    void ApplyLineEnabling();
    void SetColourBox(int i, int32_t colour);
    void CopyClicked(int i);
    void CorrectClicked();
    void StoreRows(bool mark);
    void PlaceAtStoredPosition();

    App& app_;
    Services services_;
    QWidget* mainWindow_;
    std::function<void()> refreshPreview_;
    std::unique_ptr<CommonDialog> CommonDialog1;
    QButtonGroup* cuttingGroup_ = nullptr;
    QButtonGroup* ruledGroup_ = nullptr;

    int16_t labelIndex_ = 0;
    int16_t labelCount_ = 0;
    QString lastSelectedStyle_;
    bool fillingTabs_ = false;
    // What each row's print flag and colour box stand for, kept whole: a file may bring a flag
    // other than 0 and 1, or a colour with bits above the RGB ones.
    std::array<int16_t, kItemMax> itemFlag_{};
    std::array<int32_t, kItemMax> itemColour_{};
    std::array<int16_t, kItemMax> itemDirection_{};
    std::array<int16_t, kItemMax> itemFitMode_{};
    std::array<int16_t, kItemMax> itemDraw_{};
    std::array<int16_t, kItemMax> itemBoxScale_{};  // as the label has it, for a hidden box
    // The design's roles as they were at the opening (or the last 更新).
    std::array<ItemRole, kItemMax> roles_{};
    // Shows row i's scale box while its drawing list says postcode boxes.
    void ShowBoxScale(int i);
    // The line options as they came; a value no option or list entry stands for is committed
    // as it came until the user picks one.
    int16_t cuttingLine_ = 0, cuttingLineType_ = 0, ruledLine_ = 0, ruledLineLen_ = 0;
};

}  // namespace yorimaru
