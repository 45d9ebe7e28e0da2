#pragma once

#include "grid_input.h"
#include "scripted_model.h"
#include "test_register.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <ostream>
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

// Runs `act` on the modal dialog of type D once it is shown. A dialog left open is closed after a
// while, and the test fails.
template <typename D, typename Act> void whenShown(Act act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the dialog is not shown";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->done(QDialog::Rejected);
            return;
        }
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTimer::singleShot(20000, dialog, [dialog] {
            ADD_FAILURE() << "the dialog was left open";
            dialog->done(QDialog::Rejected);
        });
        act(dialog);
    });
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
