#include "lists/mergerender.h"

#include "document/itemdraw.h"
#include "lists/addresslist.h"
#include "render/itemfit.h"
#include "render/printer.h"
#include "render/printsheet.h"
#include "render/sheet.h"

#include <QFileDevice>

#include <algorithm>

namespace yorimaru {

MergeRun MakeMergeRun(const App& design, const AddressList& list, const MergeOptions& options) {
    MergeRun run;
    run.design = &design;
    run.list = &list;
    run.mapping = ClampMapping(options.mapping, list.columnCount);
    run.rules.roles = design.Design.Roles;
    run.rules.honorific = design.Design.NameHonorific;
    run.rules.honorificColumn =
        options.honorificColumn < list.columnCount ? options.honorificColumn : kNoColumn;
    for (int i = 0; i < kItemMax; ++i)
        if (run.rules.roles[size_t(i)] == ItemRole::Postcode && run.mapping.Mapped(i)) {
            run.rules.restorePostcodeZero = PostcodesLostZero(list, run.mapping.FirstColumn(i));
            break;
        }
    MergeOptions o = options;
    o.mapping = run.mapping;
    run.plan = PlanMerge(list, o, SheetViewOf(design).labelCount);
    return run;
}

LabelTextArray MergedSheetLabels(const MergeRun& run, int sheet) {
    LabelTextArray labels;
    const std::vector<ItemTexts> texts = MergedSheetTexts(*run.list, run.plan, run.mapping,
                                                          run.rules, run.design->LabelTexts, sheet);
    // In a run over a list's columns a barcode item without a column is the record's address
    // (BarcodeItemText), not the design's typed text, which belongs to another address; copies
    // of the design's own labels (no item takes a column) keep it.
    bool overColumns = false;
    for (int i = 0; i < kItemMax; ++i) overColumns = overColumns || run.mapping.Mapped(i);
    for (size_t p = 0; p < size_t(kLabelMax); ++p)
        for (size_t i = 0; i < size_t(kItemMax); ++i) {
            const bool ownBarcode =
                overColumns && run.design->LabelSettings[p].ItemDraw[i] == kDrawCustomerBarcode &&
                !run.mapping.Mapped(int(i));
            labels[p].ItemText[i] = p < texts.size() && !ownBarcode ? texts[p][i] : QString();
        }
    return labels;
}

SheetView MergedSheetView(const MergeRun& run, const LabelTextArray& texts) {
    SheetView view = SheetViewOf(*run.design);
    view.texts = &texts;
    view.drawBarcode = run.drawBarcode;
    return view;
}

void DrawMergedSheet(const MergeRun& run, int sheet, Surface& paper, double zoom) {
    const LabelTextArray texts = MergedSheetLabels(run, sheet);
    SheetView view = MergedSheetView(run, texts);
    if (zoom > 0) view.zoom = zoom;
    DrawSheet(view, paper);
}

SheetProgress StopAtWriteFailure(const QFileDevice& file, SheetProgress then) {
    return [&file, then = std::move(then)](int sheet, int done, int total) {
        if (file.error() != QFileDevice::NoError) return false;
        return !then || then(sheet, done, total);
    };
}

RunOutcome PrintMergedSheets(const MergeRun& run, Printer* printer, int first, int last,
                             const SheetProgress& progress) {
    if (!printer) return RunOutcome::PrinterProblem;
    first = std::max(0, first);
    last = std::min(last, run.SheetCount() - 1);
    const int total = std::max(0, last - first + 1);
    // The sheets' fittings share their fonts and widths: a name or an honorific that comes on
    // many sheets is measured once, and the fonts are not made again for every sheet.
    const TextMeter::SharedScope sharedMeasures;
    for (int k = first; k <= last; ++k) {
        if (progress && !progress(k, k - first, total)) {
            printer->Abort();
            return RunOutcome::Cancelled;
        }
        const LabelTextArray texts = MergedSheetLabels(run, k);
        if (!PrintSheetPage(MergedSheetView(run, texts), *printer)) {
            printer->Abort();
            return RunOutcome::PrinterProblem;
        }
    }
    if (total == 0) return RunOutcome::Printed;
    return FinishPrintRun(*printer) ? RunOutcome::Printed : RunOutcome::PrinterProblem;
}

}  // namespace yorimaru
