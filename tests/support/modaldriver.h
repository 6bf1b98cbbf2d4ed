#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace yorimaru::test {

// Drives a modal dialog that a Show function is about to open with exec(): once a visible
// top-level widget of type T is there, `act` runs on it (fills it in, clicks a button).
// A dialog that never turns up is a failure, not a hang: after some 400 turns of the event loop
// every modal dialog is rejected.
template <class T>
void WhenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(t);
                return;
            }
        }
        if (++*tries < 400) return;
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "the expected dialog was not shown";
        while (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
            if (QApplication::activeModalWidget() == m) break;
        }
    });
    timer->start();
}

}  // namespace yorimaru::test
