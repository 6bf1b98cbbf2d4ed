/*
 * Shows the help pages in a window that is built on first use and then kept. Its constructor
 * settles on the first folder that holds the contents page and fills the keyword list from the
 * index file there. Typing narrows that list through Filter; a chosen entry goes through
 * OpenKeyword to ShowTarget, which also loads the contents and topic pages. QtHelp's calls fetch
 * the window through Open, give it a page and bring it to the front.
 */
#include "ui/services/qthelp.h"

#include "document/app.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace yorimaru {

namespace {

// Also the test for a help folder: a folder without this page is passed over.
const QString kContentsPage = QStringLiteral("index.html");
const QString kKeywordFile = QStringLiteral("keywords.txt");
// Qt::UserRole itself holds the target page of the entry.
constexpr int kReadingRole = Qt::UserRole + 1;  // a keyword's reading in the index list

// The form in which keywords and typed text are compared.
QString MatchForm(const QString& s) {
    // Compatibility normalization comes first because it turns half-width kana into the full-width
    // letters that the loop below expects: "ﾌｫﾝﾄ" becomes "フォント".
    QString f = s.normalized(QString::NormalizationForm_KC).toCaseFolded();
    // Spaces are dropped on both sides of a comparison, so "page setup" and "pagesetup" match.
    f.remove(u' ');
    f.remove(u'\u3000');
    for (QChar& c : f) {
        // Hiragana lie 0x60 below their katakana: フ (U+30D5) becomes ふ (U+3075). The long vowel
        // mark ー (U+30FC) is outside the range and stays as it is.
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(char16_t(c.unicode() - 0x60));
    }
    return f;
}

}  // namespace

std::vector<HelpKeyword> ParseHelpKeywords(const QString& text) {
    std::vector<HelpKeyword> keywords;
    QString all = text;
    // A byte order mark left in place would become part of the first keyword, or hide a "#" at the
    // start of the first line.
    if (all.startsWith(u'\uFEFF')) all.remove(0, 1);
    for (const QString& raw : all.split(u'\n')) {
        // Trimming also takes the carriage return of a Windows line end, and a tab at either end:
        // "keyword<TAB>" is left with one field and is dropped below.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 2) continue;
        const QString keyword = fields[0].trimmed();
        const QString target = fields[1].trimmed();
        if (keyword.isEmpty() || target.isEmpty()) continue;
        // The reading stays empty when there is no third field; further fields are ignored.
        keywords.push_back({keyword, target, fields.size() > 2 ? fields[2].trimmed() : QString()});
    }
    return keywords;
}

bool HelpKeywordMatches(const QString& keyword, const QString& typed) {
    // Empty typed text is contained in every keyword, so an empty search box shows the whole
    // index.
    return MatchForm(keyword).contains(MatchForm(typed));
}

bool HelpKeywordMatches(const HelpKeyword& entry, const QString& typed) {
    return HelpKeywordMatches(entry.keyword, typed) ||
           (!entry.reading.isEmpty() && HelpKeywordMatches(entry.reading, typed));
}

// An empty result makes QtHelp::Topic fall back to the contents page.
QString HelpTopicPage(int contextNumber) {
    switch (contextNumber) {
        case 11:
            return QStringLiteral("input.html");
        case 13:
            return QStringLiteral("settings.html");
        case 14:
            return QStringLiteral("correct.html");
        case 15:
            return QStringLiteral("lists.html");
        default:
            return {};
    }
}

QStringList DefaultHelpFolders() {
    // Qt knows this path only while an application object exists, so the default folders must not
    // be asked for earlier.
    const QString exe = QCoreApplication::applicationDirPath();
    // cleanPath resolves the "..": a program in /usr/bin gives /usr/bin/help and
    // /usr/share/yorimaru/help.
    return {QDir::cleanPath(exe + QStringLiteral("/help")),
            QDir::cleanPath(exe + QStringLiteral("/../share/yorimaru/help"))};
}

