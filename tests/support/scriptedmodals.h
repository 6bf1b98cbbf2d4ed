#pragma once

#include "platform/modalrunner.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace yorimaru::test {

// Runs each dialog by handing it to the script for its type instead of showing it: the script
// acts on the dialog as the user would (clicks, keys) and returns, so a test never blocks. The
// result is the dialog's result when the script returns (Rejected unless it was closed with
// done(), accept() or a button that does so). A dialog with no script for its type fails the
// test and is rejected. Beeps are counted.
class ScriptedModals final : public ModalRunner {
public:
    // From now on, every dialog of type D, or of a type derived from it, goes to `act`; a later
    // script for the same D replaces it, and the newest script that fits a dialog acts on it
    // (On<QDialog> takes whatever the others do not).
    template <typename D>
    void On(std::function<void(D&)> act) {
        std::erase_if(scripts_, [](const Script& s) { return s.type == typeid(D); });
        scripts_.push_back({typeid(D), [act = std::move(act)](QDialog& d) {
                                D* dialog = dynamic_cast<D*>(&d);
                                if (!dialog) return false;
                                act(*dialog);
                                return true;
                            }});
    }
    // Drops the script for type D.
    template <typename D>
    void Drop() {
        std::erase_if(scripts_, [](const Script& s) { return s.type == typeid(D); });
    }

    int Run(QDialog& dialog) override {
        shown.push_back(dialog.objectName());
        dialog.setResult(QDialog::Rejected);
        // A copy: a script may replace scripts, its own among them, while it runs.
        const std::vector<Script> scripts = scripts_;
        for (auto s = scripts.rbegin(); s != scripts.rend(); ++s)
            if (s->act(dialog)) return dialog.result();
        ADD_FAILURE() << "no script for the dialog " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }
    void Beep() override { ++beeps; }

    std::vector<QString> shown;  // the objectName of every dialog run, in order
    int beeps = 0;

private:
    struct Script {
        std::type_index type;
        std::function<bool(QDialog&)> act;
    };
    std::vector<Script> scripts_;
};

}  // namespace yorimaru::test
