#pragma once
// The main window on a first-run store with scripted services, and the modal dialogs of the item
// settings and the position correction driven by the test instead of shown.

#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/testservices.h"
#include "ui/correct/poscorrectdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/settings/itemsettingdialog.h"
#include "ui/settings/settingcopydialog.h"
#include "ui/widgets/simplecontrols.h"
#include "ui/widgets/spinbutton.h"
#include "ui/widgets/tabstrip.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <functional>
#include <memory>

namespace yorimaru::test {

struct SettingsFixture : ::testing::Test, FakeServices {
    App app;
    std::unique_ptr<MainWindow> main;
    // One entry per modal dialog shown, in the order they are shown; each drives its dialog.
    std::deque<std::function<void(QDialog&)>> drivers;
    int shownModal = 0;

    // Loads the main window on the store as it is (empty: a first run).
    void Start() {
        main = std::make_unique<MainWindow>(app, services);
        ASSERT_TRUE(main->Load());
        modals.On<QDialog>([this](QDialog& d) {
            ++shownModal;
            if (drivers.empty()) {
                ADD_FAILURE() << "no driver for " << d.objectName().toStdString();
                return;
            }
            auto drive = std::move(drivers.front());
            drivers.pop_front();
            drive(d);
        });
    }

    // Runs the menu command "項目の設定(&S)..." with `drive` acting as the user.
    void ItemSetting(std::function<void(ItemSettingDialog&)> drive) {
        drivers.push_front([drive](QDialog& d) {
            auto* s = dynamic_cast<ItemSettingDialog*>(&d);
            ASSERT_TRUE(s);
            drive(*s);
        });
        main->OtherItem();
    }
    // Runs "位置の補正(&C)..." likewise.
    void PosCorrect(std::function<void(PosCorrectDialog&)> drive) {
        drivers.push_front(Correcting(std::move(drive)));
        main->OtherCorrect();
    }
    static std::function<void(QDialog&)> Correcting(std::function<void(PosCorrectDialog&)> drive) {
        return [drive](QDialog& d) {
            auto* p = dynamic_cast<PosCorrectDialog*>(&d);
            ASSERT_TRUE(p);
            drive(*p);
        };
    }
    static std::function<void(QDialog&)> Copying(std::function<void(SettingCopyDialog&)> drive) {
        return [drive](QDialog& d) {
            auto* p = dynamic_cast<SettingCopyDialog*>(&d);
            ASSERT_TRUE(p);
            drive(*p);
        };
    }

    // frmItemSetting's own dialog object (made when the dialog is made).
    ScriptedCommonDialog& ItemDialogObject() { return *dialogs.made.back(); }

    QString Caption() const { return app.Caption(); }
    QString Got(const QString& k) { return store.Get(kAppName, kSettingsSection, k); }

    // What a New does with the settings: an empty document with the stored defaults.
    void NewDocument() {
        ResetDocument(app);
        LoadDefaultItemSettings(app, store);
        LoadPosCorrect(app, store);
    }
};

template <typename T>
T* Child(QObject* parent, const QString& name) {
    T* c = parent->findChild<T*>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

inline void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// Replaces a box's text as a user does: select all, then type.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

}  // namespace yorimaru::test
