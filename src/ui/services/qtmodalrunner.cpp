/*
 * Passes dialogs and the beep to Qt; Run blocks until the dialog ends.
 */
#include "ui/services/qtmodalrunner.h"

#include <QApplication>
#include <QDialog>

namespace yorimaru {

int QtModalRunner::Run(QDialog& dialog) { return dialog.exec(); }

void QtModalRunner::Beep() { QApplication::beep(); }

}  // namespace yorimaru
