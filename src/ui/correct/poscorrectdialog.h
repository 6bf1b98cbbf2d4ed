#pragma once

#include "document/app.h"
#include "platform/services.h"

#include <QDialog>
#include <QPointF>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yorimaru {

class SpinButton;

// frmPosCorrect: sets the printer position correction (PosCorrectX, PosCorrectY, whole mm) with
// two spin buttons and shows the shift on a picture of a paper corner.
class PosCorrectDialog final : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` is frmMain, over which the dialog is always centred; `parent` is the window it
    // is modal over (frmMain, or the item settings dialog that opened it).
    PosCorrectDialog(App& app, const Services& services, QWidget* mainWindow,
                     QWidget* parent = nullptr);
    PosCorrectDialog(const PosCorrectDialog&) = delete;
    PosCorrectDialog& operator=(const PosCorrectDialog&) = delete;

    // The opening steps: centred over frmMain, caption, the document's values in the two boxes
    // and the paper picture placed for them. Showing it modally is the caller's next step.
    void Open();

    // "試し印刷": prints the calibration sheet with the correction the two boxes show (mm).
    std::function<void(int16_t correctX, int16_t correctY)> PrintCalibration;

    // The correction range of the arrows, mm.
    static constexpr int kLimit = 30;
    // Where the paper picture's top-left corner lies inside the panel, in twips, for a correction
    // of (x, y) mm: two screen pixels per millimetre from (1000, 1000).
    static QPointF PaperPlaceTwips(double x, double y, double twipsPerPixelX,
                                   double twipsPerPixelY);

private:
    void Step(QLineEdit* box, int delta);
    void PlacePaper();
    void Decide();
    int16_t WholeValue(const QLineEdit* box) const;

    App& app_;
    Services services_;
    QWidget* mainWindow_;

    // Controls under their window's names.
    QLineEdit* txtXPos;
    QLabel* lblPoiX;
    SpinButton* SpnXPos;
    QLineEdit* txtYPos;
    QLabel* lblPoiY;
    SpinButton* SpnYPos;
    QFrame* PnlViewWindow;
    QWidget* ShpPaper;
    std::array<QWidget*, 2> LinCorrectLine{};
    std::array<QLabel*, 2> imgCorrectPoint{};
    QCheckBox* chkCorrectDefault;
    QPushButton* cmdHelp;
    QPushButton* cmdCancel;
    QPushButton* cmdDecision;
    QPushButton* cmdCalibration;
};

}  // namespace yorimaru