// The help window: a toolbar (contents, back, forward), the keyword index on the left and the
// page on the right.
class HelpWindow final : public QWidget {
public:
    explicit HelpWindow(const QStringList& folders) : looked_(folders) {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(kAppName + QStringLiteral(" ヘルプ"));
        // An open help window alone must not keep the program running after its last other window
        // has closed.
        setAttribute(Qt::WA_QuitOnClose, false);
        for (const QString& f : folders) {
            if (QFileInfo(QDir(f).filePath(kContentsPage)).isFile()) {
                // Kept as an absolute path, so that a later change of the working directory does
                // not move it.
                folder_ = QDir(f).absolutePath();
                break;
            }
        }

        auto* tools = new QToolBar(this);
        QAction* actContents = tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                                QStringLiteral("目次(&C)"));
        actContents->setObjectName(QStringLiteral("actContents"));
        QAction* actBack = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                            QStringLiteral("戻る(&B)"));
        actBack->setObjectName(QStringLiteral("actBack"));
        QAction* actForward = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                               QStringLiteral("進む(&F)"));
        actForward->setObjectName(QStringLiteral("actForward"));
        tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

        auto* index = new QWidget(this);
        auto* lblKeyword = new QLabel(QStringLiteral("キーワード(&K):"), index);
        txtKeyword = new QLineEdit(index);
        txtKeyword->setObjectName(QStringLiteral("txtKeyword"));
        txtKeyword->setPlaceholderText(QStringLiteral("探す言葉を入力"));
        txtKeyword->setClearButtonEnabled(true);
        lblKeyword->setBuddy(txtKeyword);
        lstKeyword = new QListWidget(index);
        lstKeyword->setObjectName(QStringLiteral("lstKeyword"));
        auto* cmdShow = new QPushButton(QStringLiteral("表示(&D)"), index);
        cmdShow->setObjectName(QStringLiteral("cmdShow"));
        auto* indexLayout = new QVBoxLayout(index);
        indexLayout->setContentsMargins(0, 0, 0, 0);
        indexLayout->addWidget(lblKeyword);
        indexLayout->addWidget(txtKeyword);
        indexLayout->addWidget(lstKeyword);
        indexLayout->addWidget(cmdShow);

        txtPage = new QTextBrowser(this);
        txtPage->setObjectName(QStringLiteral("txtPage"));
        // Links to web addresses go to the desktop's browser; links between help pages still open
        // in this view.
        txtPage->setOpenExternalLinks(true);

        auto* split = new QSplitter(this);
        split->addWidget(index);
        split->addWidget(txtPage);
        // Extra width goes to the page; the index keeps its own.
        split->setStretchFactor(1, 1);
        split->setSizes({250, 590});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(tools);
        layout->addWidget(split);
        resize(840, 620);

        // Without a folder or an index file the list stays empty and the window still opens.
        if (!folder_.isEmpty()) {
            QFile file(QDir(folder_).filePath(kKeywordFile));
            if (file.open(QIODevice::ReadOnly)) {
                for (const HelpKeyword& k : ParseHelpKeywords(QString::fromUtf8(file.readAll()))) {
                    // Making the item with the list as its parent appends it, so the list owns it
                    // and keeps the order of the file.
                    auto* item = new QListWidgetItem(k.keyword, lstKeyword);
                    item->setData(Qt::UserRole, k.target);
                    item->setData(kReadingRole, k.reading);
                }
            }
        }

        connect(actContents, &QAction::triggered, this, [this] { ShowContents(); });
        connect(actBack, &QAction::triggered, txtPage, &QTextBrowser::backward);
        connect(actForward, &QAction::triggered, txtPage, &QTextBrowser::forward);
        connect(txtPage, &QTextBrowser::backwardAvailable, actBack, &QAction::setEnabled);
        connect(txtPage, &QTextBrowser::forwardAvailable, actForward, &QAction::setEnabled);
        // The two signals above report changes only, so the state before the first page is set by
        // hand.
        actBack->setEnabled(false);
        actForward->setEnabled(false);
        connect(txtKeyword, &QLineEdit::textChanged, this, [this](const QString& t) { Filter(t); });
        // Filter makes the first match the current item, so typing a word and pressing Return
        // opens that match at once.
        connect(txtKeyword, &QLineEdit::returnPressed, this,
                [this] { OpenKeyword(lstKeyword->currentItem()); });
        connect(lstKeyword, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* i) { OpenKeyword(i); });
        connect(cmdShow, &QPushButton::clicked, this,
                [this] { OpenKeyword(lstKeyword->currentItem()); });
        txtKeyword->installEventFilter(this);
        // Selects the first entry, so that Return and the button have something to open before
        // anything is typed.
        Filter(QString());
    }

    void ShowContents() { ShowTarget(kContentsPage); }

    // Shows a page of the help folder, "page.html" or "page.html#anchor".
    void ShowTarget(const QString& target) {
        if (folder_.isEmpty()) {
            ShowMissingFolder();
            return;
        }
        // "input.html#font" has its mark at 10: the page is "input.html" and the fragment "font".
        // The anchor is cut off first because the check below needs a plain file name.
        const qsizetype hash = target.indexOf(u'#');
        const QString page = hash < 0 ? target : target.left(hash);
        const QString path = QDir(folder_).filePath(page);
        if (!QFileInfo(path).isFile()) {
            // The path is escaped because it may hold characters that mean something in HTML. Both
            // values go into one arg call, so a "%2" inside the path is not taken for a
            // placeholder.
            txtPage->setHtml(
                QStringLiteral(
                    "<h2>ページが見つかりません</h2><p>ヘルプのページ %1 がありません。</p>"
                    "<p><a href=\"%2\">目次へ</a></p>")
                    .arg(QDir::toNativeSeparators(path).toHtmlEscaped(),
                         QUrl::fromLocalFile(QDir(folder_).filePath(kContentsPage)).toString()));
            return;
        }
        // The fragment is set apart from the path, since fromLocalFile would treat a "#" as part
        // of the file name.
        QUrl url = QUrl::fromLocalFile(path);
        if (hash >= 0) url.setFragment(target.mid(hash + 1));
        txtPage->setSource(url);
    }

    // The keyword index, empty and ready for typing.
    void StartKeywordSearch() {
        // A page already loaded stays beside the index; the contents page is loaded only when
        // there is none.
        if (folder_.isEmpty())
            ShowMissingFolder();
        else if (txtPage->source().isEmpty())
            ShowContents();
        txtKeyword->clear();
        // Clearing a box that is already empty sends no textChanged, so the filter is run here to
        // put the selection back on the first entry.
        Filter(QString());
        txtKeyword->setFocus();
    }

    // Shows the window in front. While a modal dialog is open the window becomes its transient
    // child, which the modal dialog does not block.
    void Bring() {
        QWidget* modal = QApplication::activeModalWidget();
        // Null when no modal dialog is open, which also releases the window from a dialog it was
        // attached to earlier.
        QWindow* owner = modal && modal != this ? modal->window()->windowHandle() : nullptr;
        // A widget that was never shown has no window handle, and the lines below use it.
        if (!windowHandle()) create();
        if (windowHandle()->transientParent() != owner) {
            // A visible window is hidden first, so that the show below presents it anew with its
            // new parent.
            if (isVisible()) hide();
            windowHandle()->setTransientParent(owner);
        }
        // A plain show would leave a minimized window minimized.
        if (isMinimized())
            showNormal();
        else
            show();
        raise();
        activateWindow();
    }

