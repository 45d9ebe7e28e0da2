#pragma once

#include "command_line.h"
#include "link_targets.h"
#include "viewer_settings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QPrinter;

namespace tilma::outview::app {

class CMainFrame;
class CViewerView;

// Caption of the viewer's windows and boxes, and the title of its main window.
inline constexpr const char* kMainFrameTitle = "TILMA Viewer";
inline constexpr const char* kIdleStatus = "TILMA Output Viewer";

// The viewer program: its settings, run mode, printer settings and main window, and the open
// operation shared by the command line, other viewers and the File menu.
class CViewerApp : public QObject {
    Q_OBJECT
public:
    CViewerApp();
    ~CViewerApp() override;

    // Reads the settings, creates the main window, opens the command line's file and acts on its
    // suffix: a page to print or pictures to write are posted, and the main window stays hidden.
    // Interactive, the window is shown maximised, or placed when all four position switches came.
    void start(const ViewerCommandLine& line);

    // Opens a report file, or finds it open and reads it again when it changed on disk. The view, or
    // null when the file cannot be read.
    CViewerView* openFile(const std::string& path);
    // An open text handed over by another viewer: comes to the front, opens the file, and carries
    // out its suffix at once (the viewer stays open).
    void openHandedOver(const QString& openText);

    ViewerSettings& settings() { return settings_; }
    // Changes a setting from the menu: writes it and draws every view again.
    void changeSetting(void (ViewerSettings::*setter)(int), int value);

    int runMode() const { return runMode_; }
    void setRunMode(int mode) { runMode_ = mode; }

    CMainFrame* mainFrame() const { return frame_.get(); }
    // The printer settings every print job starts from (the orientation a job chose stays).
    QPrinter& printer();
    // True when the machine has no printer: printing then writes a PDF file.
    static bool noPrinter();
    // A folder of the directory table (TRH_DIR_*).
    static std::string directory(int code);

    // Carries out a link; tests replace it to see what a link asks for.
    std::function<void(const LinkAction&)> runLink = app::runLink;

    // Asks the program to end once the event loop runs again.
    void postExit(int code = 0);

    // Help Contents: the viewer's help page, or a warning when it cannot be shown.
    void showHelpContents();

signals:
    void exitRequested(int code);
    void settingsChanged();

private:
    ViewerSettings settings_;
    int runMode_ = kRunInteractive;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace tilma::outview::app
