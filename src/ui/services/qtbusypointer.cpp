/*
 * Shows the busy cursor through Qt's stack of override cursors, so each Begin needs its own End.
 */
#include "ui/services/qtbusypointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace yorimaru {

void QtBusyPointer::Begin() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
void QtBusyPointer::End() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace yorimaru
