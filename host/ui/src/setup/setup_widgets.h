#pragma once

#include "tilma/host/register_lists.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <vector>

// What the setup dialogs share: their buttons, the link combo box and the list editing.
namespace tilma::host::ui {

// A push button named `name` added to a column of buttons.
QPushButton* addSetupButton(QWidget* dialog, QBoxLayout* column, const QString& text, const char* name);

// OK (calling `ok`, which decides whether the dialog closes), Cancel and Help (the topic).
QDialogButtonBox* setupButtonBox(QDialog* dialog, int helpTopic, std::function<void()> ok);

// A link combo box: "(none)" and then the names of the rows (ID, name).
void fillLinkCombo(QComboBox* combo, const std::vector<ListRow>& rows);
int comboIndexOfLink(int link);
int linkOfComboIndex(int index);

// Removes the current item and makes the one before it current (the first when it was the first).
void removeCurrentRow(QListWidget* list);

// The entry shown in the list's current row (`shown`: the entries in list order), or -1.
int currentEntry(const QListWidget* list, const std::vector<int>& shown);

// After OK: closes the dialog when the commit went through; otherwise reads everything again with
// `reload` and stays open (or closes when the lists cannot be read any more).
void finishCommit(QDialog* dialog, bool committed, const std::function<bool()>& reload);

} // namespace tilma::host::ui
