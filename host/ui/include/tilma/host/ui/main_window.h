#pragma once

#include "tilma/host/host_state.h"
#include "tilma/host/models_menu.h"
#include "tilma/host/scheduler.h"
#include "tilma/host/ui/host_menus.h"
#include "tilma/host/ui/picture_pane.h"
#include "tilma/host/ui/status_line.h"
#include "tilma/host/ui/toolbar.h"
#include "tilma/host/ui/window_settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

// The host's main window: a narrow bar of menus, toolbar and status line by default, or the same bar
// over a picture pane. Every menu item, toolbar button and private message arrives at command().
namespace tilma::host::ui {

class OverviewWindow;

class MainWindow : public QMainWindow {
public:
    // Timer 1: how long a splash window stays, and how often the scheduler polls while minimised.
    static constexpr int kSplashMilliseconds = 2000;
    static constexpr int kSchedulerMilliseconds = 10000;
    // Height of the window while a report viewer fills the screen below it.
    static constexpr int kReportBarHeight = 100;

    // `picture` is what the picture pane and the splash window show until a model gives its own.
    MainWindow(const WindowPlacement& placement, const QPixmap& picture);
    ~MainWindow() override;

    // What happens while the window is created: the splash window, the database connection, the
    // menus from the register. False after "Can't open the TILMA database.  Check the ODBC
    // connection." (the caller then reports that the window cannot be created).
    bool create();

    // Carries out a menu command, toolbar button or private message.
    void command(int id);

    HostMenus& menus() { return *menus_; }
    HostToolbar* toolbar() const { return toolbar_; }
    StatusLine* statusLine() const { return status_; }
    PicturePane* picturePane() const { return pane_; }
    bool picturePaneShown() const { return picturePane_; }
    SplashWindow* splash() const { return splash_; }
    QTimer& timer1() { return timer1_; }
    Scheduler& scheduler() { return scheduler_; }

    // Shows the window as the settings say: maximised with the picture pane when it was left so.
    void showAsPlaced();
    // Opens (or brings forward) the overview window, read afresh.
    OverviewWindow* showOverview();
    // The status line from the current selection.
    void refreshStatus();
    // "TILMA" (or "<model> for TILMA"), " - <multiple-run file>", or ": Scheduling" while minimised.
    void refreshTitle();
    // No model: the selection emptied (but for the model name in direct model mode), the Run menu
    // reset and greyed, the model's toolbar buttons disabled.
    void clearSelection();
    // The field and model of the last session, when the register and the Models menu still have them.
    void restoreSelection();
    // In bar mode, the height that holds exactly the menu bar, the toolbar and the status line.
    void layOutBar();
    // The program's exit code once the window is closed: 0 unless something that ran unattended
    // failed (a multiple-run file given on the command line).
    int exitCode() const { return exitCode_; }
    void setExitCode(int code) { exitCode_ = code; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The command numbers and what each does, looked up by command().
    struct CommandBinding;
    static const std::vector<CommandBinding>& commandBindings();

    // Commands.
    void chooseModel(int command);
    void selectModel(const ModelsMenuEntry& entry);
    void runModel();
    void selectNewField();
    void viewArchive();
    void toggleWindowBar();
    void reposition();
    void openHelpFile(int command);
    void aboutModel();
    void afterSetup(bool anythingDeleted);
    void openScheduler();
    void switchCrop(int command);

    void installHooks();
    // The window as a bar along the top of the screen, for a report viewer below it; the screen's
    // work area.
    ScreenSize placeAsBar();
    void setModelButtonsEnabled(bool enabled);
    void setOutputAvailable(bool available);
    void showSplash(const QPixmap& picture);
    void timer1Tick();

    std::unique_ptr<HostMenus> menus_;
    HostToolbar* toolbar_;
    StatusLine* status_;
    PicturePane* pane_;
    QPointer<SplashWindow> splash_;
    QPointer<OverviewWindow> overview_;
    QTimer timer1_;
    Scheduler scheduler_;
    QPixmap hostPicture_;
    QPixmap modelPicture_; // the current model's own picture; null when it has none
    QString startTitle_;
    bool picturePane_;
    bool startMaximised_;
    int exitCode_ = 0;
};

} // namespace tilma::host::ui
