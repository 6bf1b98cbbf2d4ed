#pragma once

#include "platform/busypointer.h"
#include "platform/messages.h"

class QWidget;

namespace yorimaru {

// Message boxes through QMessageBox, over the active window.
class QtMessages final : public Messages {
public:
    MsgAnswer Show(const MessageBox& box) override;
};

// The busy pointer through the application's override cursor.
class QtBusyPointer final : public BusyPointer {
public:
    void Begin() override;
    void End() override;
};

}  // namespace yorimaru
