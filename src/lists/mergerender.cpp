#include "lists/mergerender.h"

#include "lists/addresslist.h"
#include "platform/busypointer.h"
#include "render/linework.h"
#include "render/printer.h"
#include "render/printsheet.h"
#include "render/sheet.h"
#include "render/surface.h"

#include <algorithm>

namespace yorimaru {

namespace {

// The design with the texts of one sheet in it. The texts are whole, not cut to a label file's
// 60 characters: they are printed, never saved.
App SheetDocument(const MergeRun& run, int sheet) {
    App doc = *run.design;
    const std::vector<ItemTexts> texts =
        MergedSheetTexts(*run.list, run.plan, run.mapping, run.design->LabelTexts, sheet);
    for (size_t p = 0; p < texts.size() && p < size_t(kLabelMax); ++p)
        for (size_t i = 0; i < size_t(kItemMax); ++i) doc.LabelTexts[p].ItemText[i] = texts[p][i];
    return doc;
}

bool PrintPage(const App& doc, Printer& printer) {
    const SheetStyle* style = FindSheetStyle(doc.LabelStyle);
    if (!style) return true;
    const bool generic = style->kind == SheetKind::Generic;
    Surface& page = printer.Page();
    if (doc.RuledLine == 0 && generic) {
        BeginPrinterStage(page);
        DrawRuledFrames(doc, page, 1);
    }
    if (doc.CuttingLine == 0 && generic) {
        BeginPrinterStage(page);
        DrawCuttingLines(doc, page, 1);
    }
    BeginPrinterStage(page);
    DrawPrintedLabelItems(doc, page);
    printer.NewPage();
    return !printer.Failed();
}

}  // namespace

MergeRun MakeMergeRun(const App& design, const AddressList& list, const MergeOptions& options) {
    MergeRun run;
    run.design = &design;
    run.list = &list;
    run.mapping = ClampMapping(options.mapping, list.columnCount);
    MergeOptions o = options;
    o.mapping = run.mapping;
    run.plan = PlanMerge(list, o, design.LabelCount);
    return run;
}

void DrawMergedSheet(const MergeRun& run, int sheet, Surface& paper, double zoom,
                     BusyPointer& busy) {
    App doc = SheetDocument(run, sheet);
    doc.ViewZoom = zoom;
    DrawSheet(doc, paper, busy);
}

RunOutcome PrintMergedSheets(const MergeRun& run, Printer* printer, int first, int last,
                             const SheetProgress& progress, BusyPointer& busy) {
    BusyScope scope(busy);
    if (!printer) return RunOutcome::PrinterProblem;
    first = std::max(0, first);
    last = std::min(last, run.SheetCount() - 1);
    const int total = std::max(0, last - first + 1);
    for (int k = first; k <= last; ++k) {
        if (progress && !progress(k, k - first, total)) {
            printer->Abort();
            return RunOutcome::Cancelled;
        }
        if (!PrintPage(SheetDocument(run, k), *printer)) {
            printer->Abort();
            return RunOutcome::PrinterProblem;
        }
    }
    if (total == 0) return RunOutcome::Printed;
    printer->EndDoc();
    if (printer->Failed()) {
        printer->Abort();
        return RunOutcome::PrinterProblem;
    }
    return RunOutcome::Printed;
}

}  // namespace yorimaru
