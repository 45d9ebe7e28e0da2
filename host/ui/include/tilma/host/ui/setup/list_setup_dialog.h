#pragma once

#include "tilma/host/site_setup.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// The setup window shared by farms and weather archives: a list of entries, for archives a combo
// box with each entry's link, New, Delete, Rename, OK, Cancel and Help. Nothing is written before OK.
namespace tilma::host::ui {

struct ListSetupForm {
    QString title;
    QString listLabel;
    QString comboLabel; // empty: no combo box
    QString instruction;
    QString newTitle;
    QString newLabel;
    QString renameTitle;
    int helpTopic = 0;
};

ListSetupForm farmsForm();
ListSetupForm archivesForm();

class ListSetupDialog : public QDialog {
public:
    ListSetupDialog(QWidget* owner, ListSetup& setup, ListSetupForm form);

    // Reads the lists; false when they cannot be read (the caller does not show the dialog).
    bool load();

    QListWidget* list() const { return list_; }
    QComboBox* combo() const { return combo_; }

    // New: a name entry (forms may offer another way of adding entries).
    virtual void addEntry();
    void renameEntry();
    void deleteEntry();
    // Commits; stays open with everything read again when the commit failed.
    void commit();

private:
    int currentEntry() const;
    void showLink();

    ListSetup& setup_;
    ListSetupForm form_;
    QListWidget* list_;
    QComboBox* combo_;
};

// The setup windows of the File > Setup menu. True when a committed change deleted something.
bool setupFarms(QWidget* owner);
bool setupArchives(QWidget* owner);

} // namespace tilma::host::ui
