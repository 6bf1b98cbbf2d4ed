#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace yorimaru {

// The largest font size the font dialog returns, in points; sizes have up to two decimals.
inline constexpr float kLargestFontSize = 1638;
// The option flags of CommonDialog::Flags, under their Windows names; a caller ORs those it needs.
// Open and save:
inline constexpr int cdlOFNOverwritePrompt = 0x2;     // save: ask before replacing an existing file
inline constexpr int cdlOFNHideReadOnly = 0x4;        // no "read only" check box
inline constexpr int cdlOFNAllowMultiselect = 0x200;  // open: several files at once (FileNames)
inline constexpr int cdlOFNPathMustExist = 0x800;     // the folder must exist
inline constexpr int cdlOFNFileMustExist = 0x1000;    // open: the file itself must exist
inline constexpr int cdlOFNLongNames = 0x200000;      // long file names
// Printer:
inline constexpr int cdlPDPrintSetup = 0x40;  // the printer set-up, not the print dialog
// Font:
inline constexpr int cdlCFScreenFonts = 0x1;
inline constexpr int cdlCFPrinterFonts = 0x2;
inline constexpr int cdlCFBoth = cdlCFScreenFonts | cdlCFPrinterFonts;  // list both kinds
// Colour:
inline constexpr int cdlCCRGBInit = 0x1;  // start from Color

// The standard open, save, printer set-up, font and colour dialogs, as one object per owner
// window that keeps its properties from one use to the next. A caller sets the properties it
// needs, calls one Show function, and reads the results back from the properties.
// Every Show returns false when the user cancelled (or the dialog failed); the caller then ends
// silently and changes nothing.
class CommonDialog {
public:
    virtual ~CommonDialog() = default;

    // --- properties, kept between uses
    QString DialogTitle;
    int Flags = 0;       // the option flags above that the caller passes
    QString DefaultExt;  // ".dat"
    QString Filter;      // "Data file (*.dat)|*.dat": description and pattern pairs
    QString FileName;    // in: the preset name; out: the chosen full path
    QString FileTitle;   // out: the chosen file's name without its folder
    // out of ShowOpen: every chosen full path (with cdlOFNAllowMultiselect maybe several; FileName
    // is the first)
    QStringList FileNames;
    QString FontName;
    float FontSize = 0;  // points
    bool FontBold = false;
    bool FontItalic = false;
    int32_t Color = 0;  // Windows RGB, red in the low byte
    // The print dialog's pages (1-based): the range it offers (Min .. Max) and, in and out, the
    // range chosen (FromPage .. ToPage; all pages unless the user chose fewer).
    int Min = 1, Max = 1;
    int FromPage = 1, ToPage = 1;
    QString PrinterName;  // out of ShowPrinter: the print queue chosen, empty for a file

    virtual bool ShowOpen() = 0;  // the path must exist
    virtual bool ShowSave() = 0;  // asks before overwriting; adds DefaultExt to a bare name
    // With cdlPDPrintSetup the printer set-up, else the print dialog with its page range (Min ..
    // Max, FromPage .. ToPage). Either way the chosen printer is the one the next print run uses.
    virtual bool ShowPrinter() = 0;
    virtual bool ShowFont() = 0;
    virtual bool ShowColor() = 0;
};

}  // namespace yorimaru
