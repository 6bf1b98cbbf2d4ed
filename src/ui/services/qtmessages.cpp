/*
 * Turns a message request into a QMessageBox, runs it and translates the pressed button back into
 * an answer. ButtonsOf supplies the pairs that serve both directions, and also decides which
 * button a default index means.
 */
#include "ui/services/qtmessages.h"

#include "document/app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <vector>

namespace yorimaru {

namespace {

// The order matters: defaultButton counts along this list, so 1 in YesNoCancel is No.
std::vector<std::pair<QMessageBox::StandardButton, MsgAnswer>> ButtonsOf(MsgButtons b) {
    switch (b) {
        case MsgButtons::Ok:
            return {{QMessageBox::Ok, MsgAnswer::Ok}};
        case MsgButtons::OkCancel:
            return {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::YesNo:
            return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
        case MsgButtons::YesNoCancel:
            return {{QMessageBox::Yes, MsgAnswer::Yes},
                    {QMessageBox::No, MsgAnswer::No},
                    {QMessageBox::Cancel, MsgAnswer::Cancel}};
    }
    // Reached only by a value outside the enumeration.
    return {{QMessageBox::Ok, MsgAnswer::Ok}};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtMessages::Show(const MessageBox& box) {
    const auto buttons = ButtonsOf(box.buttons);
    // With no active window the parent is null and the box stands on its own.
    QMessageBox mb(IconOf(box.icon), box.title.isEmpty() ? kAppName : box.title, box.text,
                   QMessageBox::NoButton, QApplication::activeWindow());
    // A file name may hold anything, markup too: it is shown as it is.
    mb.setTextFormat(Qt::PlainText);
    QMessageBox::StandardButtons set;
    for (const auto& [b, a] : buttons) set |= b;
    mb.setStandardButtons(set);
    // An index outside the list falls back to the first button: 2 with OkCancel gives OK.
    const size_t def = box.defaultButton >= 0 && size_t(box.defaultButton) < buttons.size()
                           ? size_t(box.defaultButton)
                           : 0;
    mb.setDefaultButton(buttons[def].first);
    // While the busy pointer is up, the box still shows the normal arrow.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    mb.exec();
    // Override cursors form a stack, so this must run exactly when the arrow was pushed; otherwise
    // the caller's busy pointer would be removed.
    if (busy) QGuiApplication::restoreOverrideCursor();
    // Without a clicked button this is NoButton, which no pair holds, so the loop falls through.
    const QMessageBox::StandardButton pressed = mb.standardButton(mb.clickedButton());
    for (const auto& [b, a] : buttons) {
        if (b == pressed) return a;
    }
    // Closed without a button: Cancel where there is one, else No, else OK.
    for (MsgAnswer a : {MsgAnswer::Cancel, MsgAnswer::No}) {
        for (const auto& [b, answer] : buttons) {
            if (answer == a) return a;
        }
    }
    // Only a box with the OK button alone gets here.
    return MsgAnswer::Ok;
}

}  // namespace yorimaru
