#pragma once

#include "platform/messages.h"

class QWidget;

namespace yorimaru {

// Message boxes through QMessageBox, over the active window.
class QtMessages final : public Messages {
public:
    MsgAnswer Show(const MessageBox& box) override;
};

}  // namespace yorimaru
