/*
 * Lets the user shift two millimetre values with spin buttons and moves a picture of a paper
 * corner to match. The text of the two boxes is the working state: Open fills it from the App,
 * Step changes it, and PlacePaper, the trial print and Decide read it back. Only Decide writes to
 * the App, so cancelling leaves the old correction in place. Open must run before the dialog is
 * shown, because the constructor leaves the boxes empty and the paper unplaced.
 */
#include "ui/correct/poscorrectdialog.h"

#include "document/textforms.h"
#include "platform/busypointer.h"
#include "platform/help.h"
#include "platform/modalrunner.h"
#include "settings/settingsops.h"
#include "ui/widgets/centreoverowner.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/spinbutton.h"
#include "ui/widgets/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace yorimaru {

namespace {

constexpr double kWidth = 4395, kHeight = 4950;  // twips, the dialog's frame
constexpr int kHelpTopic = 14;
const QColor kFormGrey(0xC0, 0xC0, 0xC0);  // &H00C0C0C0&
const QColor kLineRed(0xFF, 0x00, 0x00);   // &H000000FF&

void Place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipsToPx(left, top, width, height));
}

// The paper: white, hatched with a diagonal cross, with a thin black edge.
class PaperShape final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The pattern brush paints only its lines, so the white fill has to come first to cover
        // the gaps between them.
        p.fillRect(rect(), QBrush(Qt::black, Qt::DiagCrossPattern));
        p.setPen(Qt::black);
        // A one-pixel pen draws a rectangle one pixel wider and taller than its size. Without the
        // adjustment the right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// An arrow pointing left (towards the panel's right edge) or up (towards its bottom edge),
// at the red line it marks.
QPixmap ArrowPicture(bool pointsUp) {
    QPixmap pm(20, 20);
    // A new pixmap starts with undefined contents, so it is cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Drawn pointing left, then turned for the upward arrow.
    path.moveTo(1, 10);
    path.lineTo(10, 2);
    path.lineTo(10, 7);
    path.lineTo(19, 7);
    path.lineTo(19, 13);
    path.lineTo(10, 13);
    path.lineTo(10, 18);
    path.closeSubpath();
    if (pointsUp) {
        // The calls apply to a point in reverse order: the centre (10, 10) moves to the origin,
        // the path turns a quarter clockwise, and the centre moves back. The tip at (1, 10)
        // becomes (-9, 0), then (0, -9), and ends at (10, 1), at the top.
        QTransform t;
        t.translate(10, 10);
        t.rotate(90);
        t.translate(-10, -10);
        path = t.map(path);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kLineRed);
    p.drawPath(path);
    return pm;
}

}  // namespace

