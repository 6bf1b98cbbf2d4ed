#pragma once

#include "render/sheetview.h"

namespace yorimaru {

class Printer;
class Surface;

// One sheet of a print run on the printer's current page, at true size: the ruled frames and the
// cutting lines on the generic style (each its own stage), then the items stage with the position
// correction on the pre-cut styles, then the end of the page. A view without a style prints
// nothing and ends no page. Returns false as soon as the printer failed; the run is then to be
// abandoned (Printer::Abort). A run of several sheets is one call per sheet between the first
// drawing call, which starts the job, and EndDoc.
bool PrintSheetPage(const SheetView& view, Printer& printer);

// Ends a print run whose pages are printed: EndDoc, or Abort when the printer failed at the end.
// Returns false on a failure.
bool FinishPrintRun(Printer& printer);

// One print run of one sheet: PrintSheetPage, then the end of the document. A view without a
// style prints nothing, gives no page and succeeds. A printer failure in any stage, or no printer
// at all, ends the run there and abandons the job that was started; the result is then false.
bool PrintSheet(const SheetView& view, Printer* printer);

// Opens a stage of a print run: prints an empty line at the page's current position (rounded to
// whole twips) and puts the position back. The first stage thereby starts the job and its page.
void BeginPrinterStage(Surface& page);

}  // namespace yorimaru