protected:
    // Up and down in the keyword box move through the list.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == txtKeyword && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                key == Qt::Key_PageDown) {
                // The list handles the key while the focus stays in the text box, so typing can go
                // on. Returning true keeps the box from handling the same key.
                QApplication::sendEvent(lstKeyword, e);
                return true;
            }
        }
        return QWidget::eventFilter(o, e);
    }

private:
    // Rows are hidden rather than removed, so their order and data survive each change of the
    // text.
    void Filter(const QString& typed) {
        QListWidgetItem* first = nullptr;
        for (int i = 0; i < lstKeyword->count(); ++i) {
            QListWidgetItem* item = lstKeyword->item(i);
            // The target is left empty because matching looks at the keyword and the reading only.
            const HelpKeyword entry{item->text(), QString(), item->data(kReadingRole).toString()};
            const bool shown = HelpKeywordMatches(entry, typed);
            item->setHidden(!shown);
            if (shown && !first) first = item;
        }
        // With no match this is null and clears the current item, so Return and the button then do
        // nothing.
        lstKeyword->setCurrentItem(first);
    }

    void OpenKeyword(QListWidgetItem* item) {
        // The item is null when the list has no current entry.
        if (item && !item->isHidden()) ShowTarget(item->data(Qt::UserRole).toString());
    }

    void ShowMissingFolder() {
        QString places;
        for (const QString& f : looked_)
            places +=
                QStringLiteral("<li>%1</li>").arg(QDir::toNativeSeparators(f).toHtmlEscaped());
        txtPage->setHtml(
            QStringLiteral(
                "<h2>ヘルプが見つかりません</h2>"
                "<p>ヘルプのページを収めたフォルダが見つかりませんでした。次の場所を探しました。</"
                "p>"
                "<ul>%1</ul>"
                "<p>プログラムをインストールし直すと、ヘルプのフォルダも元に戻ります。</p>")
                .arg(places));
    }

    // Kept for the message that lists the places searched.
    QStringList looked_;
    QString folder_;  // the folder in use, empty when none was found
    // The three widgets belong to Qt's parent tree, which deletes them with the window.
    QLineEdit* txtKeyword;
    QListWidget* lstKeyword;
    QTextBrowser* txtPage;
};

QtHelp::QtHelp(QStringList folders) : folders_(std::move(folders)) {}

// Defined here, where HelpWindow is a complete type, as the unique_ptr needs to delete it.
QtHelp::~QtHelp() = default;

// The folders are searched once, when the window is made; later calls reuse that result.
HelpWindow& QtHelp::Open() {
    if (!window_) window_ = std::make_unique<HelpWindow>(folders_);
    return *window_;
}

void QtHelp::Contents() {
    HelpWindow& w = Open();
    w.ShowContents();
    w.Bring();
}

void QtHelp::KeywordSearch() {
    HelpWindow& w = Open();
    // Brought up first, so that the keyword box takes the focus in a window already in front.
    w.Bring();
    w.StartKeywordSearch();
}

void QtHelp::Topic(int contextNumber) {
    HelpWindow& w = Open();
    const QString page = HelpTopicPage(contextNumber);
    if (page.isEmpty())
        w.ShowContents();
    else
        w.ShowTarget(page);
    w.Bring();
}

void QtHelp::Quit() {
    // Closing only hides the window: the object stays, Window() still returns it, and the next
    // help call shows it again.
    if (window_) window_->close();
}

QWidget* QtHelp::Window() const { return window_.get(); }

}  // namespace yorimaru
