#pragma once

#include "platform/help.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace yorimaru {

// One entry of the keyword index of the help pages.
struct HelpKeyword {
    QString keyword;
    QString target;  // a page of the help folder, with an optional "#anchor"
    QString
        reading;  // how a keyword with kanji is read, in kana ("いんさつ" for 印刷); may be empty
    bool operator==(const HelpKeyword&) const = default;
};

// Reads the keyword index, keywords.txt of the help folder (UTF-8): one "keyword<TAB>page" a line,
// optionally followed by "<TAB>reading", in the order the index shows them; lines starting with
// "#", blank lines and lines without a page are left out.
std::vector<HelpKeyword> ParseHelpKeywords(const QString& text);
// Whether a keyword matches what the user typed: a part of it, regardless of letter case,
// full- or half-width forms, and hiragana or katakana ("ﾌｫﾝﾄ", "ふぉんと" find "フォント").
bool HelpKeywordMatches(const QString& keyword, const QString& typed);
// The same for an index entry: its keyword or its reading matches ("いんさつ" finds 印刷).
bool HelpKeywordMatches(const HelpKeyword& entry, const QString& typed);
// The page of a context number: 11 item input, 13 item settings, 14 position correction,
// 15 printing from an address list; an empty text for any other number.
QString HelpTopicPage(int contextNumber);
// Where the help pages are looked for, in this order: "help" beside the executable (the build
// folder), then "share/yorimaru/help" beside the executable's folder (an installed program).
QStringList DefaultHelpFolders();

class HelpWindow;

// The program's help in a window of its own: HTML pages in a QTextBrowser, the contents page
// (index.html), a keyword index that filters as one types, and the topic pages. The window is made
// at the first call and stays until Quit closes it; a help folder that cannot be found is said in
// the window itself. Called while a modal dialog is open, the window can still be used.
class QtHelp final : public Help {
public:
    explicit QtHelp(QStringList folders = DefaultHelpFolders());
    ~QtHelp() override;
    QtHelp(const QtHelp&) = delete;
    QtHelp& operator=(const QtHelp&) = delete;

    void Contents() override;
    void KeywordSearch() override;
    void Topic(int contextNumber) override;
    void Quit() override;

    // The help window, or nullptr before the first call.
    QWidget* Window() const;

private:
    HelpWindow& Open();

    QStringList folders_;
    std::unique_ptr<HelpWindow> window_;
};

}  // namespace yorimaru
