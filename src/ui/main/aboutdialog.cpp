/*
 * Builds a small fixed box in two stages: the constructor places the controls at twip coordinates
 * with the labels still empty, and Open then centres the box and fills in the texts, leaving it to
 * the caller to show the dialog.
 */
#include "ui/main/aboutdialog.h"

#include "document/app.h"
#include "ui/widgets/centreoverowner.h"
#include "ui/widgets/dialogframe.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/twips.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace yorimaru {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));

    ImgAboutIcon = new QLabel(this);
    ImgAboutIcon->setObjectName(QStringLiteral("ImgAboutIcon"));
    ImgAboutIcon->setGeometry(TwipsToPx(270, 360, 480, 480));
    // The picture is asked for at the label's own size, so the geometry has to be set first; 480
    // twips are 32 pixels at 96 dpi.
    ImgAboutIcon->setPixmap(
        QIcon(QStringLiteral(":/icons/yorimaru-64.png")).pixmap(ImgAboutIcon->size()));

    auto label = [this](const char* name, double top) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->move(TwipsToPxX(1170), TwipsToPxY(top));
        return l;
    };
    // The tops lie 270 twips apart (315, 585, 855), which makes evenly spaced rows.
    lblAppname = label("lblAppname", 315);
    lblAppVersion = label("lblAppVersion", 585);
    lblCopyright = label("lblCopyright", 855);

    cmdOk = MakeButton(this, QStringLiteral("OK"), "cmdOk", TwipsToPx(4995, 180, 1110, 300));
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    // Esc closes the box through QDialog::reject; the one button is both default and cancel.
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    SetFixedFrameSize(this, 6240, 2055);
}

void AboutDialog::Open(const QWidget* owner, const QString& appVersion) {
    CentreOverOwner(owner, this);
    setWindowTitle(kAppName + QStringLiteral(" のバージョン情報"));
    lblAppname->setText(kAppName);
    lblAppVersion->setText(appVersion);
    lblCopyright->setText(kCopyrightLine);
    // No layout manages these labels and setText does not resize them, so each is fitted to its
    // new text here, also when Open runs again.
    for (QLabel* l : {lblAppname, lblAppVersion, lblCopyright}) l->adjustSize();
}

}  // namespace yorimaru
