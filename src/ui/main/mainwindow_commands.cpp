// The toolbar, the pop-up menu on the preview, the double click, and the About box. The toolbar
// and the pop-up menu hold the menu bar's own actions: one action per command wherever it is
// offered.
#include "ui/main/aboutdialog.h"

#include "platform/modalrunner.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/textmenu.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace yorimaru {

namespace {

struct ToolbarButton {
    const char* key;  // also the button's object name
    const char16_t* tip;
};

// Left to right; an empty key is a separator.
constexpr ToolbarButton kToolbar[] = {
    {"", nullptr},
    {"NewFile", u"ラベルファイルを新規に作成します"},
    {"OpenFile", u"ラベルファイルを開きます"},
    {"SaveFile", u"ラベルファイルを保存します"},
    {"", nullptr},
    {"Input", u"項目の入力ウインドウを開きます"},
    {"", nullptr},
    {"Item", u"項目の設定ウインドウを開きます"},
    {"Correct", u"位置の補正ウインドウを開きます"},
    {"", nullptr},
    {"Print", u"印刷を開始します"},
    {"", nullptr},
    {"Help", u"ヘルプを表示します"},
};

// Pictures for the buttons that the style has none of: simple drawings on 24 x 24.
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pm(48, 48);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

QIcon ToolbarIcon(const QString& key, const QStyle* style) {
    const QPen ink(QColor(0x33, 0x33, 0x33), 1.4);
    if (key == QLatin1String("NewFile")) return style->standardIcon(QStyle::SP_FileIcon);
    if (key == QLatin1String("OpenFile")) return style->standardIcon(QStyle::SP_DialogOpenButton);
    if (key == QLatin1String("SaveFile")) return style->standardIcon(QStyle::SP_DialogSaveButton);
    if (key == QLatin1String("Help")) return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    if (key == QLatin1String("Input"))  // a label with lines of text and a pencil
        return Drawn([&](QPainter& p) {
            p.setPen(ink);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(2.5, 5.5, 16, 13), 2, 2);
            p.setPen(QPen(QColor(0x2a, 0x4d, 0x8f), 1.6));
            p.drawLine(QPointF(5, 9), QPointF(14, 9));
            p.drawLine(QPointF(5, 12), QPointF(15, 12));
            p.drawLine(QPointF(5, 15), QPointF(11, 15));
            p.setPen(QPen(QColor(0xc8, 0x7a, 0x1e), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(21, 4), QPointF(14, 17));
        });
    if (key == QLatin1String("Item"))  // three sliders: the settings of the items
        return Drawn([&](QPainter& p) {
            for (int i = 0; i < 3; ++i) {
                const double y = 6 + i * 6;
                p.setPen(ink);
                p.drawLine(QPointF(3, y), QPointF(21, y));
                p.setBrush(QColor(0x2a, 0x4d, 0x8f));
                p.drawEllipse(QPointF(i == 1 ? 15 : 8 + i * 3, y), 2.5, 2.5);
            }
        });
    if (key == QLatin1String("Correct"))  // a sheet with a cross of arrows: the offset
        return Drawn([&](QPainter& p) {
            p.setPen(ink);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 2.5, 15, 19));
            p.setPen(QPen(QColor(0xc8, 0x32, 0x2d), 1.6));
            p.drawLine(QPointF(7, 12), QPointF(17, 12));
            p.drawLine(QPointF(12, 6), QPointF(12, 18));
            p.drawLine(QPointF(17, 12), QPointF(15, 10));
            p.drawLine(QPointF(17, 12), QPointF(15, 14));
            p.drawLine(QPointF(12, 18), QPointF(10, 16));
            p.drawLine(QPointF(12, 18), QPointF(14, 16));
        });
    if (key == QLatin1String("Print"))  // a printer with a sheet coming out
        return Drawn([&](QPainter& p) {
            p.setPen(ink);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7.5, 2.5, 9, 6));
            p.setBrush(QColor(0xb8, 0xbc, 0xc4));
            p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 14.5, 11, 7));
            p.setPen(QPen(QColor(0x2a, 0x4d, 0x8f), 1.2));
            p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
        });
    return {};
}

}  // namespace

