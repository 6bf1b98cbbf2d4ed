#include "ui/main/mainwindow.h"

#include "platform/busypointer.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "postcode/barcodeitem.h"
#include "postcode/postcodefiles.h"
#include "postcode/postcodetable.h"
#include "render/paintersurface.h"
#include "render/sheet.h"
#include "settings/iniimport.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "settings/userstyles.h"
#include "ui/widgets/onscreen.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/textmenu.h"
#include "ui/widgets/twips.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

namespace yorimaru {

namespace {
constexpr double kPaperMargin = 630;         // twips between picForm's edge and the paper's
constexpr double kMinWindowWidth = 5000;     // twips
constexpr double kMinWindowHeight = 3000;    // twips
constexpr double kScrollLarge = 1000;        // twips
constexpr double kScrollSmall = 100;         // twips
const QColor kFormColour(0xFF, 0xFF, 0xE0);  // &H00E0FFFF&: light yellow
}  // namespace

// The preview's scroll area. QScrollArea sets its own steps whenever its size or its widget's
// changes; the steps of this window (100 and 1000 twips) are put back each time.
class PreviewArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void SetSteps(int small, int large) {
        small_ = small;
        large_ = large;
        Apply();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        const bool r = QScrollArea::eventFilter(o, e);
        if (o == widget() && e->type() == QEvent::Resize) Apply();
        return r;
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        Apply();
    }
    bool event(QEvent* e) override {
        const bool r = QScrollArea::event(e);
        if (e->type() == QEvent::LayoutRequest) Apply();
        return r;
    }

private:
    void Apply() {
        for (QScrollBar* b : {horizontalScrollBar(), verticalScrollBar()}) {
            b->setSingleStep(small_);
            b->setPageStep(large_);
        }
    }
    int small_ = 1, large_ = 10;
};

MainWindow::MainWindow(App& app, const Services& services, QWidget* parent)
    : QMainWindow(parent), app_(app), services_(services) {
    setObjectName(QStringLiteral("frmMain"));
    app_.CaptionChanged = [this](const QString& c) { setWindowTitle(c); };

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setVisible(false);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    previewArea = new PreviewArea(this);
    previewArea->setObjectName(QStringLiteral("previewArea"));
    previewArea->setFrameShape(QFrame::NoFrame);
    previewArea->setWidgetResizable(false);
    previewArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    previewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    previewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vscView = previewArea->verticalScrollBar();
    vscView->setObjectName(QStringLiteral("vscView"));
    hscView = previewArea->horizontalScrollBar();
    hscView->setObjectName(QStringLiteral("hscView"));

    picForm = new QWidget;
    picForm->setObjectName(QStringLiteral("picForm"));
    picForm->setAutoFillBackground(true);
    QPalette pal = picForm->palette();
    pal.setColor(QPalette::Window, kFormColour);
    picForm->setPalette(pal);
    picPaper = new PaperWidget(picForm);
    picPaper->move(TwipsToPxX(kPaperMargin), TwipsToPxY(kPaperMargin));
    // The design sizes: the built-in A4 sheet at 75 %. A sheet style that matches none of the four
    // keeps the pictures as they are, so that even then a cleared paper is shown.
    const SheetStyle& a4 = SheetStyles()[0];
    picPaper->SetPaperSize(
        QSize(TwipsToPxX(a4.paperWidth * 0.75), TwipsToPxY(a4.paperHeight * 0.75)));
    picForm->setFixedSize(TwipsToPxX(kPaperMargin + a4.paperWidth * 0.75 + kPaperMargin),
                          TwipsToPxY(kPaperMargin + a4.paperHeight * 0.75 + kPaperMargin));
    previewArea->setWidget(picForm);
    previewArea->viewport()->setAutoFillBackground(true);
    previewArea->viewport()->setPalette(pal);
    setCentralWidget(previewArea);

    if (services_.makeCommonDialog) CommonDialog1 = services_.makeCommonDialog();
    BuildMenus();
    setMinimumSize(TwipsToPxX(kMinWindowWidth), TwipsToPxY(kMinWindowHeight));
}

MainWindow::~MainWindow() { app_.CaptionChanged = nullptr; }