// The App is held by reference and must outlive the dialog, while Services is copied. The controls
// are children of the dialog or of its panel, so Qt deletes them with it.
PosCorrectDialog::PosCorrectDialog(App& app, const Services& services, QWidget* mainWindow,
                                   QWidget* parent)
    : QDialog(parent), app_(app), services_(services), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmPosCorrect"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormGrey);
    setPalette(pal);

    auto name = [](QWidget* w, const char16_t* n) {
        w->setObjectName(QString::fromUtf16(n));
        return w;
    };
    auto display = [](QLineEdit* box) {
        // A display field: the values change through the spin buttons only.
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setContextMenuPolicy(Qt::NoContextMenu);
    };

    txtXPos = new QLineEdit(this);
    name(txtXPos, u"txtXPos");
    display(txtXPos);
    txtXPos->setAccessibleName(QStringLiteral("左右の補正 (㎜)"));
    Place(txtXPos, 2475, 360, 465, 285);
    lblPoiX = new QLabel(QStringLiteral("㎜"), this);
    name(lblPoiX, u"lblPoiX");
    Place(lblPoiX, 2985, 360, 300, 285);
    SpnXPos = new SpinButton(Qt::Horizontal, this);
    name(SpnXPos, u"SpnXPos");
    SpnXPos->setAccessibleName(QStringLiteral("左右の補正"));
    Place(SpnXPos, 1665, 270, 735, 420);

    txtYPos = new QLineEdit(this);
    name(txtYPos, u"txtYPos");
    display(txtYPos);
    txtYPos->setAccessibleName(QStringLiteral("上下の補正 (㎜)"));
    Place(txtYPos, 180, 2340, 465, 285);
    lblPoiY = new QLabel(QStringLiteral("㎜"), this);
    name(lblPoiY, u"lblPoiY");
    Place(lblPoiY, 690, 2340, 240, 285);
    SpnYPos = new SpinButton(Qt::Vertical, this);
    name(SpnYPos, u"SpnYPos");
    SpnYPos->setAccessibleName(QStringLiteral("上下の補正"));
    Place(SpnYPos, 315, 1485, 420, 735);

    // The panel clips its children, so only the paper's top-left corner shows.
    PnlViewWindow = new QFrame(this);
    name(PnlViewWindow, u"PnlViewWindow");
    PnlViewWindow->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PnlViewWindow->setLineWidth(2);
    PnlViewWindow->setAutoFillBackground(true);
    Place(PnlViewWindow, 945, 855, 2895, 2760);
    ShpPaper = new PaperShape(PnlViewWindow);
    name(ShpPaper, u"ShpPaper");
    // Both lines start at (990, 990) in the panel, just outside the paper's corner at (1000, 1000)
    // for a correction of zero. They mark the uncorrected place against which the shift is seen.
    LinCorrectLine[0] = new LineControl(PnlViewWindow, 990, 990, 2880, 990, kLineRed, Qt::DotLine);
    name(LinCorrectLine[0], u"LinCorrectLine_0");
    LinCorrectLine[1] = new LineControl(PnlViewWindow, 990, 990, 990, 2745, kLineRed, Qt::DotLine);
    name(LinCorrectLine[1], u"LinCorrectLine_1");

    for (int i = 0; i < 2; ++i) {
        imgCorrectPoint[i] = new QLabel(this);
        imgCorrectPoint[i]->setObjectName(QStringLiteral("imgCorrectPoint_%1").arg(i));
        // The picture is 20 pixels square and the label 300 twips, which is 20 pixels only at 15
        // twips a pixel. Scaling keeps it filling the label at other resolutions.
        imgCorrectPoint[i]->setScaledContents(true);
        imgCorrectPoint[i]->setPixmap(ArrowPicture(i == 1));
    }
    // Each arrow lies beside the line it marks. The horizontal line is at 855 + 990 = 1845 in the
    // dialog, within this picture's 1755 to 2055. The vertical one is at 945 + 990 = 1935, within
    // the same span across for the second picture.
    Place(imgCorrectPoint[0], 3915, 1755, 300, 300);
    Place(imgCorrectPoint[1], 1755, 3645, 300, 300);

    chkCorrectDefault = new QCheckBox(QStringLiteral("ﾃﾞｨﾌｫﾙﾄ値として登録する"), this);
    name(chkCorrectDefault, u"chkCorrectDefault");
    Place(chkCorrectDefault, 180, 4020, 2700, 315);
    cmdCalibration = MakeButton(this, QStringLiteral("試し印刷"), "cmdCalibration",
                                TwipsToPx(2985, 3990, 1230, 375));
    cmdCalibration->setToolTip(
        QStringLiteral("この補正で、ラベルの枠と目盛りを普通の紙に印刷します"));

    cmdHelp = MakeButton(this, QStringLiteral("ﾍﾙﾌﾟ"), "cmdHelp", TwipsToPx(180, 4440, 1230, 375));
    cmdDecision =
        MakeButton(this, QStringLiteral("確定"), "cmdDecision", TwipsToPx(1590, 4440, 1230, 375));
    cmdDecision->setDefault(true);
    cmdCancel =
        MakeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel", TwipsToPx(2985, 4440, 1230, 375));

    connect(SpnXPos, &SpinButton::SpinUp, this, [this] { Step(txtXPos, +1); });    // right arrow
    connect(SpnXPos, &SpinButton::SpinDown, this, [this] { Step(txtXPos, -1); });  // left arrow
    // The signs are crossed on this axis: a positive value moves the paper down, so the down arrow
    // has to add.
    connect(SpnYPos, &SpinButton::SpinDown, this, [this] { Step(txtYPos, +1); });  // down arrow
    connect(SpnYPos, &SpinButton::SpinUp, this, [this] { Step(txtYPos, -1); });    // up arrow
    connect(cmdDecision, &QPushButton::clicked, this, &PosCorrectDialog::Decide);
    connect(cmdCalibration, &QPushButton::clicked, this, [this] {
        // The callback is looked up at the click, so it can be set after construction, and the
        // button does nothing while it is unset. It gets the values now in the boxes, which need
        // not have been confirmed.
        if (PrintCalibration) PrintCalibration(WholeValue(txtXPos), WholeValue(txtYPos));
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(this, cmdHelp, services_.help, kHelpTopic);
    SetFixedFrameSize(this, kWidth, kHeight);
}

void PosCorrectDialog::Open() {
    BusyScope busy(*services_.busy);
    CentreOverOwner(mainWindow_, this);
    setWindowTitle(QStringLiteral("位置の補正"));
    // The values go in as they are, even outside the arrows' range; Step deals with those.
    txtXPos->setText(QString::number(app_.PosCorrectX));
    txtYPos->setText(QString::number(app_.PosCorrectY));
    PlacePaper();
}

QPointF PosCorrectDialog::PaperPlaceTwips(double x, double y, double twipsPerPixelX,
                                          double twipsPerPixelY) {
    // At 15 twips a pixel, a correction of (3, -2) gives 1000 + 2 * 3 * 15 = 1090 across and 1000
    // - 60 = 940 down.
    return {1000 + 2 * x * twipsPerPixelX, 1000 + 2 * y * twipsPerPixelY};
}

// An arrow moves its box one millimetre while the box is inside the range on that side; a box
// outside the range (a value from a file) can only be moved back towards it.
void PosCorrectDialog::Step(QLineEdit* box, int delta) {
    const double value = LenientNumber(box->text());
    // Each direction tests only its own end. At 30 the step up is refused and the step down gives
    // 29; at 45 the step down gives 44, still outside but nearer.
    const bool allowed = delta > 0 ? value < kLimit : value > -kLimit;
    if (!allowed) {
        services_.modals->Beep();  // an arrow at its limit
        return;
    }
    // The new text must be in the box before PlacePaper runs, since that reads the boxes and takes
    // no values itself.
    box->setText(FormatReal(value + delta, true));
    PlacePaper();
}

void PosCorrectDialog::PlacePaper() {
    const QPointF t =
        PaperPlaceTwips(LenientNumber(txtXPos->text()), LenientNumber(txtYPos->text()),
                        TwipsPerPixelX(this), TwipsPerPixelY(this));
    // The paper is larger than the panel, so its far edges stay out of sight over the whole arrow
    // range. At 15 twips a pixel its left edge runs from 100 to 1900, which puts the right edge at
    // 5100 or more against a panel width of 2895.
    ShpPaper->setGeometry(QRect(TwipsToPxX(t.x(), this), TwipsToPxY(t.y(), this),
                                TwipsToPxX(5000, this), TwipsToPxY(5000, this)));
    // Keeps the paper beneath the two red lines, which are its siblings in the panel.
    ShpPaper->lower();
}

int16_t PosCorrectDialog::WholeValue(const QLineEdit* box) const {
    const double v = RoundHalfEven(LenientNumber(box->text()));
    // Converting a double that does not fit an int16_t is undefined, so the value is limited
    // first: 40000 becomes 32767.
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}

// The App gets the new correction whether or not the box for the default is ticked; the tick only
// adds the saving to the settings. The inner block ends the busy state before the dialog closes.
void PosCorrectDialog::Decide() {
    {
        BusyScope busy(*services_.busy);
        // Both values must be stored before SavePosCorrect, which is handed the App and not the
        // numbers.
        app_.PosCorrectX = WholeValue(txtXPos);
        app_.PosCorrectY = WholeValue(txtYPos);
        if (chkCorrectDefault->isChecked()) {
            SavePosCorrect(app_, *services_.settings);
            FlushSettings(*services_.settings, *services_.messages, true);
        }
        MarkDataChanged(app_);
    }
    accept();
}

}  // namespace yorimaru
