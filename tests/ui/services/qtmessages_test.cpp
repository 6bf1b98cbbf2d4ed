/*
 * Checks that QtMessages turns a MessageBox request into the right QMessageBox and the user's
 * action into the right MsgAnswer. Show blocks until the box closes, so each test first registers
 * a handler with WhenShown, which inspects the open box and then closes it. What the handler saw
 * is kept in a local variable and compared after Show returns. The last test adds the busy
 * pointer, whose cursor has to give way to the arrow while a box is up.
 */
#include "ui/services/qtmessages.h"
#include "support/modaldriver.h"
#include "ui/services/qtbusypointer.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace yorimaru;

namespace {

// What the user sees of a message box, and what the user does in it.
struct Seen {
    QString title, text;
    QMessageBox::StandardButtons buttons;
    // The starting values matter where they differ from the expected ones: if the handler never
    // filled the record, AutoText would fail the check for plain text.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText;
};

// Click presses a named button, Enter tests which button is the default, and Escape tests which
// answer stands for closing the box.
enum class Act { Click, Enter, Escape };

// Shows the box, records it in seen and answers it as act says; click is used for Act::Click alone
// and must then be a button the box has.
MsgAnswer ShowAndAnswer(const MessageBox& box, Act act, QMessageBox::StandardButton click,
                        Seen& seen) {
    // The fields are copied before the action, since the action closes the box and ends Show.
    test::WhenShown<QMessageBox>([&](QMessageBox* mb) {
        seen.title = mb->windowTitle();
        seen.text = mb->text();
        seen.buttons = mb->standardButtons();
        seen.icon = mb->icon();
        seen.defaultButton = mb->standardButton(mb->defaultButton());
        seen.format = mb->textFormat();
        switch (act) {
            case Act::Click:
                mb->button(click)->click();
                break;
            case Act::Enter:
                // The key goes to the box rather than to a button, so the dialog's own key
                // handling picks the button, as it does for the user.
                QTest::keyClick(mb, Qt::Key_Return);
                break;
            case Act::Escape:
                QTest::keyClick(mb, Qt::Key_Escape);
                break;
        }
    });
    QtMessages messages;
    return messages.Show(box);
}

}  // namespace

