#pragma once

// The library's dialogs as the views of its sessions, installed by the host (TDB_RegisterDialogs).
// Without a QApplication they show nothing: a question session then stays uncommitted, as cancelled.
namespace tilma::db::ui {

// Makes the question, block, custom and event dialogs the process's dialogs.
void installDialogs();
// Takes them back: questions are then answered as in silent mode.
void uninstallDialogs();

} // namespace tilma::db::ui
