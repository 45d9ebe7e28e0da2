#pragma once

// The library's dialogs as the handlers of its dialog requests. Without a QApplication they show
// nothing and answer as cancelled.
namespace tilma::db::ui {

// Makes the question, block, custom and event dialogs the process's dialog handlers.
void installDialogs();

} // namespace tilma::db::ui
