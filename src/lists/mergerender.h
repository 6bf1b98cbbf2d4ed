#pragma once

#include "document/app.h"
#include "lists/mergeplan.h"
#include "render/sheetview.h"

#include <functional>

class QFileDevice;

namespace yorimaru {

class AddressList;
class Printer;
class Surface;

// A mailing ready to draw: the design (the committed document: style, item settings, line
// options, the texts of unmapped items, the position correction, the zoom), the list, the mapping
// and the run worked out for the design's LabelCount. It refers to the design and the list, which
// must outlive it.
struct MergeRun {
    const App* design = nullptr;
    const AddressList* list = nullptr;
    ItemMapping mapping;
    LabelRules rules;
    MergePlan plan;
    // The sheets' SheetView::drawBarcode (set by a caller with the postcode table).
    std::function<void(Surface&, const QString&, double, double)> drawBarcode;

    int SheetCount() const { return plan.SheetCount(); }
};

// The mapping is clamped to the list's columns. The rules take the design's roles and honorific
// (App::Design), the options' honorific column, and whether the six-digit postcodes of the
// 郵便番号 item's column lost their leading zero.
MergeRun MakeMergeRun(const App& design, const AddressList& list, const MergeOptions& options);

// The texts of the labels of one sheet of the run (MergedSheetTexts), whole, in the label array
// a sheet view draws; the labels beyond the sheet are empty, and so is, when some item takes a
// column, a barcode item that takes none (it is drawn from the record's postcode and address
// items).
LabelTextArray MergedSheetLabels(const MergeRun& run, int sheet);
// The view of one sheet: the design's view (its style, settings, line options, correction, zoom
// and LabelCount) with `texts` in place of the document's texts. It points into both.
SheetView MergedSheetView(const MergeRun& run, const LabelTextArray& texts);

// Sheet `sheet` (0-based) of the run as the preview shows it at the design's zoom, or at `zoom`
// when that is above 0: the same drawing as the main preview, with the sheet's merged texts.
void DrawMergedSheet(const MergeRun& run, int sheet, Surface& paper, double zoom = 0);

// How a print run of many sheets ended.
enum class RunOutcome {
    Printed,         // every sheet went out in one job
    Cancelled,       // the user stopped it; the job was abandoned
    PrinterProblem,  // the printer failed, or there is none; the job was abandoned
};

// Called before each sheet is drawn with the sheet (0-based), how many sheets of the job are
// done and how many it has; answers false to stop the run.
using SheetProgress = std::function<bool(int sheet, int done, int total)>;

// Sheets first .. last (0-based, clamped to the run) at true size in one job of one page per
// sheet, each page as the one-sheet print draws it (frames and cutting lines on the generic
// style, the position correction on the pre-cut ones), drawn and sent one at a time. A run with
// no sheets prints nothing and counts as printed. Shows no message and no busy pointer: the
// caller tells the user.
// A progress that stops the run at the first sheet after a write to `file` failed (a full
// disk), so that no more sheets are drawn for nothing; `then` (when given) is asked as well.
SheetProgress StopAtWriteFailure(const QFileDevice& file, SheetProgress then = {});

RunOutcome PrintMergedSheets(const MergeRun& run, Printer* printer, int first, int last,
                             const SheetProgress& progress);

}  // namespace yorimaru