// The menus show captions only; the toolbar shows the same actions as pictures.
void MainWindow::BuildMenus() {
    mnuFile = new TextMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), menuBar());
    menuBar()->addMenu(mnuFile);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuInput = new TextMenu(QStringLiteral("入力(&I)"), menuBar());
    menuBar()->addMenu(mnuInput);
    mnuInput->setObjectName(QStringLiteral("mnuInput"));
    mnuOther = new TextMenu(QStringLiteral("その他(&O)"), menuBar());
    menuBar()->addMenu(mnuOther);
    mnuOther->setObjectName(QStringLiteral("mnuOther"));
    mnuPrint = new TextMenu(QStringLiteral("印刷(&P)"), menuBar());
    menuBar()->addMenu(mnuPrint);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuHelp = new TextMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"), menuBar());
    menuBar()->addMenu(mnuHelp);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));

    // ﾌｧｲﾙ(&F)
    BuildFileMenu();

    // 入力(&I)
    BuildInputMenu();

    // その他(&O): 項目の設定, 位置の補正, then the zoom menu
    BuildSettingsMenu();
    BuildZoomMenu();

    // 印刷(&P)
    BuildPrintMenu();

    // ﾍﾙﾌﾟ(&H)
    BuildHelpMenu();

    // the pop-up menu
    BuildHelpAboutItems();
    BuildPopupMenu();
}

void MainWindow::BuildZoomMenu() {
    mnuOtherZoom = mnuOther->addMenu(QStringLiteral("倍率の設定(&Z)"));
    mnuOtherZoom->setObjectName(QStringLiteral("mnuOtherZoom"));
    zoomGroup_ = new QActionGroup(this);
    // The handler ticks one item and unticks the others; a group that did so itself would draw
    // round option bullets in place of the menu's ticks.
    zoomGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    static const char16_t* captions[] = {u" 50㌫(&1)", u" 75㌫(&2)", u"100㌫(&3)", u"200㌫(&4)"};
    static const Qt::Key keys[] = {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8};
    for (int i = 0; i < 4; ++i) {
        QAction* a = mnuOtherZoom->addAction(QString::fromUtf16(captions[i]));
        a->setObjectName(QStringLiteral("mnuOtherZoomItem_%1").arg(i));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(keys[i]));
        zoomGroup_->addAction(a);
        // The action group would tick the item itself; the handler decides instead.
        connect(a, &QAction::triggered, this, [this, i] { ZoomItemClicked(i); });
        mnuOtherZoomItem[i] = a;
    }
}

ScreenTwips MainWindow::Screen() const { return PrimaryScreenTwips(); }

bool MainWindow::Load() {
    SettingsStore& store = *services_.settings;
    const ScreenTwips screen = Screen();
    {
        BusyScope busy(*services_.busy);
        ResetDocument(app_);
    }
    CheckAppVersion(app_, store, *services_.busy, screen);
    FlushSettings(store, *services_.messages);
    // The user's sheet styles first: the stored style may be one of them.
    if (services_.userStylesPath && UserStyles().empty())
        LoadUserStylesReporting(services_.userStylesPath(), *services_.messages);
    LoadAllSettings(app_, store, screen);

    // The offer to take over the older release's settings.
    if (app_.MainIniSetup == -1 &&
        !OfferIniImport(app_, store, *services_.messages, *services_.busy,
                        services_.windowsDirectory ? services_.windowsDirectory() : QString()))
        return false;
    FlushSettings(store, *services_.messages);

    app_.ResizeEnabled = -1;
    app_.StyleClickEnabled = -1;
    app_.DataChanged = 0;

    // The toolbar.
    SetUpToolbar();

    app_.ResizeEnabled = 0;
    PlaceWindow();
    app_.ResizeEnabled = -1;

    // A zoom of no menu item (a hand-edited store) would give a paper of no size: the built-in
    // 75 % instead.
    if (app_.MainViewZoomType < 0 || app_.MainViewZoomType > 3) app_.MainViewZoomType = 1;
    mnuOtherZoomItem[app_.MainViewZoomType]->setChecked(true);
    SetLabelCountFromStyle(app_, app_.LabelStyle);
    RefreshPreview();
    app_.PrevViewZoomType = app_.MainViewZoomType;
    SetUntitledCaption(app_);
    return true;
}

// The stored place, in twips, as the window's normal geometry. A place that lies off every
// screen (a monitor that is gone, a hand-edited value) moves to the middle of the primary screen,
// and a size larger than the screens is cut down to them.
void MainWindow::PlaceWindow() {
    QRect r =
        TwipsToPx(app_.MainPosLeft, app_.MainPosTop, app_.MainPosWidth, app_.MainPosHeight, this);
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        const QRect desk = primary->virtualGeometry();
        r.setWidth(std::clamp(r.width(), minimumWidth(), std::max(minimumWidth(), desk.width())));
        r.setHeight(
            std::clamp(r.height(), minimumHeight(), std::max(minimumHeight(), desk.height())));
        if (!IsReachableOnScreen(r)) {
            r.setSize(
                r.size().boundedTo(primary->availableGeometry().size()).expandedTo(minimumSize()));
            r = CentredOnPrimaryScreen(r);
        }
    }
    setGeometry(r);
}

