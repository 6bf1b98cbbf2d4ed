#include "render/printsheet.h"

#include "document/textforms.h"
#include "platform/busypointer.h"
#include "platform/messages.h"
#include "render/linework.h"
#include "render/printer.h"
#include "render/sheet.h"
#include "render/surface.h"

namespace yorimaru {

void BeginPrinterStage(Surface& page) {
    const double x = RoundHalfEven(page.CurrentX());
    const double y = RoundHalfEven(page.CurrentY());
    page.Print(QString());
    page.SetCurrentX(x);
    page.SetCurrentY(y);
}

namespace {

// The stages of one run; false as soon as the printer failed.
bool RunStages(const App& app, Printer& printer) {
    const SheetStyle* style = FindSheetStyle(app.LabelStyle);
    if (!style) return true;
    const bool generic = style->kind == SheetKind::Generic;
    Surface& page = printer.Page();
    if (app.RuledLine == 0 && generic) {
        BeginPrinterStage(page);
        DrawRuledFrames(app, page, 1);
        if (printer.Failed()) return false;
    }
    if (app.CuttingLine == 0 && generic) {
        BeginPrinterStage(page);
        DrawCuttingLines(app, page, 1);
        if (printer.Failed()) return false;
    }
    BeginPrinterStage(page);
    DrawPrintedLabelItems(app, page);
    if (printer.Failed()) return false;
    printer.NewPage();
    printer.EndDoc();
    return !printer.Failed();
}

}  // namespace

bool PrintSheet(const App& app, Printer* printer, Messages& messages, BusyPointer& busy) {
    bool ok = false;
    {
        BusyScope scope(busy);
        if (printer) {
            ok = RunStages(app, *printer);
            if (!ok) printer->Abort();
        }
    }
    if (!ok) {
        MessageBox box;
        box.text = kPrinterProblem;
        box.buttons = MsgButtons::Ok;
        box.icon = MsgIcon::Exclamation;
        box.title = kPrinterProblemTitle;
        messages.Show(box);
    }
    return ok;
}

}  // namespace yorimaru
