#pragma once

#include <QDialog>

#include <functional>

namespace yorimaru {

// Shows a dialog whose opening steps have run, modally, and returns its result. The program
// uses ExecModal; tests hand in a function that drives the dialog and returns without blocking.
using ShowModalFn = std::function<int(QDialog&)>;

inline int ExecModal(QDialog& dialog) { return dialog.exec(); }

}  // namespace yorimaru
