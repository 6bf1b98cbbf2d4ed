/*
 * Checks the help at three levels: the parser and matcher of the keyword index, the pages that
 * come with the program, and the window that shows them. The first tests call free functions on
 * fixed strings. The page tests read the real help folder, so a page, anchor or index entry
 * changed without its counterparts fails here. The window tests drive QtHelp through its commands
 * and look inside through child widgets found by object name. Those lookups need a window, so a
 * command has to run before them.
 */
#include "ui/services/qthelp.h"
#include "support/modaldriver.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <set>

using namespace yorimaru;

namespace {

// QStringLiteral builds its data at compile time, so the macro has to expand to a string literal
// and the build fixes which folder the tests read.
const QString kPages = QStringLiteral(YORIMARU_HELP_PAGES);

// A file that cannot be opened reads as an empty string, just like an empty file. Tests that loop
// over the result therefore need their own check that something was read.
QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The lookup goes by object name: if the widget is renamed, this returns null and the callers
// dereference it. The same holds for the two lookups below.
QTextBrowser* Page(const QtHelp& help) {
    return help.Window()->findChild<QTextBrowser*>(QStringLiteral("txtPage"));
}
QLineEdit* KeywordBox(const QtHelp& help) {
    return help.Window()->findChild<QLineEdit*>(QStringLiteral("txtKeyword"));
}
QListWidget* KeywordList(const QtHelp& help) {
    return help.Window()->findChild<QListWidget*>(QStringLiteral("lstKeyword"));
}
// Collects the rows that are not hidden, in list order, so comparing the result with a QStringList
// checks both what the filter finds and how the index is sorted.
QStringList ShownKeywords(const QtHelp& help) {
    QStringList shown;
    QListWidget* list = KeywordList(help);
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isHidden()) shown << list->item(i)->text();
    }
    return shown;
}

}  // namespace

TEST(HelpKeywords, TheIndexFileIsReadLineByLine) {
    // Nine lines go in and four entries come out. A line needs text on both sides of its first
    // tab, which drops the blank line, the one without a tab and the two with an empty field.
    // Spaces around a field are cut, \r\n and \n may be mixed, and a third field is kept as the
    // reading.
    const QString text = QStringLiteral(
        "\uFEFF# comment line\r\n"
        "印刷\tmain.html#print\r\n"
        "\r\n"
        "  位置の補正 \t correct.html \r\n"
        "no page here\n"
        "tab but no page\t\n"
        "\tno keyword\n"
        "項目の入力\tinput.html\r\n"
        "印字開始位置\tsettings.html#row\t いんじかいしいち \r\n");
    const std::vector<HelpKeyword> expected = {
        {QStringLiteral("印刷"), QStringLiteral("main.html#print"), QString()},
        {QStringLiteral("位置の補正"), QStringLiteral("correct.html"), QString()},
        {QStringLiteral("項目の入力"), QStringLiteral("input.html"), QString()},
        {QStringLiteral("印字開始位置"), QStringLiteral("settings.html#row"),
         QStringLiteral("いんじかいしいち")},
    };
    EXPECT_EQ(ParseHelpKeywords(text), expected);
    // A null string, which is also what ReadText gives for an unreadable file, parses to no
    // entries.
    EXPECT_TRUE(ParseHelpKeywords(QString()).empty());
}

