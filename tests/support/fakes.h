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
    void Begin() override { ++begins; ++depth; }
    void End() override { --depth; }
    int begins = 0;
    int depth = 0;
};

}  // namespace yorimaru::test
