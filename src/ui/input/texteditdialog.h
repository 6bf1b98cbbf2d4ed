#pragma once

#include "document/app.h"
#include "platform/services.h"
#include "postcode/postcodefiles.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace yorimaru {

class ItemCopyDialog;
class TabStrip;
class TabStripFrame;

// frmTextEdit, "項目の入力": the ten item texts of each label of the sheet, one tab per label.
// The user edits the working copy EditLabelTexts; "更新" and "確定" write it into LabelTexts,
// "ｷｬﾝｾﾙ" and the close box drop it.
class TextEditDialog final : public QDialog {
    Q_OBJECT
public:
    // `refreshPreview` brings the main window's preview up to date after a commit.
    TextEditDialog(App& app, const Services& services, std::function<void()> refreshPreview,
                   QWidget* parent = nullptr);
    TextEditDialog(const TextEditDialog&) = delete;
    TextEditDialog& operator=(const TextEditDialog&) = delete;

    // The opening steps, without showing the dialog: its stored place, the caption, the working
    // copy taken from LabelTexts, label 0 in the boxes, one tab per label, the scrolling area.
    void Fill();

    // Takes the ten boxes into the shown label of the working copy, or refuses: a box that holds
    // a comma or a character a label file cannot hold gets a message and the focus, and nothing
    // is stored. Marks the document modified when a stored text differs from the committed one.
    bool CheckLabelTexts();
    // "更新": checks, writes the whole working copy into LabelTexts and redraws the preview.
    bool Update();
    // "確定": Update, then close.
    void Decide();
    // "Copy" beside box `item`: checks, then asks in frmItemCopy where the text goes.
    void CommonItemClicked(int item);

    // The text of box `item` as typed, and the shown label's working texts put into the boxes.
    QString ItemEditText(int item) const;
    void ShowLabelTexts();

    void done(int result) override;

    // The program's postcode table (the main window's), which the lookups open the first time
    // one needs it; its notice (that there is no data) is told once in the program's run.
    // Without it the lookups find nothing.
    SharedPostcodeTable* Postcodes = nullptr;
    // The lookups of the buttons in the 郵便番号 item's row (the design's roles say which items
    // hold the postcode and 住所1; without both there are no buttons): the 住所1 box gets the
    // town of the typed postcode in place of the town it began with (the rest, the number,
    // kept), a choice when several towns share the postcode; the postcode box gets the postcode
    // of the town that 住所1 begins with, a choice when several fit.
    void AddressFromPostcode();
    void PostcodeFromAddress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BusyPointer& Busy() const;
    void MoveToStoredPlace();
    void BuildTabs();
    void LayoutItemArea();
    void TabChanged(int index);
    void ScrollIntoView(const QWidget* w);
    void BuildPostcodeButtons();
    // The table of a lookup; null, after telling why, when there is no data.
    std::shared_ptr<const PostcodeTable> LookupTable();
    int Choose(const QString& prompt, const QStringList& entries);

    App& app_;
    Services services_;
    std::function<void()> refreshPreview_;

    // Controls under their window's names.
    TabStripFrame* tabTextEditFrame = nullptr;
    TabStrip* tabTextEdit = nullptr;
    QFrame* picItem = nullptr;
    QWidget* picItemClient = nullptr;  // the inside of picItem's border, which clips the rows
    QWidget* picItemScroll = nullptr;
    QScrollBar* vscItem = nullptr;
    std::array<QLabel*, kItemMax> lblItemEditTytle{};
    std::array<QLineEdit*, kItemMax> txtItemEdit{};
    std::array<QPushButton*, kItemMax> cmdCommonItem{};
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdDecision = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdUpdate = nullptr;
    // In the 郵便番号 item's row, when the design has the roles 郵便番号 and 住所1.
    QPushButton* cmdAddressFromPostcode = nullptr;
    QPushButton* cmdPostcodeFromAddress = nullptr;

private:
    int postcodeItem_ = -1, addressItem_ = -1;
};

}  // namespace yorimaru
