#pragma once

#include "platform/commondialog.h"

#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace yorimaru {

// The common dialogs of one owner window: QFileDialog for open and save, QPrintDialog for the
// printer set-up, QColorDialog, and a font dialog of our own, because QFontDialog knows whole
// points only and would turn 10.5 into 10. Each dialog opens over the active window. The
// properties of the base class carry the inputs in and the results out and stay from one use to
// the next; a cancelled dialog changes none of them.
//
// The printer set-up chooses where every print goes. The print dialog (without the set-up flag)
// chooses for the runs of its owner window only: a file or a number of copies chosen there hold
// while this object lives, and the printer goes back to the output and copies it had before
// when the object goes (its window closes), so that a print command without a dialog never
// writes into that file. A print queue chosen in the print dialog stays chosen.
class QtCommonDialog final : public CommonDialog {
public:
    // `printer` is the printer that printing uses: the printer set-up shows and changes its
    // settings. Without one, ShowPrinter answers false.
    explicit QtCommonDialog(QPrinter* printer = nullptr);
    ~QtCommonDialog() override;
    QtCommonDialog(const QtCommonDialog&) = delete;
    QtCommonDialog& operator=(const QtCommonDialog&) = delete;

    bool ShowOpen() override;
    bool ShowSave() override;
    bool ShowPrinter() override;
    bool ShowFont() override;
    bool ShowColor() override;

private:
    bool ShowFile(bool save);
    // Puts back the output and copies the printer had before this object's first print dialog.
    void EndRunChoices();

    // The printer's output and copies before a print dialog of this object was accepted.
    struct StandingOutput {
        int format;  // QPrinter::OutputFormat
        QString printerName, fileName;
        int copies;
    };

    QPrinter* printer_;
    std::optional<StandingOutput> standing_;
    QString lastFolder_;  // where the last chosen file lay; used while FileName is empty
};

// "Data file (*.dat)|*.dat": description and pattern pairs to Qt's name filters
// ("Data file (*.dat)"). Several patterns of one entry ("*.dat;*.txt") become "(*.dat *.txt)".
QStringList QtNameFilters(const QString& windowsFilter);
// `path` with `.ext` added when its file name has no extension ("ext" or ".ext" alike).
QString WithDefaultExtension(const QString& path, const QString& ext);

}  // namespace yorimaru
