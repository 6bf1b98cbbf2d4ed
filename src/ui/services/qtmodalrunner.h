#pragma once

#include "platform/modalrunner.h"

namespace yorimaru {

// Dialogs through QDialog::exec(); the beep through QApplication::beep().
class QtModalRunner final : public ModalRunner {
public:
    int Run(QDialog& dialog) override;
    void Beep() override;
};

}  // namespace yorimaru
