#pragma once

#include "tilma/host/register_lists.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <optional>
#include <string>
#include <vector>

// The windows of a weather transfer besides "Match Columns": choosing the archive and the files.
namespace tilma::host::ui {

// "Select Met Data Archive": the register's archives, the current one selected, and the data source
// that fills the selected one.
class SelectArchiveDialog : public QDialog {
public:
    explicit SelectArchiveDialog(QWidget* owner);

    // Reads the archives and data sources; false when the register cannot be read.
    bool load(const std::string& currentArchive);

    QListWidget* list() const { return list_; }
    QLineEdit* dataSource() const { return dataSource_; }
    // The key of the selected archive; empty when none is selected.
    std::string chosenKey() const;

private:
    void showDataSource();

    QListWidget* list_;
    QLineEdit* dataSource_;
    std::vector<ListRow> archives_;
    std::vector<ListRow> sources_;
};

// Runs the dialog; the chosen key, or nothing when cancelled. The host's current archive stays.
std::optional<std::string> selectArchive(QWidget* owner);

// The open dialog of a transfer, titled "Transfer", several files allowed, the first filter chosen;
// the paths in the dialog's order, or nothing when cancelled.
std::optional<std::vector<std::string>> chooseTransferFiles(QWidget* owner,
                                                            const std::vector<std::string>& filters);

// Installs the two for the host core's transfers.
void installTransferDialogs();

} // namespace tilma::host::ui
