#pragma once

class QDialog;

namespace yorimaru {

// Runs the program's own dialogs. Every window shows the dialogs it opens through this once their
// opening steps have run, so that a test can act on a dialog as the user would instead of
// waiting on it. The message boxes and the common dialogs have services of their own.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows the dialog modally and returns when it has closed, with its result (QDialog's
    // Accepted or Rejected, or the value its done() was given).
    virtual int Run(QDialog& dialog) = 0;
    // The system beep: a control that refuses a key or a click sounds it.
    virtual void Beep() = 0;
};

}  // namespace yorimaru
