#pragma once

#include "document/app.h"
#include "platform/commondialog.h"
#include "platform/services.h"
#include "postcode/postcodefiles.h"
#include "render/sheetview.h"
#include "settings/settingsops.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QActionGroup;
class QScrollArea;
class QScrollBar;
class QToolBar;

namespace yorimaru {

class PaperWidget;
class PostcodeTable;
class PreviewArea;

// frmMain: the program's only top-level window. It shows the paper of the current sheet style
// (picPaper) on a light yellow background (picForm), scrolled and zoomed.
// Where the sample designs are looked for: "samples" beside the executable (the build copies
// them there), then share/yorimaru/samples of the installation.
QStringList DefaultSampleFolders();

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(App& app, const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The load sequence: builds the document from the settings store and places the window.
    // Returns false when the program must end at once without showing the window.
    bool Load();
    // Shows the window in the state the load sequence set (normal, minimised or maximised).
    void ShowLoaded();

    // Brings the screen up to date after the document, the style or the zoom changed.
    void RefreshPreview();
    // Sizes picForm and picPaper for the style and zoom, and sets up the scroll bars.
    void LayoutMainWindow();
    // The zoom menu: index 0..3 for 50, 75, 100 and 200 %.
    void ZoomItemClicked(int index);

    App& app() { return app_; }
    const Services& services() const { return services_; }
    PaperWidget* paper() const { return picPaper; }
    QWidget* form() const { return picForm; }
    // How many times the sheet was drawn on picPaper; tests see whether a command redrew.
    int DrawCount() const { return drawCount_; }

    // Pictures at the current style and zoom, in twips (the style table times ViewZoom).
    static QSizeF PaperSizeTwips(const App& app);

    // The commands of the menus, the toolbar and the pop-up menu. Each group lives in a file of
    // its own beside mainwindow.cpp.

    // --- file commands (mainwindow_file.cpp)
    // The handlers of mnuFileNewFile, mnuFileOpen and mnuFileSave; the toolbar runs them too.
    void FileNewFileClicked();
    void FileOpenClicked();
    void FileSaveClicked();
    // ﾌｧｲﾙ > 見本: the postcard's address side (nengajo.dat of the first of SampleFolders that
    // has it), as an untitled document.
    void FileSampleClicked();
    QStringList SampleFolders = DefaultSampleFolders();
    // How the postcode table is opened (for the barcode items, the item input's lookups, the item
    // settings' barcode note, the list dialog's check): the program's data unless a test gives
    // another. Asked once, the first time one of them needs the table; see Postcodes().
    // A copy it has to make is written after the table is handed out.
    std::function<PostcodeData()> OpenPostcodes = [] {
        return OpenPostcodeTable(DefaultPostcodeLocations(), CopyWriting::InBackground);
    };
    // The window's one postcode table, which it hands to every dialog it opens; replaced by
    // 郵便番号データの読み込み.
    SharedPostcodeTable& Postcodes() { return postcodes_; }
    // How "郵便番号データの読み込み" reads Japan Post's files and keeps their compact copy: into
    // the program's data folder unless a test gives another.
    std::function<PostcodeImport(const QStringList&)> ImportPostcodes = [](const QStringList& f) {
        return ImportJapanPostFiles(f, DefaultPostcodeLocations());
    };
    // A label file named on the command line: read as if chosen in the open dialog, through the
    // same checks and messages; the next open dialog starts from it. Whether it was read.
    bool OpenFileGivenAtStart(const QString& path);

    // --- printing (mainwindow_print.cpp)
    // mnuPrintPrint (Ctrl+P), the pop-up's and the toolbar's print: asks, then prints one page.
    void PrintCommand();
    // mnuPrintSetting: the printer set-up dialog of CommonDialog1; the choice is what the next
    // print run uses.
    void ShowPrinterSetup();
    // mnuPrintList "住所録から印刷(&L)...": the address list dialog over the committed document,
    // then the focus back to picPaper.
    void PrintListCommand();
    // "補正用の試し印刷(&T)..." and the position correction's "試し印刷": asks as printing does,
    // then prints the calibration sheet of the document's style with the correction (x, y) mm.
    void CalibrationPrintCommand(int16_t correctX, int16_t correctY);

    // --- item input (mainwindow_input.cpp)
    // 入力 > 項目の入力 (Ctrl+I): the item input dialog, then the focus back to picPaper.
    void InputGrid();
    // Opens the item input dialog and returns when it has closed; the focus is left alone.
    void OpenItemInput();

    // --- item settings and position correction (mainwindow_settings.cpp)
    // "項目の設定(&S)...": the item settings dialog, then the focus back to picPaper.
    void OtherItem();
    // "位置の補正(&C)...": the position correction dialog, then the focus back to picPaper.
    void OtherCorrect();
    void OtherRole();
    // "郵便番号データの読み込み(&Y)...": Japan Post's postcode files chosen in an open dialog
    // (the towns, with or without the businesses) become the table of every later lookup; the
    // user is told how many postcodes and of which date, or why nothing was read.
    void OtherLoadPostcodes();

    // --- help and About (mainwindow_help.cpp)
    // "目次(&C)": the help contents; "キーワードで検索(&S)...": the keyword index. Then picPaper
    // has the focus again.
    void HelpCommandClicked();
    void HelpSerhClicked();

    // --- toolbar and pop-up menu (mainwindow_commands.cpp)
    // "バージョン情報(&A)..." and the toolbar's "Help" button: the About box, then the focus back
    // to picPaper.
    void HelpAboutClicked();
    // A click on the toolbar button with this key ("NewFile" ... "Help"); an unknown key does
    // nothing.
    void ToolbarButtonClicked(const QString& key);
    // The menu bar's action that the toolbar button with this key shows; null for no button.
    QAction* ToolbarCommand(const QString& key) const;
    // The right-button pop-up menu mnuPM_Peper, shown centred on a point of the screen.
    void ShowPopupMenu(const QPoint& globalPos);
    QMenu* PopupMenu() const { return mnuPM_Peper; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void BuildZoomMenu();
    void DrawSheetOnPaper();
    void PlaceWindow();
    int16_t CheckedZoomIndex() const;
    int16_t CurrentWindowState() const;
    ScreenTwips Screen() const;

    App& app_;
    Services services_;
    // The open, save and printer set-up dialogs of this window; it keeps its properties.
    std::unique_ptr<CommonDialog> CommonDialog1;

    // Controls under their window's names.
    QToolBar* Toolbar1 = nullptr;
    PreviewArea* previewArea = nullptr;
    QWidget* picForm = nullptr;
    PaperWidget* picPaper = nullptr;
    QScrollBar* vscView = nullptr;
    QScrollBar* hscView = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuInput = nullptr;
    QMenu* mnuOther = nullptr;
    QMenu* mnuOtherZoom = nullptr;
    QMenu* mnuPrint = nullptr;
    QMenu* mnuHelp = nullptr;
    std::array<QAction*, 4> mnuOtherZoomItem{};
    QActionGroup* zoomGroup_ = nullptr;

    int drawCount_ = 0;

    // The document's view for the preview and the print; with a barcode item it draws the
    // barcode from the postcode table, opened the first time one is needed (without data the
    // user is told once and the item draws nothing).
    SheetView DocumentView();
    SharedPostcodeTable postcodes_{
        [this] { return OpenPostcodes ? OpenPostcodes() : PostcodeData(); }};

    // --- members of the file commands
    void BuildFileMenu();
    // Closing step 1: false when the window is to stay open.
    bool SaveChangesBeforeClosing();
    CommonDialog& FileDialog();
    QAction* mnuFileNewFile = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSample = nullptr;
    QAction* mnuFileLine1 = nullptr;
    QAction* mnuFileExit = nullptr;

    // --- members of printing
    void BuildPrintMenu();
    // Asks "印刷を開始します、よろしいですか？", runs `print` under the busy pointer and reports a
    // failed run; then the focus goes back to picPaper.
    void ConfirmAndPrint(const std::function<bool()>& print);
    QAction* mnuPrintSetting = nullptr;
    QAction* mnuPrintPrint = nullptr;
    QAction* mnuPrintList = nullptr;
    QAction* mnuPrintCalibration = nullptr;

    // --- members of item input
    void BuildInputMenu();
    QAction* mnuInputGrid = nullptr;

    // --- members of item settings and position correction
    void BuildSettingsMenu();
    QAction* mnuOtherItem = nullptr;
    QAction* mnuOtherPostcodes = nullptr;
    // The open dialog of the postcode files; it remembers their folder.
    std::unique_ptr<CommonDialog> postcodeFileDialog_;
    QAction* mnuOtherCorrect = nullptr;
    QAction* mnuOtherRole = nullptr;

    // --- members of help and About
    void BuildHelpMenu();
    QAction* mnuHelpCommand = nullptr;
    QAction* mnuHelpSerh = nullptr;

    // --- members of the toolbar and pop-up menu
    void SetUpToolbar();
    void BuildHelpAboutItems();
    void BuildPopupMenu();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QAction* mnuHelpLine1 = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QMenu* mnuPM_Peper = nullptr;
};

}  // namespace yorimaru
