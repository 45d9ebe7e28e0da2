#pragma once

#include "tilma/host/ui/main_window.h"

#include "tilma/plugins/plugin_catalogue.h"

#include <memory>
#include <optional>
#include <string>

// The host program from start to end: the command line, the main window and everything set up
// around it, and the tidying up afterwards. Needs a QApplication.
namespace tilma::host::ui {

class HostSession {
public:
    HostSession() = default;
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Starts up to the message loop: interprets the command line, loads the model of direct model
    // mode, creates and shows the main window, registers the progress window, the question dialogs
    // and the file types, and queues what the start mode does first. nullopt when the window is up;
    // otherwise the program's exit code after the failure's messages. Started minimised, the window
    // shows as an icon and the scheduler waits out its start delay first.
    std::optional<int> start(const std::string& commandLine, bool minimised = false);

    MainWindow* window() const { return window_.get(); }

    // Everything after the message loop: the progress window unregistered, the database
    // disconnected, the run files and text files of the Sites folder deleted, [Defaults] Farm
    // written. Returns the exit code: the window's (MainWindow::exitCode). Does nothing when start
    // did not bring the window up.
    int finish();

private:
    std::unique_ptr<MainWindow> window_;
    plugins::PluginHandle directModel_; // held for the whole run in direct model mode
    bool started_ = false;
};

// The program: installs the message boxes and the column-matching dialog, starts, runs the message
// loop, finishes.
int runHostProgram(const std::string& commandLine, bool minimised = false);

} // namespace tilma::host::ui
