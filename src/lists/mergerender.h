#pragma once

#include "document/app.h"
#include "lists/mergeplan.h"

#include <functional>

namespace yorimaru {

class AddressList;
class BusyPointer;
class Printer;
class Surface;

// A mailing ready to draw: the design (the committed document: style, item settings, line
// options, the texts of unmapped items, the position correction), the list, the mapping and the
// run worked out for the design's LabelCount. It refers to the design and the list, which must
// outlive it.
struct MergeRun {
    const App* design = nullptr;
    const AddressList* list = nullptr;
    ItemMapping mapping;
    MergePlan plan;

    int SheetCount() const { return plan.SheetCount(); }
};

MergeRun MakeMergeRun(const App& design, const AddressList& list, const MergeOptions& options);

// Sheet `sheet` (0-based) of the run as the preview shows it, at `zoom` (0.5 .. 2): the same
// drawing as the main preview, with the sheet's merged texts in place of the document's.
void DrawMergedSheet(const MergeRun& run, int sheet, Surface& paper, double zoom,
                     BusyPointer& busy);

// How a print run of many sheets ended.
enum class RunOutcome {
    Printed,         // every sheet went out in one job
    Cancelled,       // the user stopped it; the job was abandoned
    PrinterProblem,  // the printer failed; the job was abandoned
};

// Called before each sheet is drawn with the sheet (0-based), how many sheets of the job are
// done and how many it has; answers false to stop the run.
using SheetProgress = std::function<bool(int sheet, int done, int total)>;

// Sheets first .. last (0-based, clamped to the run) at true size in one job of one page per
// sheet, each page as the one-sheet print draws it (frames and cutting lines on the generic
// style, the position correction on the pre-cut ones), drawn and sent one at a time. A run with
// no sheets prints nothing and counts as printed. Shows no message: the caller tells the user.
RunOutcome PrintMergedSheets(const MergeRun& run, Printer* printer, int first, int last,
                             const SheetProgress& progress, BusyPointer& busy);

}  // namespace yorimaru
