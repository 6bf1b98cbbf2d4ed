/*
 * Puts a text and a title into a MessageBox and shows it through the Messages service; only
 * ShowMessage hands the pressed button back to its caller.
 */
#include "platform/messages.h"

#include "document/app.h"

namespace yorimaru {

MsgAnswer ShowMessage(Messages& messages, const QString& text, MsgButtons buttons, MsgIcon icon,
                      int defaultButton) {
    return messages.Show(MessageBox{text, buttons, icon, defaultButton, kAppName});
}

void ShowPrinterProblem(Messages& messages) {
    messages.Show(MessageBox{QStringLiteral("プリンタに問題があります."), MsgButtons::Ok,
                             MsgIcon::Exclamation, 0, QStringLiteral("YORIMARU")});
}

}  // namespace yorimaru
