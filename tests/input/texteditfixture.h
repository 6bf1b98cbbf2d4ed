#pragma once

#include "document/app.h"
#include "platform/services.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/input/itemcopydialog.h"
#include "ui/input/texteditdialog.h"
#include "ui/widgets/tabstrip.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace yorimaru::test {

// The item input dialog over a fresh App with the scripted services, filled and shown (not
// modally), its controls found by their names.
struct TextEditFixture : ::testing::Test, FakeServices {
    App app;
    int refreshed = 0;  // how often the dialog asked for the preview to be redrawn
    std::unique_ptr<TextEditDialog> dialog;

    TextEditFixture() {
        UseStyle(0);
        SetUntitledCaption(app);
    }
    void UseStyle(int index) {
        app.LabelStyle = SheetStyles()[index].name;
        SetLabelCountFromStyle(app, app.LabelStyle);
    }
    TextEditDialog& Open() {
        dialog = std::make_unique<TextEditDialog>(app, services, [this] { ++refreshed; });
        dialog->Fill();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    QLineEdit* Box(int item) const {
        auto* b = dialog->findChild<QLineEdit*>(QStringLiteral("txtItemEdit_%1").arg(item));
        EXPECT_TRUE(b) << item;
        return b;
    }
    QPushButton* Button(const char* name) const {
        auto* b = dialog->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_TRUE(b) << name;
        return b;
    }
    QPushButton* CopyButton(int item) const {
        return dialog->findChild<QPushButton*>(QStringLiteral("cmdCommonItem_%1").arg(item));
    }
    TabStrip* Tabs() const { return dialog->findChild<TabStrip*>(QStringLiteral("tabTextEdit")); }

    // Types into a box as the user would, replacing what it held: ASCII on the keys, anything
    // else through the input method, as Japanese text arrives.
    void Type(int item, const QString& text) {
        QLineEdit* box = Box(item);
        box->clear();
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(box, char(c.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(box, &commit);
            }
        }
    }
    void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    QString& Committed(int label, int item) { return app.LabelTexts[label].ItemText[item]; }
    QString& Working(int label, int item) { return app.EditLabelTexts[label].ItemText[item]; }
    int ModifiedMarks() const { return int(app.Caption().count(kModifiedMark)); }
};

}  // namespace yorimaru::test
