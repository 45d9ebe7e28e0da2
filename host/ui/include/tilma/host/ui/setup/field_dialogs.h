#pragma once

#include "tilma/host/site_setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

// Setup Fields and Select Field: a farm combo box over the list of that farm's fields; Setup Fields
// also shows each field's archive and its answer to "Use weather forecast".
namespace tilma::host::ui {

class SetupFieldsDialog : public QDialog {
public:
    SetupFieldsDialog(QWidget* owner, FieldSetup& setup);

    // Reads the lists with the host's current farm selected; false when they cannot be read or there
    // is no farm (after the message).
    bool load();

    QComboBox* farms() const { return farms_; }
    QListWidget* fields() const { return fields_; }
    QComboBox* archives() const { return archives_; }
    QPushButton* pasteButton() const { return paste_; }
    QCheckBox* useForecast() const { return useForecast_; }

    void addField();
    void renameField();
    void deleteField();
    void copyField();
    void pasteField();
    void duplicateField();
    void commit();

private:
    int currentEntry() const;
    void fillFields();
    void showArchive();

    FieldSetup& setup_;
    QComboBox* farms_;
    QListWidget* fields_;
    QComboBox* archives_;
    QPushButton* paste_;
    QCheckBox* useForecast_; // the field question "Use weather forecast"
};

class SelectFieldDialog : public QDialog {
public:
    explicit SelectFieldDialog(QWidget* owner);

    // Reads farms and fields with `preferredField` and its farm chosen, else the host's current farm
    // and its first field; false when they cannot be read or there is no farm.
    bool load(const std::string& preferredField = {});

    QComboBox* farms() const { return farms_; }
    QListWidget* fields() const { return fields_; }

    // Takes the chosen fields into the host's selection or run list and closes with the result.
    void choose();

private:
    void fillFields();

    std::string preferredField_;
    FieldLists lists_;
    QComboBox* farms_;
    QListWidget* fields_;
};

// Setup Fields. True when a committed change deleted something.
bool setupFields(QWidget* owner);

// Select Field: 0 cancelled, 1 one field chosen (now the current field), 2 the run list was filled.
// The current field is chosen when the dialog opens, else the field last used with `modelStem`.
int selectFields(QWidget* owner, const std::string& modelStem = {});

} // namespace tilma::host::ui
