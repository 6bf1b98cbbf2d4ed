#pragma once

#include <QString>

namespace yorimaru {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Question, Exclamation, Critical, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// One message box as the user sees it.
struct MessageBox {
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 0;  // 0-based position among the buttons, left to right
    QString title;          // "Yorimaru for Win" unless told otherwise
    bool operator==(const MessageBox&) const = default;
};

// Message boxes: shows one, modally, and returns the button the user pressed.
// Closing a box with its close box or Esc answers Cancel where there is one, else OK or No.
class Messages {
public:
    virtual ~Messages() = default;
    virtual MsgAnswer Show(const MessageBox& box) = 0;
};

// A box titled "Yorimaru for Win".
MsgAnswer ShowMessage(Messages& messages, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None, int defaultButton = 0);

// "プリンタに問題があります." with OK and the exclamation icon, titled "YORIMARU": any print
// run that failed or found no printer.
void ShowPrinterProblem(Messages& messages);

}  // namespace yorimaru