TEST(HelpKeywords, TypingFindsKeywordsWhateverTheWidthCaseOrKana) {
    struct Case {
        const char16_t* keyword;
        const char16_t* typed;
        bool match;
    };
    // Width, case, kana and spaces must be evened out on both sides before one text is sought
    // inside the other. The half-width ﾃﾞ is two characters and has to become the single デ to
    // match. Voicing still counts, so フォンド does not find フォント, and an empty input matches.
    const Case cases[] = {
        {u"フォント", u"フォント", true},
        {u"フォント", u"ﾌｫﾝﾄ", true},
        {u"フォント", u"ふぉんと", true},
        {u"フォント", u"ォン", true},
        {u"フォント", u"", true},
        {u"Copy ボタン", u"copy", true},
        {u"Copy ボタン", u"ＣＯＰＹ", true},
        {u"メイン ウインドウ", u"メインウインドウ", true},
        {u"ﾃﾞｨﾌｫﾙﾄ値 (項目の設定)", u"ディフォルト", true},
        {u"印刷", u"印字", false},
        {u"フォント", u"フォンド", false},
    };
    for (const Case& c : cases) {
        // Without a length, fromUtf16 reads up to the terminating zero that the u"" literals
        // carry.
        EXPECT_EQ(HelpKeywordMatches(QString::fromUtf16(c.keyword), QString::fromUtf16(c.typed)),
                  c.match)
            << QString::fromUtf16(c.keyword).toStdString() << " / "
            << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST(HelpKeywords, ContextNumbersAndTheirPages) {
    EXPECT_EQ(HelpTopicPage(11), QStringLiteral("input.html"));
    EXPECT_EQ(HelpTopicPage(13), QStringLiteral("settings.html"));
    EXPECT_EQ(HelpTopicPage(14), QStringLiteral("correct.html"));
    EXPECT_EQ(HelpTopicPage(15), QStringLiteral("lists.html"));
    // Numbers next to the valid ones, 12 in the gap included, give an empty string. The window
    // turns that into the contents page, as the Topic(12) case further down checks.
    for (int n : {0, 12, 16, -1}) EXPECT_EQ(HelpTopicPage(n), QString()) << n;
}

// The pages that come with the program: every keyword, topic and link leads to a page that is
// there, and to an anchor that the page has.
TEST(HelpPages, EveryKeywordTopicAndLinkLeadsSomewhere) {
    const QDir dir(kPages);
    // This has to stop the test: with a wrong folder, entryList below would be empty and the link
    // loop would pass without checking anything.
    ASSERT_TRUE(QFileInfo(dir.filePath(QStringLiteral("index.html"))).isFile())
        << kPages.toStdString();
    const auto anchorsOf = [&](const QString& page) {
        std::set<QString> anchors;
        // The re delimiter is needed because the pattern itself contains )" and would end a plain
        // raw string early. Only anchors with name as the first attribute are found, so the pages
        // have to write them that way.
        static const QRegularExpression name(QStringLiteral(R"re(<a name="([^"]+)")re"));
        for (const auto& m : name.globalMatch(ReadText(dir.filePath(page))))
            anchors.insert(m.captured(1));
        return anchors;
    };
    // Splits at the first #: main.html#print needs the file main.html and an anchor print in it,
    // while correct.html needs just the file. A link of the form #print has an empty page part and
    // fails, so links within a page must name the page too.
    const auto leadsSomewhere = [&](const QString& target) {
        const QString page = target.section(u'#', 0, 0);
        const QString anchor = target.section(u'#', 1);
        if (!QFileInfo(dir.filePath(page)).isFile()) return false;
        return anchor.isEmpty() || anchorsOf(page).count(anchor) == 1;
    };
    const std::vector<HelpKeyword> keywords =
        ParseHelpKeywords(ReadText(dir.filePath(QStringLiteral("keywords.txt"))));
    // A lower bound, so that a missing or unreadable index cannot pass the loop below with nothing
    // in it.
    EXPECT_GE(keywords.size(), 30u);
    std::set<QString> seen;
    for (const HelpKeyword& k : keywords) {
        EXPECT_TRUE(leadsSomewhere(k.target))
            << k.keyword.toStdString() << " -> " << k.target.toStdString();
        // insert reports false in second when the keyword is already in the set, so a duplicate
        // fails at its second appearance.
        EXPECT_TRUE(seen.insert(k.keyword).second) << "twice: " << k.keyword.toStdString();
    }
    for (int n : {11, 13, 14, 15}) EXPECT_TRUE(leadsSomewhere(HelpTopicPage(n))) << n;
    static const QRegularExpression href(QStringLiteral(R"re(href="([^"]+)")re"));
    for (const QString& page : dir.entryList({QStringLiteral("*.html")})) {
        for (const auto& m : href.globalMatch(ReadText(dir.filePath(page)))) {
            EXPECT_TRUE(leadsSomewhere(m.captured(1)))
                << page.toStdString() << ": " << m.captured(1).toStdString();
        }
    }
}

TEST(QtHelp, ContentsAndTopicsShowTheirPages) {
    QtHelp help({kPages});
    // The window is not made by the constructor but by the first command.
    EXPECT_EQ(help.Window(), nullptr);
    help.Contents();
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Window()->windowTitle(), QStringLiteral("Yorimaru for Win ヘルプ"));
    EXPECT_EQ(Page(help)->source().fileName(), QStringLiteral("index.html"));
    EXPECT_EQ(Page(help)->documentTitle(), QStringLiteral("目次"));
    struct Case {
        int number;
        QString file, title;
    };
    // The number without a page comes last on purpose of order: lists.html is showing by then, so
    // index.html can only appear if Topic(12) really loads it.
    const Case cases[] = {
        {11, QStringLiteral("input.html"), QStringLiteral("項目の入力")},
        {13, QStringLiteral("settings.html"), QStringLiteral("項目の設定")},
        {14, QStringLiteral("correct.html"), QStringLiteral("位置の補正")},
        {15, QStringLiteral("lists.html"), QStringLiteral("住所録から印刷")},
        {12, QStringLiteral("index.html"), QStringLiteral("目次")},
    };
    for (const Case& c : cases) {
        help.Topic(c.number);
        EXPECT_EQ(Page(help)->source().fileName(), c.file) << c.number;
        EXPECT_EQ(Page(help)->documentTitle(), c.title) << c.number;
        // The title could be right while the body stays empty, so the rendered text is checked as
        // well.
        EXPECT_TRUE(Page(help)->toPlainText().contains(c.title)) << c.number;
    }
    // Quit hides the window but Window() stays valid, and the next command shows it again.
    help.Quit();
    EXPECT_FALSE(help.Window()->isVisible());
    help.Topic(14);
    EXPECT_TRUE(help.Window()->isVisible());
    help.Quit();
}

TEST(QtHelp, TheKeywordIndexFiltersAsOneTypesAndOpensThePage) {
    QtHelp help({kPages});
    help.KeywordSearch();
    const std::vector<HelpKeyword> all =
        ParseHelpKeywords(ReadText(QDir(kPages).filePath(QStringLiteral("keywords.txt"))));
    // With nothing typed the whole index is listed; the cast avoids comparing a signed with an
    // unsigned size.
    EXPECT_EQ(ShownKeywords(help).size(), qsizetype(all.size()));
    EXPECT_EQ(KeywordBox(help)->text(), QString());

    // Japanese text arrives from the input method as a whole.
    KeywordBox(help)->setText(QStringLiteral("いんさつ"));  // by reading, as the index is sorted
    EXPECT_EQ(ShownKeywords(help),
              (QStringList{QStringLiteral("印刷"), QStringLiteral("差し込み印刷"),
                           QStringLiteral("住所録から印刷"), QStringLiteral("試し印刷"),
                           QStringLiteral("補正用の試し印刷")}));
    // Katakana typed against an entry written in kanji alone: the match has to come from its
    // reading, with the kana evened out there too.
    KeywordBox(help)->setText(QStringLiteral("インジ"));
    EXPECT_EQ(ShownKeywords(help), QStringList{QStringLiteral("印字開始位置")});
    KeywordBox(help)->setText(QStringLiteral("こうもくの"));
    EXPECT_EQ(ShownKeywords(help).size(),
              6);  // 項目の入力, 設定, 複写, the two Copy ボタン, ﾃﾞｨﾌｫﾙﾄ値 (項目の設定)
    KeywordBox(help)->setText(QStringLiteral("ずれ"));
    EXPECT_EQ(ShownKeywords(help), QStringList{QStringLiteral("ずれ")});
    KeywordBox(help)->setText(QStringLiteral("ぷりんた"));
    EXPECT_EQ(ShownKeywords(help), (QStringList{QStringLiteral("プリンタに問題があります"),
                                                QStringLiteral("プリンタの設定")}));
    // The key goes to the text box, which has to pass it on to the list. Two keywords are shown
    // and one Down reaches the second, so the first was already the current row.
    QTest::keyClick(KeywordBox(help), Qt::Key_Down);
    EXPECT_EQ(KeywordList(help)->currentItem()->text(), QStringLiteral("プリンタの設定"));
    // Return opens the chosen entry's target, here main.html#print, which the URL splits into file
    // name and fragment.
    QTest::keyClick(KeywordBox(help), Qt::Key_Return);
    EXPECT_EQ(Page(help)->source().fileName(), QStringLiteral("main.html"));
    EXPECT_EQ(Page(help)->source().fragment(), QStringLiteral("print"));

    // A second search starts again from the whole index.
    help.KeywordSearch();
    EXPECT_EQ(KeywordBox(help)->text(), QString());
    EXPECT_EQ(ShownKeywords(help).size(), qsizetype(all.size()));
    help.Quit();
}

TEST(QtHelp, AMissingHelpFolderIsSaidInTheWindow) {
    QTemporaryDir tmp;
    // A name inside a fresh temporary folder that is not created, so it is certain to be missing.
    const QString nowhere = tmp.filePath(QStringLiteral("no-help"));
    QtHelp help({nowhere});
    // Each of the three commands has to report the missing folder in the page itself, with the
    // path that was tried.
    for (int call = 0; call < 3; ++call) {
        if (call == 0) help.Contents();
        if (call == 1) help.KeywordSearch();
        if (call == 2) help.Topic(11);
        ASSERT_TRUE(help.Window()->isVisible());
        const QString text = Page(help)->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("ヘルプが見つかりません"))) << call;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(nowhere))) << call;
    }
    // topLevelWidgets lists hidden windows as well, so a message box that was merely closed but
    // still exists would also be noticed.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
    help.Quit();
}

TEST(QtHelp, AMissingPageIsSaidInTheWindow) {
    QTemporaryDir tmp;
    // Only the contents page is copied, so the folder counts as found while settings.html, the
    // page of topic 13, is absent.
    QFile::copy(QDir(kPages).filePath(QStringLiteral("index.html")),
                tmp.filePath(QStringLiteral("index.html")));
    QtHelp help(
        {tmp.filePath(QStringLiteral("nothing")), tmp.path()});  // the second place is the one
    help.Contents();
    EXPECT_EQ(Page(help)->documentTitle(), QStringLiteral("目次"));
    help.Topic(13);
    EXPECT_TRUE(Page(help)->toPlainText().contains(QStringLiteral("settings.html")))
        << Page(help)->toPlainText().toStdString();
    EXPECT_TRUE(Page(help)->toPlainText().contains(QStringLiteral("ページが見つかりません")));
    help.Quit();
}

// The help buttons of the modal dialogs: the help window opened from one still takes input.
TEST(QtHelp, TheWindowWorksWhileAModalDialogIsOpen) {
    QtHelp help({kPages});
    QDialog dialog;
    QString typed;
    // The handler is set up first because exec() blocks until the dialog closes; it runs inside
    // the dialog's event loop, and its reject() ends that loop.
    test::WhenShown<QDialog>([&](QDialog* d) {
        help.Topic(11);
        help.KeywordSearch();
        // Keys sent to the QWindow take the path of real input, where Qt drops events for a window
        // blocked by a modal dialog. Sent straight to the line edit they would arrive even if the
        // window were blocked. It also shows that KeywordSearch puts the focus in the keyword box.
        QWindow* window = help.Window()->windowHandle();
        for (char c : {'c', 'o', 'p', 'y'}) QTest::keyClick(window, c);
        typed = KeywordBox(help)->text();
        d->reject();
    });
    dialog.exec();
    EXPECT_EQ(typed, QStringLiteral("copy"));
    help.Quit();
}

// The list dialog's help says what 中止 leaves behind, for a printer and for a file (a file is
// removed, so "the sheets so far" would be untrue of it).
TEST(HelpPages, TheListHelpSaysWhatStoppingLeavesOnAPrinterAndInAFile) {
    const QString page = ReadText(QDir(kPages).filePath(QStringLiteral("lists.html")));
    const qsizetype print = page.indexOf(QStringLiteral("<a name=\"print\">"));
    ASSERT_GE(print, 0);
    // Cuts from the anchor to the next heading, so the checks below cannot be met by text in
    // another section: an anchor at 100 and a heading at 400 give 300 characters.
    const QString section = page.mid(print, page.indexOf(QStringLiteral("<h2>"), print) - print);
    EXPECT_TRUE(section.contains(QStringLiteral("「中止」")));
    EXPECT_TRUE(section.contains(QStringLiteral("プリンタに印刷しているとき")));
    EXPECT_TRUE(section.contains(QStringLiteral("ファイル (PDF) に印刷しているとき")));
    EXPECT_TRUE(section.contains(QStringLiteral("書きかけのファイルは削除され")));
    EXPECT_FALSE(section.contains(QStringLiteral("それまでの用紙で印刷をやめ")));
}
