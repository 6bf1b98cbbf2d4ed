#pragma once

#include <QSizeF>
#include <QString>

#include <deque>
#include <vector>

namespace yorimaru {

inline constexpr int kLabelWidth = 4751;        // twips, the label of every built-in style
inline constexpr int kLabelHeight = 2398;       // twips, the label of every built-in style
inline constexpr int kLabelCornerRadius = 200;  // twips, the outline of every built-in style

// One sheet style: its name, its paper and where its labels lie, in twips at scale 1. Everything
// that draws, prints, counts or lists a sheet reads it from here.
struct SheetStyle {
    QString name;     // compared exactly, every space counts
    int paperWidth;   // twips at 100 %: the preview's paper and the PDF page of yorimaru-render
    int paperHeight;  // twips at 100 %
    // A sheet of labels cut out already: the preview outlines the labels (there is nothing to
    // frame or cut), and the printed items move by the position correction to meet them. A sheet
    // that is not (the generic A4 sheet, cut by hand) takes ruled frames and cutting lines, on the
    // preview and on paper, and no correction.
    bool preCut;
    int originX;  // the top-left corner of label 0
    int originY;
    int columnPitch;  // 0 on a one-column style
    int rowPitch;
    int columns;     // label k lies in column k mod columns, row k div columns
    int rows;        // rows of labels
    int labelCount;  // labels on one sheet, 1 .. 30 (kLabelMax)
    // The size of every label of the sheet, twips (a postcard is one label the size of the card).
    int labelWidth = kLabelWidth;
    int labelHeight = kLabelHeight;
    int cornerRadius = kLabelCornerRadius;  // twips, of the pre-cut label's outline; 0 is square

    bool operator==(const SheetStyle&) const = default;
};

// The sheet styles: the built-in ones first, in the order the item settings dialog lists them
// (the first is the generic A4 sheet), then those added while the program runs. Adding a style
// keeps every row where it is.
const std::deque<SheetStyle>& SheetStyles();
// Appends a style to the table; false, with the table as it was, when its name is empty or taken,
// or it cannot be counted or drawn (no paper, no label size, a negative corner, more than 30
// labels or more than its columns and rows hold). Whether the labels fit the paper is for
// SheetStyleProblem, which the dialogs and the styles file ask before they add a style.
bool AddSheetStyle(const SheetStyle& style);
// Takes an added style out of the table again (the built-in ones stay); false when there is no
// added style of that name. A view made of it before must not be drawn any more.
bool RemoveSheetStyle(const QString& name);
// True for a row of the built-in table (their line work is drawn as it always was); false for
// an added one and for a style that is not in the table.
bool IsBuiltInStyle(const SheetStyle& style);
// Why `style` cannot be laid out, in the words of the sheet dialogs
// ("ラベルが用紙からはみ出します"), or an empty string when it can: zero sizes, more than 30
// labels, labels past the paper or overlapping. The name is not looked at.
QString SheetStyleProblem(const SheetStyle& style);
// The rows added to the table, in their order (the user's styles and those of opened files).
std::vector<SheetStyle> AddedSheetStyles();
// The entry whose name equals `name` exactly, or nullptr.
const SheetStyle* FindSheetStyle(const QString& name);
const QString& GenericStyleName();
// The paper of a style in millimetres (56.7 twips a millimetre), as the page of a PDF takes it.
QSizeF PaperSizeMm(const SheetStyle& style);

}  // namespace yorimaru
