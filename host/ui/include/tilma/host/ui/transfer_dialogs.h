#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

// The windows of a weather transfer besides "Match Columns": choosing the files (the archive is
// chosen in "Select Met Data Archive", setup/select_archive_dialog.h).
namespace tilma::host::ui {

// The open dialog of a transfer, titled "Transfer", several files allowed, the first filter chosen;
// the paths in the dialog's order, or nothing when cancelled.
std::optional<std::vector<std::string>> chooseTransferFiles(QWidget* owner,
                                                            const std::vector<std::string>& filters);

// Installs the archive choice and the file choice for the host core's transfers.
void installTransferDialogs();

} // namespace tilma::host::ui