TEST(QtMessages, ShowsTheBoxAsAskedAndAnswersWithTheButtonPressed) {
    using SB = QMessageBox;
    struct Case {
        MessageBox box;
        Act act;
        // NoButton in the rows that use a key, where no button is named.
        QMessageBox::StandardButton click;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
        MsgAnswer answer;
    };
    const QString app = QStringLiteral("Yorimaru for Win");
    const QString save = QStringLiteral("データが変更されています、保存しますか？");
    const QString print = QStringLiteral("印刷を開始します、よろしいですか？");
    const QString failed = QStringLiteral("プリンタに問題があります.");
    // The number in each box is the default button's position counted from 0: with OkCancel, 0
    // makes OK the default and 1 makes Cancel, so Enter answers Cancel in the second case. Escape
    // answers Cancel where there is one, and Ok when that is the only button.
    const Case cases[] = {
        {{save, MsgButtons::YesNoCancel, MsgIcon::Question, 0, app},
         Act::Click,
         SB::No,
         SB::Yes | SB::No | SB::Cancel,
         SB::Question,
         SB::Yes,
         MsgAnswer::No},
        {{save, MsgButtons::YesNoCancel, MsgIcon::Question, 0, app},
         Act::Enter,
         SB::NoButton,
         SB::Yes | SB::No | SB::Cancel,
         SB::Question,
         SB::Yes,
         MsgAnswer::Yes},
        {{save, MsgButtons::YesNoCancel, MsgIcon::Question, 0, app},
         Act::Escape,
         SB::NoButton,
         SB::Yes | SB::No | SB::Cancel,
         SB::Question,
         SB::Yes,
         MsgAnswer::Cancel},
        {{print, MsgButtons::OkCancel, MsgIcon::Question, 0, app},
         Act::Click,
         SB::Cancel,
         SB::Ok | SB::Cancel,
         SB::Question,
         SB::Ok,
         MsgAnswer::Cancel},
        {{print, MsgButtons::OkCancel, MsgIcon::Question, 1, app},
         Act::Enter,
         SB::NoButton,
         SB::Ok | SB::Cancel,
         SB::Question,
         SB::Cancel,
         MsgAnswer::Cancel},
        {{failed, MsgButtons::Ok, MsgIcon::Exclamation, 0, QStringLiteral("YORIMARU")},
         Act::Escape,
         SB::NoButton,
         SB::Ok,
         SB::Warning,
         SB::Ok,
         MsgAnswer::Ok},
        {{QStringLiteral("ファイルが見つかりません。"), MsgButtons::Ok, MsgIcon::Critical, 0, app},
         Act::Enter,
         SB::NoButton,
         SB::Ok,
         SB::Critical,
         SB::Ok,
         MsgAnswer::Ok},
        {{QStringLiteral("項目に\",\"の記号を入力することはできません"), MsgButtons::Ok,
          MsgIcon::None, 0, app},
         Act::Click,
         SB::Ok,
         SB::Ok,
         SB::NoIcon,
         SB::Ok,
         MsgAnswer::Ok},
        // Without Cancel, Esc answers No.
        {{QStringLiteral("よろしいですか？"), MsgButtons::YesNo, MsgIcon::Question, 1, app},
         Act::Escape,
         SB::NoButton,
         SB::Yes | SB::No,
         SB::Question,
         SB::No,
         MsgAnswer::No},
        {{QStringLiteral("よろしいですか？"), MsgButtons::YesNo, MsgIcon::Question, 0, app},
         Act::Click,
         SB::Yes,
         SB::Yes | SB::No,
         SB::Question,
         SB::Yes,
         MsgAnswer::Yes},
    };
    for (const Case& c : cases) {
        // Names the failing row by its text and default position, as several rows share the same
        // text.
        SCOPED_TRACE(c.box.text.toStdString() + " default " + std::to_string(c.box.defaultButton));
        Seen seen;
        EXPECT_EQ(ShowAndAnswer(c.box, c.act, c.click, seen), c.answer);
        EXPECT_EQ(seen.title, c.box.title);
        EXPECT_EQ(seen.text, c.box.text);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}

TEST(QtMessages, MarkupInATextIsShownAsItIs) {
    // A file named like a heading, in the box that says it cannot be opened.
    const QString text =
        QStringLiteral("C:\\住所\\<h1>大きな名前</h1>.dat\n\nファイルが見つかりません。");
    Seen seen;
    ShowAndAnswer({text, MsgButtons::Ok, MsgIcon::Critical, 0, QStringLiteral("Yorimaru for Win")},
                  Act::Enter, QMessageBox::NoButton, seen);
    EXPECT_EQ(seen.text, text);
    // With AutoText, Qt would guess from the tags that this is rich text and draw a heading;
    // text() returns the same string either way, so the format has to be checked separately.
    EXPECT_EQ(seen.format, Qt::PlainText);
}

TEST(QtMessages, ABoxWithoutATitleIsTitledWithTheProgramsName) {
    Seen seen;
    ShowAndAnswer({QStringLiteral("x"), MsgButtons::Ok, MsgIcon::None, 0, QString()}, Act::Enter,
                  QMessageBox::NoButton, seen);
    EXPECT_EQ(seen.title, QStringLiteral("Yorimaru for Win"));
}

TEST(QtMessages, TheBoxShowsTheArrowWhileTheBusyPointerIsUp) {
    QtBusyPointer busy;
    busy.Begin();
    // Starts as the wrong shape, so the check fails if the handler does not run.
    Qt::CursorShape seen = Qt::BusyCursor;
    test::WhenShown<QMessageBox>([&](QMessageBox* mb) {
        // Qt keeps override cursors on a stack and this reads the top one. It is null when the
        // stack is empty, so the arrow has to be pushed as an override of its own, not reached by
        // removing the busy one.
        seen = QGuiApplication::overrideCursor()->shape();
        mb->button(QMessageBox::Ok)->click();
    });
    QtMessages messages;
    messages.Show({QStringLiteral("x"), MsgButtons::Ok, MsgIcon::None, 0,
                   QStringLiteral("Yorimaru for Win")});
    EXPECT_EQ(seen, Qt::ArrowCursor);
    // Once the box is closed the busy cursor is on top again, and the null after End shows that
    // Show left nothing on the stack.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    busy.End();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
