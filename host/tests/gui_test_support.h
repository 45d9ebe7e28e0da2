#pragma once

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QString>

#include <functional>
#include <ostream>
#include <source_location>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
// Texts and lists of texts read as text in the tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tilma::host::ui {
class MainWindow;
}

// Driving the host's windows in tests: one QApplication for the test program, and the modal dialogs
// that commands open answered as a user would.
namespace tilma::host::test {

// Runs `act` on the modal dialog named `name` as soon as it is the active modal window. A dialog that
// does not open fails the test that expected it, at the caller's line (db::test::onModal).
void onModal(const QString& name, std::function<void(QDialog*)> act,
             std::source_location caller = std::source_location::current());

// Types `text` into the name entry or rename dialog that opens next and accepts it.
void answerName(const QString& dialogName, const QString& text,
                std::source_location caller = std::source_location::current());

// Picks the field shown as `name` in the field choice that opens next and accepts it.
void pickField(const QString& name, std::source_location caller = std::source_location::current());

// The entry of `menu` whose text is `text`; null when it has none.
QAction* menuEntry(const QMenu* menu, const QString& text);

// The helpers below stop with a fatal failure when the window does not offer what they need; callers
// wrap them in ASSERT_NO_FATAL_FAILURE so that the test stops there too.

// Chooses the item `text` of a combo box with the keyboard, as a user would.
void pickInCombo(QComboBox* combo, const QString& text);

// Settings for a host start from scratch: no [Position] and no [Defaults] in TILMA.INI, the desktop's
// file types in the test's own folder, and the test model offered for the crop "Fruit".
void prepareHostStart();
// prepareHostStart, and the crop "Fruit" as the one a start without a command line takes.
void prepareFruitHostStart();

// Chooses the main window's menu item of a command as the user would; it must be there and enabled.
void choose(ui::MainWindow* window, int command);
// Chooses the model shown as `name` in the Models menu.
void chooseModel(ui::MainWindow* window, const QString& name);

// Clicks a dialog's OK button, or its push button named `name`.
void clickOk(QDialog* dialog);
void clickNamed(QDialog* dialog, const char* name);

// The standard report compiler in the Outputs folder, and a viewer stand-in in the Home folder that
// notes its arguments.
void installCompilerAndViewer();
// The viewer stand-in's arguments once it has started (it runs on its own); none when it did not.
std::vector<std::string> startedViewer();

// Handles pending events for a moment.
void settle(int milliseconds = 50);

} // namespace tilma::host::test
