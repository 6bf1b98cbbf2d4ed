#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace yorimaru {

class Messages;
class CommonDialog;
class SettingsStore;
class Help;
class BusyPointer;
class ModalRunner;
class Printer;

// Everything the windows need of the platform, handed to them with the App.
// The real services are made in main(); tests hand in scripted ones.
struct Services {
    Messages* messages = nullptr;
    SettingsStore* settings = nullptr;
    Help* help = nullptr;
    BusyPointer* busy = nullptr;
    Printer* printer = nullptr;     // none: printing reports a printer problem
    ModalRunner* modals = nullptr;  // every dialog of the program's own is shown through it
    // Makes the dialog object of one owner window; each window makes its own once.
    std::function<std::unique_ptr<CommonDialog>()> makeCommonDialog;
    // The Windows directory, where the older release kept its settings file; unset, there is none.
    std::function<QString()> windowsDirectory;
    // The file of the user's own sheet styles; unset, they are kept for the session only.
    std::function<QString()> userStylesPath;
};

}  // namespace yorimaru
