#pragma once

#include "platform/busypointer.h"
#include "platform/help.h"
#include "platform/messages.h"

#include <deque>
#include <vector>

namespace yorimaru::test {

// Message boxes that answer from a script and keep every box they were asked to show.
// With the script used up, a box is answered with its default button.
class ScriptedMessages final : public Messages {
public:
    MsgAnswer Show(const MessageBox& box) override;
    std::deque<MsgAnswer> script;
    std::vector<MessageBox> shown;
};

// Help that records its calls as text: "contents", "search", "topic 11", "quit".
class RecordingHelp final : public Help {
public:
    void Contents() override { calls.emplace_back("contents"); }
    void KeywordSearch() override { calls.emplace_back("search"); }
    void Topic(int n) override { calls.push_back("topic " + std::to_string(n)); }
    void Quit() override { calls.emplace_back("quit"); }
    std::vector<std::string> calls;
};

// A busy pointer that counts; depth() is 0 when every Begin had its End.
class CountingBusyPointer final : public BusyPointer {
public:
    void Begin() override {
        ++begins;
        ++depth;
    }
    void End() override { --depth; }
    int begins = 0;
    int depth = 0;
};

}  // namespace yorimaru::test

#include "platform/commondialog.h"

#include <functional>

namespace yorimaru::test {

// One use of a scripted dialog: which Show was called and the properties as the caller left them.
struct DialogUse {
    std::string kind;  // "open", "save", "printer", "font", "color"
    QString title;
    int flags = 0;
    QString defaultExt, filter, fileName;
    QString fontName;
    float fontSize = 0;
    bool fontBold = false, fontItalic = false;
    int32_t color = 0;
};

// A common dialog that answers from a script. Each entry is run by the next Show: it may change
// the properties (the user's choice) and returns false for Cancel. With the script used up every
// Show answers Cancel. Every use is recorded.
class ScriptedCommonDialog final : public CommonDialog {
public:
    using Answer = std::function<bool(CommonDialog&)>;
    bool ShowOpen() override { return Run("open"); }
    bool ShowSave() override { return Run("save"); }
    bool ShowPrinter() override { return Run("printer"); }
    bool ShowFont() override { return Run("font"); }
    bool ShowColor() override { return Run("color"); }

    std::deque<Answer> script;
    std::vector<DialogUse> uses;

    // An answer that picks a file, as the open and save dialogs return it.
    static Answer ChooseFile(const QString& path);
    // Several files picked at once in an open dialog that allows it.
    static Answer ChooseFiles(const QStringList& paths);
    static Answer Cancel() {
        return [](CommonDialog&) { return false; };
    }

private:
    bool Run(const char* kind);
};

// Makes scripted dialogs for Services::makeCommonDialog and keeps them in the order made, so that
// a test can script the dialog of each window.
struct ScriptedDialogs {
    std::vector<ScriptedCommonDialog*> made;
    std::function<void(ScriptedCommonDialog&)> onMake;  // scripts a dialog as it is made
    std::function<std::unique_ptr<CommonDialog>()> Factory();
};

}  // namespace yorimaru::test
