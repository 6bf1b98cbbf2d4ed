#pragma once

#include "platform/busypointer.h"
#include "platform/messages.h"
#include "platform/modalrunner.h"
#include "platform/services.h"
#include "settings/settingsstore.h"

namespace yorimaru::bench {

// Message boxes that nobody sees: every box is answered with its first button.
class QuietMessages final : public Messages {
public:
    MsgAnswer Show(const MessageBox& box) override {
        switch (box.buttons) {
            case MsgButtons::OkCancel:
            case MsgButtons::Ok:
                return MsgAnswer::Ok;
            default:
                return MsgAnswer::Yes;
        }
    }
};

// Dialogs that nobody sees: each is closed at once as if cancelled; beeps are silent.
class QuietModals final : public ModalRunner {
public:
    int Run(QDialog&) override { return 0; }
    void Beep() override {}
};

// The services of a main window that is measured, not used: an empty settings store in memory
// (a first start), no help, no printer, no common dialogs, no older release's settings file.
struct QuietServices {
    MemorySettingsStore store;
    QuietMessages messages;
    NoBusyPointer busy;
    QuietModals modals;
    Services services;

    QuietServices() {
        services.messages = &messages;
        services.settings = &store;
        services.busy = &busy;
        services.modals = &modals;
    }
};

}  // namespace yorimaru::bench
