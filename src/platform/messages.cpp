#include "platform/messages.h"

#include "document/app.h"

namespace yorimaru {

MsgAnswer ShowMessage(Messages& messages, const QString& text, MsgButtons buttons, MsgIcon icon,
                      int defaultButton) {
    return messages.Show(MessageBox{text, buttons, icon, defaultButton, kAppName});
}

}  // namespace yorimaru
