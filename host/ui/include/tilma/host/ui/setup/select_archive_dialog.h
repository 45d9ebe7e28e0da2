#pragma once

#include "tilma/host/site_setup.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <optional>
#include <string>

// Select Met Data Archive: the archives by name, with the data source that fills the selected one.
namespace tilma::host::ui {

class SelectArchiveDialog : public QDialog {
public:
    explicit SelectArchiveDialog(QWidget* owner);

    // Reads the archives and data sources with the host's current archive selected (else the
    // first); false when they cannot be read (after the message).
    bool load();

    QListWidget* archives() const { return archives_; }
    QLineEdit* dataSource() const { return dataSource_; }
    // The selected archive's key; empty when none is selected.
    std::string chosenKey() const;

private:
    void showDataSource();

    ArchiveSetup lists_;
    QListWidget* archives_;
    QLineEdit* dataSource_;
};

// The key of the archive the user chooses, or nothing when cancelled. The host's current archive is
// left as it was.
std::optional<std::string> selectArchive(QWidget* owner);

} // namespace tilma::host::ui
