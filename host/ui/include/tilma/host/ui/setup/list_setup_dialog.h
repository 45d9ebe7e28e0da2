#pragma once

#include "tilma/host/site_setup.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <optional>

// The setup window shared by farms, weather archives, data sources and models: a list of entries, for
// archives and models a combo box with each entry's link, New, Delete, Rename, OK, Cancel and Help;
// for archives also Place..., their place, clock and forecast source.
// Nothing is written before OK; Cancel also removes the plug-in files installed meanwhile.
namespace tilma::host::ui {

struct ListSetupForm {
    QString title;
    QString listLabel;
    QString comboLabel; // empty: no combo box
    QString instruction;
    QString newTitle;    // plug-in lists: the title of the dialog that installs from a disk
    QString newLabel;    // plug-in lists: the label of its list
    QString renameTitle; // empty: no Rename button
    int helpTopic = 0;
    int newHelpTopic = 0; // plug-in lists: the install dialog's help
};

ListSetupForm farmsForm();
ListSetupForm archivesForm();
ListSetupForm dataSourcesForm();
ListSetupForm modelsForm();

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
    // Closes without writing, taking the installed plug-in files away again.
    void reject() override;
    // Archives: the current archive's place, clock and forecast source (stored on that dialog's OK).
    void editPlace();

private:
    int currentEntry() const;
    void fillList(int row);
    void showLink();

    ListSetup& setup_;
    ListSetupForm form_;
    QListWidget* list_;
    QComboBox* combo_;
    QPushButton* place_ = nullptr; // archives only
};

// The setup windows of the File > Setup menu. True when a committed change deleted something.
bool setupFarms(QWidget* owner);
bool setupArchives(QWidget* owner);
void setupDataSources(QWidget* owner);
// Setup Models: nothing when cancelled, else whether a model was deleted.
std::optional<bool> setupModels(QWidget* owner);

} // namespace tilma::host::ui
