#pragma once

#include "platform/services.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/scriptedmodals.h"

namespace yorimaru::test {

// The scripted services of a test, wired into one Services value: an empty settings store,
// message boxes, common dialogs and the program's own dialogs that answer from scripts, help that
// records, a busy pointer that counts. A fixture derives from it and adds what else it needs (a
// printer, a Windows folder).
struct FakeServices {
    MemorySettingsStore store;
    ScriptedMessages messages;
    RecordingHelp help;
    CountingBusyPointer busy;
    ScriptedDialogs dialogs;
    ScriptedModals modals;
    Services services;

    FakeServices() {
        services.messages = &messages;
        services.settings = &store;
        services.help = &help;
        services.busy = &busy;
        services.makeCommonDialog = dialogs.Factory();
        services.modals = &modals;
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};

}  // namespace yorimaru::test
