/*
 * Runs a print job stage by stage and asks the printer after each one whether it failed, so the
 * first failure ends the work. PrintSheetPage only reports the failure. PrintSheet abandons the
 * job for a failed page and FinishPrintRun for a failed end, so a failed run of one sheet is
 * aborted once.
 */
#include "render/printsheet.h"

#include "document/textforms.h"
#include "render/linework.h"
#include "render/printer.h"
#include "render/sheet.h"
#include "render/surface.h"

namespace yorimaru {

void BeginPrinterStage(Surface& page) {
    // Print moves the position to x 0, one line lower, so the rounded place must be taken before
    // it.
    const double x = RoundHalfEven(page.CurrentX());
    const double y = RoundHalfEven(page.CurrentY());
    page.Print(QString());
    page.SetCurrentX(x);
    page.SetCurrentY(y);
}

bool PrintSheetPage(const SheetView& view, Printer& printer) {
    if (!view.style) return true;
    const bool generic = !view.style->preCut;
    Surface& page = printer.Page();
    if (view.ruledLine == 0 && generic) {
        BeginPrinterStage(page);
        DrawRuledFrames(view, page, 1);
        if (printer.Failed()) return false;
    }
    if (view.cuttingLine == 0 && generic) {
        BeginPrinterStage(page);
        DrawCuttingLines(view, page, 1);
        if (printer.Failed()) return false;
    }
    BeginPrinterStage(page);
    DrawPrintedLabelItems(view, page);
    if (printer.Failed()) return false;
    printer.NewPage();
    return !printer.Failed();
}

bool FinishPrintRun(Printer& printer) {
    printer.EndDoc();
    if (!printer.Failed()) return true;
    printer.Abort();
    return false;
}

bool PrintSheet(const SheetView& view, Printer* printer) {
    if (!printer) return false;
    if (!view.style) return true;
    if (PrintSheetPage(view, *printer)) return FinishPrintRun(*printer);
    printer->Abort();
    return false;
}

}  // namespace yorimaru
