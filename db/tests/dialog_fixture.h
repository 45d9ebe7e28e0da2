#pragma once

#include "grid_input.h"
#include "modal_dialogs.h"
#include "scripted_model.h"
#include "test_register.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <source_location>
#include <string>
#include <vector>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The dialog tests drive the real dialogs on Qt's offscreen platform, with a scripted model as the
// current model.
namespace tilma::db::test {

// The QApplication of the test program, made on first use, with the library's dialogs installed.
void ensureApplication();

// Runs `act` on the modal dialog of type D once it is shown (onModal: a dialog that does not open
// fails the test at the caller's line). A dialog left open is closed after a while, and the test
// fails.
template <typename D, typename Act>
void whenShown(Act act, std::source_location caller = std::source_location::current()) {
    onModal([](QDialog* dialog) { return qobject_cast<D*>(dialog) != nullptr; },
            [act](QDialog* shown) {
                auto* dialog = static_cast<D*>(shown);
                dialog->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                QTimer::singleShot(20000, dialog, [dialog] {
                    ADD_FAILURE() << "the dialog was left open";
                    dialog->done(QDialog::Rejected);
                });
                act(dialog);
            },
            caller);
}

class DialogTest : public RegisterTest {
protected:
    void SetUp() override;

    // The first call of the model that starts with `prefix`, or the empty text.
    std::string firstCall(const std::string& prefix) const { return model_.firstCall(prefix); }
    // A help page below the Help folder.
    void writeHelpPage(const std::string& file, const std::string& text) const;

    ScriptedModel model_;
    std::string field_;
};

} // namespace tilma::db::test
