// Start-up and shutdown of the host program.

#include "tilma/host/ui/host_session.h"

#include "tilma/host/file_types.h"
#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"
#include "tilma/host/model_callbacks.h"
#include "tilma/host/model_run.h"
#include "tilma/host/remembered_choices.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/match_columns_dialog.h"
#include "tilma/host/ui/overview_window.h"
#include "tilma/host/ui/pictures.h"
#include "tilma/host/ui/progress_window.h"
#include "tilma/host/ui/transfer_dialogs.h"
#include "tilma/host/ui/window_settings.h"
#include "tilma/host/weather_transfer.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "dialog_entry.h"

#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"
#include "tilma/platform/settings_file.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace tilma::host::ui {

namespace {

constexpr const char* kSettingsFile = "TILMA.INI";
constexpr int kFarmKeyCapacity = 10; // [Defaults] Farm is read up to 9 characters
constexpr std::size_t kDescribeBuffer = 256;

// Falls back to 1024 when there is no primary screen.
int screenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

} // namespace

// finish returns at once unless start got as far as setting started_, so the teardown runs at most
// once even after runHostProgram has called it.
HostSession::~HostSession() {
    finish();
}

// Returns an exit code when start-up stops (0 on every path here), or nullopt when the window is
// up and the event loop should run. The order matters: the command line is read first, then the
// direct model plugin is loaded, then the window is made, and only then do the settings,
// registrations and first command follow.
std::optional<int> HostSession::start(const std::string& commandLine, bool minimised) {
    HostState& host = hostState();
    const WindowPlacement placement = readWindowPlacement(screenWidth());

    const auto launch = interpretCommandLine(commandLine);
    if (!launch) {
        platform::messageBox(nullptr, kMissingParameterMessage, kHostTitle, platform::MB_ICONHAND);
        return 0;
    }
    host.launchArgument = launch->argument;

    QPixmap picture;
    if (launch->mode == StartMode::DirectModel) {
        const std::string path = models::modelPluginPath(launch->modelStem);
        std::string error;
        // directModel_ keeps the plugin loaded for the whole session; finish releases it after the
        // window is destroyed.
        directModel_ = plugins::pluginFile(path, &error);
        if (!directModel_) {
            platform::messageBox(nullptr, error.c_str(), "Error", platform::MB_ICONINFORMATION);
            return 0;
        }
        if (const ModelDescribeFn describe = directModel_->exports().describe) {
            char group[kDescribeBuffer] = "";
            char name[kDescribeBuffer] = "";
            describe(group, name);
            // The terminator is forced, so selectionText gets a bounded string whatever describe
            // wrote.
            name[kDescribeBuffer - 1] = '\0';
            host.selection.modelName = selectionText(name);
        }
        picture = modelPicture(path);
    }

    window_ = std::make_unique<MainWindow>(placement, picture);
    if (!window_->create()) {
        window_.reset();
        platform::messageBox(nullptr, "TILMA Window can not be created", kHostTitle, platform::MB_ICONHAND);
        TDB_DisconnectFromDatabase(); // a failed connection still counts as a user
        return 0;
    }
    // From here on, finish performs the teardown.
    started_ = true;
    TRH_SetMainWindow(window_.get());
    char farm[kFarmKeyCapacity] = "";
    platform::readProfileString(kSettingsFile, "Defaults", "Farm", "", farm, sizeof farm);
    host.selection.farmKey = farm;
    registerFileTypes(tilmaDirectory(TRH_DIR_HOME));
    if (minimised)
        window_->showMinimized();
    else
        window_->showAsPlaced();
    registerProgressWindow();
    // The database library asks the models' questions in the host's dialogs.
    db::ui::installDialogs();
    // The field and model of the last session come back, unless the command line asks for a choice.
    if (launch->mode != StartMode::RunFile && !launch->selectFirstModel)
        window_->restoreSelection();
    // Weather transfer: its archive and file dialogs, and the data sources' automatic collection when
    // it is due.
    installTransferDialogs();
    CheckAutoCollection();

    MainWindow* window = window_.get();
    // The first command is queued with a zero-delay timer, so it runs inside the event loop after
    // start returns. At most one of the three is queued, with the run file taking precedence.
    if (launch->mode == StartMode::RunFile) {
        host.runList.fileName = launch->runFile;
        window->refreshTitle();
        QTimer::singleShot(0, window, [window] { window->command(command::kRunFileStart); });
    } else if (launch->selectFirstModel) {
        QTimer::singleShot(0, window, [window] { window->command(kFirstModelsCommand); });
    } else if (!minimised && registerHasRuns()) {
        // Today's advice first, once any model has run.
        QTimer::singleShot(0, window, [window] { window->command(command::kOverview); });
    }
    // A minimised start holds the scheduler back for kStartDelayMinutes; otherwise it starts at
    // once.
    window->scheduler().startDelay(minimised ? kStartDelayMinutes : 0);
    return std::nullopt;
}

// The exit code is read before the window is destroyed. Registrations are undone before the main
// window is detached and destroyed. The database is disconnected only after the window and the
// direct model are gone, and the selection is remembered last.
int HostSession::finish() {
    if (!started_)
        return 0;
    started_ = false;
    const int exitCode = window_ ? window_->exitCode() : 0;
    if (window_)
        window_->timer1().stop();
    unregisterProgressWindow();
    db::ui::uninstallDialogs();
    registerModelCallbacks("");
    TRH_SetMainWindow(nullptr);
    window_.reset();
    directModel_.reset();
    TDB_DisconnectFromDatabase();
    deleteRunFiles(true);
    rememberSelection(hostState().selection);
    return exitCode;
}

// A failed start returns its code without running the event loop. Otherwise the code from finish
// is returned, and the session's destructor then does nothing more.
int runHostProgram(const std::string& commandLine, bool minimised) {
    platform::installQtMessageBoxHandler();
    installMatchColumnsDialog();
    HostSession session;
    if (const auto failed = session.start(commandLine, minimised))
        return *failed;
    QApplication::exec();
    return session.finish();
}

} // namespace tilma::host::ui
