/*
 * Implements the scripted message boxes and common dialogs that let tests run without a user. Each
 * call is recorded first and then answered by the next script entry, or by a fallback once the
 * script is empty.
 */
#include "support/fakes.h"

namespace yorimaru::test {

namespace {
MsgAnswer DefaultAnswer(const MessageBox& box) {
    static const MsgAnswer ok[] = {MsgAnswer::Ok};
    static const MsgAnswer okCancel[] = {MsgAnswer::Ok, MsgAnswer::Cancel};
    static const MsgAnswer yesNo[] = {MsgAnswer::Yes, MsgAnswer::No};
    static const MsgAnswer yesNoCancel[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    // An index outside the box's buttons picks the first one: a default of 2 gives Cancel for
    // Yes/No/Cancel but Yes for Yes/No.
    auto pick = [&](const MsgAnswer* a, int n) {
        return a[box.defaultButton >= 0 && box.defaultButton < n ? box.defaultButton : 0];
    };
    switch (box.buttons) {
        case MsgButtons::Ok:
            return pick(ok, 1);
        case MsgButtons::OkCancel:
            return pick(okCancel, 2);
        case MsgButtons::YesNo:
            return pick(yesNo, 2);
        case MsgButtons::YesNoCancel:
            return pick(yesNoCancel, 3);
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

#include <QFileInfo>

namespace yorimaru::test {

bool ScriptedCommonDialog::Run(const char* kind) {
    // Recorded before the answer runs, so the entry shows what the caller set and not what the
    // answer changes.
    uses.push_back({kind, DialogTitle, Flags, DefaultExt, Filter, FileName, FontName, FontSize,
                    FontBold, FontItalic, Color});
    if (script.empty()) return false;
    Answer a = std::move(script.front());
    script.pop_front();
    return a(*this);
}

ScriptedCommonDialog::Answer ScriptedCommonDialog::ChooseFile(const QString& path) {
    return [path](CommonDialog& d) {
        d.FileName = path;
        d.FileTitle = QFileInfo(path).fileName();
        d.FileNames = {path};
        return true;
    };
}

ScriptedCommonDialog::Answer ScriptedCommonDialog::ChooseFiles(const QStringList& paths) {
    return [paths](CommonDialog& d) {
        // For an empty list, value(0) gives an empty name instead of failing.
        d.FileName = paths.value(0);
        d.FileTitle = QFileInfo(d.FileName).fileName();
        d.FileNames = paths;
        return true;
    };
}

// The returned function keeps a pointer to this object, which must outlive it. The caller owns
// each dialog, so a pointer in made is valid only while the caller keeps that dialog.
std::function<std::unique_ptr<CommonDialog>()> ScriptedDialogs::Factory() {
    return [this]() -> std::unique_ptr<CommonDialog> {
        auto d = std::make_unique<ScriptedCommonDialog>();
        made.push_back(d.get());
        if (onMake) onMake(*d);
        return d;
    };
}

}  // namespace yorimaru::test
