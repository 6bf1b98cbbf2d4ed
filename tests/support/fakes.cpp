#include "support/fakes.h"

namespace yorimaru::test {

namespace {
MsgAnswer DefaultAnswer(const MessageBox& box) {
    static const MsgAnswer ok[] = {MsgAnswer::Ok};
    static const MsgAnswer okCancel[] = {MsgAnswer::Ok, MsgAnswer::Cancel};
    static const MsgAnswer yesNo[] = {MsgAnswer::Yes, MsgAnswer::No};
    static const MsgAnswer yesNoCancel[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    auto pick = [&](const MsgAnswer* a, int n) { return a[box.defaultButton >= 0 && box.defaultButton < n ? box.defaultButton : 0]; };
    switch (box.buttons) {
        case MsgButtons::Ok: return pick(ok, 1);
        case MsgButtons::OkCancel: return pick(okCancel, 2);
        case MsgButtons::YesNo: return pick(yesNo, 2);
        case MsgButtons::YesNoCancel: return pick(yesNoCancel, 3);
    }
    return MsgAnswer::Ok;
}
}  // namespace

MsgAnswer ScriptedMessages::Show(const MessageBox& box) {
    shown.push_back(box);
    if (script.empty()) return DefaultAnswer(box);
    const MsgAnswer a = script.front();
    script.pop_front();
    return a;
}

}  // namespace yorimaru::test
