#pragma once

// The commands of yorimaru-render, one function each. Each returns the exit code (report.h)
// and has written its reason to stderr when it is not kOk.

#include "options.h"

namespace yorimaru {
class App;
}

namespace yorimaru::tool {

// Reads the command's label file into a fresh document and runs the command on it.
int RunCommand(const Command& c);

// pdf: the printed page, at true size, one page.
int PdfOfSheet(const App& app, const QString& out);
// png: the preview at 96 dots per inch and the document's zoom.
int PngOfPreview(const App& app, const QString& out);
// ops: the drawing calls of the preview, or with print of the printed page.
int OpsOfSheet(const App& app, bool print);
// pdf --calibration and ops --calibration: the calibration sheet's printed page.
int PdfOfCalibration(const App& app, const QString& out);
int OpsOfCalibration(const App& app);
// ops --list: the drawing calls of every sheet of an address list.
int OpsOfList(const App& app, const Command& c);
// merge: every sheet of an address list as one PDF.
int Merge(const App& app, const Command& c);
// resave: the document as the program writes it.
int Resave(const App& app, const QString& out);

}  // namespace yorimaru::tool
