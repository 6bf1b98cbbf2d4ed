#pragma once

#include <QString>

#include <cstdint>

namespace yorimaru {

// The largest font size the font dialog returns, in points; sizes have up to two decimals.
inline constexpr float kLargestFontSize = 1638;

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
    int Flags = 0;           // the Windows option flags the caller passes (2099204, 6, 64, 3, 1)
    QString DefaultExt;      // ".dat"
    QString Filter;          // "Data file (*.dat)|*.dat": description and pattern pairs
    QString FileName;        // in: the preset name; out: the chosen full path
    QString FileTitle;       // out: the chosen file's name without its folder
    QString FontName;
    float FontSize = 0;      // points
    bool FontBold = false;
    bool FontItalic = false;
    int32_t Color = 0;       // Windows RGB, red in the low byte
    QString PrinterName;     // out of ShowPrinter: the print queue chosen, empty for a file

    virtual bool ShowOpen() = 0;     // the path must exist
    virtual bool ShowSave() = 0;     // asks before overwriting; adds DefaultExt to a bare name
    virtual bool ShowPrinter() = 0;  // the chosen printer is the one the next print run uses
    virtual bool ShowFont() = 0;
    virtual bool ShowColor() = 0;
};

}  // namespace yorimaru