void MainWindow::ShowLoaded() {
    switch (app_.MainWindowState) {
        case 1:
            showMinimized();
            break;
        case 2:
            showMaximized();
            break;
        default:
            show();
            break;
    }
}

QSizeF MainWindow::PaperSizeTwips(const App& app) {
    const SheetStyle* s = FindSheetStyle(app.LabelStyle);
    if (!s) return {};
    return {s->paperWidth * app.ViewZoom, s->paperHeight * app.ViewZoom};
}

void MainWindow::RefreshPreview() {
    picPaper->setVisible(false);
    SetViewZoom(app_);
    LayoutMainWindow();
    DrawSheetOnPaper();
    picPaper->setVisible(true);
}

SheetView MainWindow::DocumentView() {
    SheetView view = SheetViewOf(app_);
    if (!HasBarcodeItem(app_)) return view;
    view.drawBarcode = BarcodeDrawer(postcodes_.Table());
    if (const QString notice = postcodes_.TakeNotice(); !notice.isEmpty())
        ShowMessage(*services_.messages, notice);
    return view;
}

void MainWindow::DrawSheetOnPaper() {
    {
        PainterSurface surface(picPaper->Image(), TwipsPerPixelX(this), TwipsPerPixelY(this));
        BusyScope busy(*services_.busy);
        DrawSheet(DocumentView(), surface);
    }
    ++drawCount_;
    picPaper->update();
}

void MainWindow::LayoutMainWindow() {
    if (app_.ResizeEnabled != -1) return;
    const QSizeF paper = PaperSizeTwips(app_);
    if (!paper.isEmpty()) {
        // A picture made anew outside a refresh (the window went to a screen of another pixel
        // ratio) is drawn again at once; a refresh draws it itself, with picPaper hidden.
        if (picPaper->SetPaperSize(
                QSize(TwipsToPxX(paper.width(), this), TwipsToPxY(paper.height(), this))) &&
            picPaper->isVisible())
            DrawSheetOnPaper();
        picForm->setFixedSize(TwipsToPxX(kPaperMargin + paper.width() + kPaperMargin, this),
                              TwipsToPxY(kPaperMargin + paper.height() + kPaperMargin, this));
        picPaper->move(TwipsToPxX(kPaperMargin, this), TwipsToPxY(kPaperMargin, this));
    }
    Toolbar1->setVisible(true);
    previewArea->SetSteps(TwipsToPxX(kScrollSmall, this), TwipsToPxX(kScrollLarge, this));
    picPaper->setFocus();
}

void MainWindow::ZoomItemClicked(int index) {
    if (index < 0 || index > 3) return;
    for (int i = 0; i < 4; ++i) mnuOtherZoomItem[i]->setChecked(i == index);
    app_.MainWindowState = CurrentWindowState();
    app_.MainViewZoomType = CheckedZoomIndex();
    if (app_.PrevViewZoomType != app_.MainViewZoomType) {
        RefreshPreview();
        app_.PrevViewZoomType = app_.MainViewZoomType;
    }
    picPaper->setFocus();
}

int16_t MainWindow::CheckedZoomIndex() const {
    for (int i = 0; i < 4; ++i) {
        if (mnuOtherZoomItem[i]->isChecked()) return int16_t(i);
    }
    return app_.MainViewZoomType;
}

int16_t MainWindow::CurrentWindowState() const {
    if (isMinimized()) return 1;
    if (isMaximized()) return 2;
    return 0;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutMainWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Unsaved changes first.
    if (!SaveChangesBeforeClosing()) {
        event->ignore();
        return;
    }

    RecordMainWindowPlace(app_, normalGeometry(), TwipsPerPixelX(this), TwipsPerPixelY(this));
    app_.MainWindowState = CurrentWindowState();
    app_.MainViewZoomType = CheckedZoomIndex();
    SettingsStore& store = *services_.settings;
    SaveMainPos(app_, store);
    SaveTextEditPos(app_, store);
    SaveItemSettingPos(app_, store);
    SaveViewState(app_, store);
    FlushSettings(store, *services_.messages);
    if (services_.help) services_.help->Quit();
    event->accept();
}

}  // namespace yorimaru
