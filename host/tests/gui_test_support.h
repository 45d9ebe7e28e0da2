#pragma once

#include <QComboBox>
#include <QDialog>
#include <QString>

#include <functional>

// Driving the host's windows in tests: one QApplication for the test program, and the modal dialogs
// that commands open answered as a user would.
namespace tilma::host::test {

// Runs `act` on the modal dialog named `name` as soon as it is the active modal window (checked every
// 10 ms; a test failure when it has not opened within five seconds).
void onModal(const QString& name, std::function<void(QDialog*)> act);

// Types `text` into the name entry or rename dialog that opens next and accepts it.
void answerName(const QString& dialogName, const QString& text);

// Chooses the item `text` of a combo box with the keyboard, as a user would.
void pickInCombo(QComboBox* combo, const QString& text);

// Settings for a host start from scratch: no [Position] and no [Defaults] in TILMA.INI, the desktop's
// file types in the test's own folder, and the test model offered for the crop "Fruit".
void prepareHostStart();

// Handles pending events for a moment.
void settle(int milliseconds = 50);

} // namespace tilma::host::test
