#pragma once

#include "platform/busypointer.h"

namespace yorimaru {

// The busy pointer through the application's override cursor.
class QtBusyPointer final : public BusyPointer {
public:
    void Begin() override;
    void End() override;
};

}  // namespace yorimaru