QAction* MainWindow::ToolbarCommand(const QString& key) const {
    if (key == QLatin1String("NewFile")) return mnuFileNewFile;
    if (key == QLatin1String("OpenFile")) return mnuFileOpen;
    if (key == QLatin1String("SaveFile")) return mnuFileSave;
    if (key == QLatin1String("Input")) return mnuInputGrid;
    if (key == QLatin1String("Item")) return mnuOtherItem;
    if (key == QLatin1String("Correct")) return mnuOtherCorrect;
    if (key == QLatin1String("Print")) return mnuPrintPrint;
    if (key == QLatin1String("Help")) return mnuHelpAbout;
    return nullptr;
}

// Each button is its command's action: the button shows the action's picture, its icon text and
// its tool tip; the menus keep showing the caption alone.
void MainWindow::SetUpToolbar() {
    Toolbar1->clear();
    Toolbar1->setIconSize(QSize(24, 24));
    for (const ToolbarButton& b : kToolbar) {
        const QString key = QLatin1String(b.key);
        QAction* a = ToolbarCommand(key);
        if (!a) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString tip = QString::fromUtf16(b.tip);
        a->setIcon(ToolbarIcon(key, style()));
        a->setIconVisibleInMenu(false);
        a->setIconText(tip);
        a->setData(key);
        a->setToolTip(tip);
        a->setStatusTip(tip);
        Toolbar1->addAction(a);
        if (QWidget* button = Toolbar1->widgetForAction(a)) button->setObjectName(key);
    }
}

void MainWindow::ToolbarButtonClicked(const QString& key) {
    if (QAction* a = ToolbarCommand(key)) a->trigger();
}

void MainWindow::BuildHelpAboutItems() {
    mnuHelpLine1 = mnuHelp->addSeparator();
    mnuHelpLine1->setObjectName(QStringLiteral("mnuHelpLine1"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("バージョン情報(&A)..."));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { HelpAboutClicked(); });
}

void MainWindow::HelpAboutClicked() {
    AboutDialog about(this);
    about.Open(this, app_.AboutAppVersion);
    services_.modals->Run(about);
    picPaper->setFocus();
}

// The pop-up holds the menu bar's actions. Their shortcuts show on the menu bar only, and the
// default item is bold in the pop-up only.
void MainWindow::BuildPopupMenu() {
    mnuPM_Peper = new TextMenu(QStringLiteral("PM_Peper"), this);
    mnuPM_Peper->setObjectName(QStringLiteral("mnuPM_Peper"));
    for (QAction* a : {mnuInputGrid, mnuOtherItem, mnuOtherCorrect, mnuPrintPrint})
        a->setShortcutVisibleInContextMenu(false);
    mnuPM_Peper->addAction(mnuInputGrid);
    mnuPM_Peper->setDefaultAction(mnuInputGrid);
    mnuPM_Peper->addSeparator()->setObjectName(QStringLiteral("mnuPopUpLine1"));
    mnuPM_Peper->addAction(mnuOtherItem);
    mnuPM_Peper->addAction(mnuOtherCorrect);
    // The zoom items are there, as on the menu bar, but never shown.
    QMenu* zoom = mnuPM_Peper->addMenu(QStringLiteral("倍率の設定(&Z)"));
    zoom->setObjectName(QStringLiteral("mnuPM_PeperZoom"));
    for (QAction* a : mnuOtherZoomItem) zoom->addAction(a);
    zoom->menuAction()->setVisible(false);
    mnuPM_Peper->addSeparator()->setObjectName(QStringLiteral("mnuPopUpLine2"));
    mnuPM_Peper->addAction(mnuPrintPrint);

    connect(picPaper, &PaperWidget::RightClicked, this, &MainWindow::ShowPopupMenu);
    connect(picPaper, &PaperWidget::DoubleClicked, this, [this] { OpenItemInput(); });
    picForm->installEventFilter(this);
    // Where the window is larger than the sheet, the scroll area's own yellow shows beyond picForm.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(centralWidget()))
        area->viewport()->installEventFilter(this);
}

void MainWindow::ShowPopupMenu(const QPoint& globalPos) {
    const int half = mnuPM_Peper->sizeHint().width() / 2;
    mnuPM_Peper->popup(globalPos - QPoint(half, 0));
}

// picForm, the yellow background around the paper, takes the same right click and double click.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto* area = qobject_cast<QAbstractScrollArea*>(centralWidget());
    if (watched == picForm || (area && watched == area->viewport())) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton) {
                ShowPopupMenu(me->globalPosition().toPoint());
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                OpenItemInput();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace yorimaru
