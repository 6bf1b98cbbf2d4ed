#pragma once

#include "document/app.h"

namespace yorimaru {

class BusyPointer;
class Messages;
class Printer;
class Surface;

inline const QString kPrinterProblem = QStringLiteral("プリンタに問題があります.");
inline const QString kPrinterProblemTitle = QStringLiteral("YORIMARU");

// One print run of the committed document on one page, at true size: the ruled frames and the
// cutting lines on the generic style (each its own stage), then the items stage with the
// position correction on the pre-cut styles, the end of the page and of the document. A style
// that is none of the four prints nothing and gives no page. Shows the busy pointer while it runs.
//
// A printer failure in any stage (or no printer at all) ends the run there: the job that was
// started is abandoned and "プリンタに問題があります." is shown (exclamation, OK, title
// "YORIMARU"). Returns true when the run ended without a failure.
bool PrintSheet(const App& app, Printer* printer, Messages& messages, BusyPointer& busy);

// Opens a stage of a print run: prints an empty line at the page's current position (rounded to
// whole twips) and puts the position back. The first stage thereby starts the job and its page.
void BeginPrinterStage(Surface& page);

}  // namespace yorimaru
