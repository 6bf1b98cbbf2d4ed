// The toolbar, the pop-up menu on the preview, the double click, and the About box.
#include "ui/main/aboutdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/main/paperwidget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolBar>

namespace yorimaru {

namespace {

struct ToolbarButton {
    const char* key;     // also the button's object name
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

void MainWindow::SetUpToolbar() {
    Toolbar1->clear();
    Toolbar1->setIconSize(QSize(24, 24));
    for (const ToolbarButton& b : kToolbar) {
        const QString key = QLatin1String(b.key);
        if (key.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString tip = QString::fromUtf16(b.tip);
        QAction* a = Toolbar1->addAction(ToolbarIcon(key, style()), tip);
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(tip);
        a->setStatusTip(tip);
        connect(a, &QAction::triggered, this, [this, key] { ToolbarButtonClicked(key); });
    }
}

void MainWindow::ToolbarButtonClicked(const QString& key) {
    if (key == QLatin1String("NewFile")) FileNewFileClicked();
    else if (key == QLatin1String("OpenFile")) FileOpenClicked();
    else if (key == QLatin1String("SaveFile")) FileSaveClicked();
    else if (key == QLatin1String("Input")) InputGrid();
    else if (key == QLatin1String("Item")) OtherItem();
    else if (key == QLatin1String("Correct")) OtherCorrect();
    else if (key == QLatin1String("Print")) PrintCommand();
    else if (key == QLatin1String("Help")) HelpAboutClicked();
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
    if (ShowAboutModally) ShowAboutModally(about);
    picPaper->setFocus();
}

void MainWindow::BuildPopupMenu() {
    mnuPM_Peper = new QMenu(QStringLiteral("PM_Peper"), this);
    mnuPM_Peper->setObjectName(QStringLiteral("mnuPM_Peper"));
    auto add = [this](const char* name, const char16_t* caption, auto handler) {
        QAction* a = mnuPM_Peper->addAction(QString::fromUtf16(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QAction* input = add("mnuPM_PeperInputGrid", u"項目の入力(&I)...", [this] { InputGrid(); });
    QFont bold = input->font();
    bold.setBold(true);
    input->setFont(bold);
    mnuPM_Peper->setDefaultAction(input);
    mnuPM_Peper->addSeparator()->setObjectName(QStringLiteral("mnuPopUpLine1"));
    add("mnuPM_PeperItem", u"項目の設定(&S)...", [this] { OtherItem(); });
    add("mnuPM_PeperCorrect", u"位置の補正(&C)...", [this] { OtherCorrect(); });
    // The zoom items are there, as on the menu bar, but never shown.
    QMenu* zoom = mnuPM_Peper->addMenu(QStringLiteral("倍率の設定(&Z)"));
    zoom->setObjectName(QStringLiteral("mnuPM_PeperZoom"));
    static const char16_t* captions[] = {u"50㌫", u"75㌫", u"100㌫", u"200㌫"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = zoom->addAction(QString::fromUtf16(captions[i]));
        a->setObjectName(QStringLiteral("mnuPM_PeperZoomItem_%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { ZoomItemClicked(i); });
    }
    zoom->menuAction()->setVisible(false);
    mnuPM_Peper->addSeparator()->setObjectName(QStringLiteral("mnuPopUpLine2"));
    add("mnuPM_PeperPrint", u"印刷(&P)", [this] { PrintCommand(); });

    connect(picPaper, &PaperWidget::RightClicked, this, &MainWindow::ShowPopupMenu);
    connect(picPaper, &PaperWidget::DoubleClicked, this, [this] { OpenItemInput(); });
    picForm->installEventFilter(this);
    // Where the window is larger than the sheet, the scroll area's own yellow shows beyond picForm.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(centralWidget())) area->viewport()->installEventFilter(this);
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
