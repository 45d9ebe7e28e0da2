// The main window: its parts, its layout in bar and picture mode, its title and timer 1.

#include "tilma/host/ui/main_window.h"

#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/desktop_notifier.h"
#include "tilma/host/ui/host_help.h"
#include "tilma/host/ui/pictures.h"

#include "TILMADB32.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace tilma::host::ui {

// Builds the host's main window from a toolbar, a status line and a picture pane stacked in one
// column, with menus on the menu bar; toolbar and menus both pass command numbers to command(). In
// bar mode the pane is hidden and layOutBar pins the height to what menu bar, toolbar and status
// line need; in picture mode the pane shows and the window may be maximised. The constructor
// installs hooks in the shared host state, several of which capture this window, and create() must
// follow it to open the database, fill the menus and start timer 1. Timer 1 first closes the
// splash, then polls the scheduler while the window is minimised.
MainWindow::MainWindow(const WindowPlacement& placement, const QPixmap& picture)
    : hostPicture_(hostPicture()), picturePane_(placement.picturePane), startMaximised_(placement.maximised) {
    setObjectName("tilmaMainWindow");
    setWindowIcon(programIcon());
    const HostState& host = hostState();
    // In direct model mode the title names the model first, converted from CP1252; refreshTitle
    // builds every later title from this one.
    startTitle_ = isDirectModelArgument(host.launchArgument)
                      ? platform::fromCp1252(host.selection.modelName.c_str()) + " for " + kHostTitle
                      : QString(kHostTitle);
    // refreshTitle uses no child widget, so it can run before they are made.
    refreshTitle();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new HostToolbar([this](int id) { command(id); }, central);
    status_ = new StatusLine(central);
    pane_ = new PicturePane(central);
    pane_->setPicture(picture.isNull() ? hostPicture_ : picture);
    layout->addWidget(toolbar_);
    layout->addWidget(status_);
    // Stretch 1 gives the pane all the height beyond what toolbar and status line need.
    layout->addWidget(pane_, 1);
    setCentralWidget(central);
    // The menus come after the toolbar, and the two calls below need both: setOutputAvailable
    // touches the menus as well as the toolbar button.
    menus_ = std::make_unique<HostMenus>(menuBar(), [this](int id) { command(id); });
    setModelButtonsEnabled(false);
    setOutputAvailable(false);

    move(placement.rect.topLeft());
    // A stored height of zero or less becomes 1.
    resize(placement.rect.width(), std::max(placement.rect.height(), 1));
    pane_->setVisible(picturePane_);
    if (!picturePane_)
        layOutBar();

    timer1_.setObjectName("timer1");
    // The timer is only connected here; create() starts it.
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::timer1Tick);
    installHooks();
    platform::bindHelpKey(this, [this] { command(command::kHostHelp); });
}

MainWindow::~MainWindow() {
    // Deleting a null pointer does nothing, so this also runs when no splash is open.
    delete splash_.data();
    // Fresh hooks drop the lambdas that capture this window, so host code cannot call into it once
    // it is gone.
    hostState().hooks = HostHooks();
}

bool MainWindow::create() {
    showSplash(pane_->picture());
    // Only a return of 1 counts as connected; the splash is removed before the message box so it
    // does not cover it.
    if (TDB_ConnectToDatabase() != 1) {
        delete splash_.data();
        platform::messageBox(nullptr, "Can't open the TILMA database.  Check the ODBC connection.",
                             kHostTitle, platform::MB_ICONHAND);
        return false;
    }
    if (const auto models = modelsMenuFor(hostState().launchArgument))
        menus_->setModelsMenu(*models);
    menus_->rebuildReports();
    if (const auto helpFiles = listAllTable(listing::kHelpFiles))
        menus_->setHelpFiles(*helpFiles);
    menus_->setWindowBarChecked(!picturePane_);
    menus_->setCropClasses(cropClasses(), hostState().launchArgument);
    scheduler_.computeNextDue();
    scheduler_.setEndProgram([this] { command(command::kExit); });
    // The first tick comes after the splash time and closes the splash.
    timer1_.start(kSplashMilliseconds);
    return true;
}

void MainWindow::installHooks() {
    HostHooks& hooks = hostState().hooks;
    // Busy sets the wait cursor only when no override is active; not busy pops overrides until
    // none is left, so two stacked overrides both go.
    hooks.showWaitCursor = [](bool busy) {
        if (busy && !QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        while (!busy && QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    hooks.dispatchEvents = [] {
        QCoreApplication::processEvents();
    };
    hooks.openHelp = [this](const std::string& file, int topic) {
        openHelp(this, file, topic);
    };
    hooks.showRunReport = [] {
        showRunReport();
    };
    hooks.placeWindowAsBar = [this] {
        return placeAsBar();
    };
    hooks.outputsAvailable = [this] {
        setOutputAvailable(true);
        menus_->rebuildReports();
    };
    hooks.waitingForRun = [this](const std::string& notice) {
        status_->showNote(platform::fromCp1252(notice.c_str()));
    };
    hooks.notify = notifyDesktop;
    hooks.statusNote = [this](const std::string& note) {
        status_->showNote(platform::fromCp1252(note.c_str()));
    };
}

void MainWindow::showAsPlaced() {
    if (picturePane_ && startMaximised_)
        showMaximized();
    else
        show();
    if (!picturePane_)
        layOutBar();
}

// The height is the sum of three size hints: a 20-pixel menu bar, a 30-pixel toolbar and an
// 18-pixel status line give a fixed height of 68.
void MainWindow::layOutBar() {
    if (picturePane_)
        return;
    const int height =
        menuBar()->sizeHint().height() + toolbar_->sizeHint().height() + status_->sizeHint().height();
    setFixedHeight(height);
}

void MainWindow::toggleWindowBar() {
    picturePane_ = !picturePane_;
    menus_->setWindowBarChecked(!picturePane_);
    pane_->setVisible(picturePane_);
    if (picturePane_) {
        // setFixedHeight in bar mode pinned both minimum and maximum; both are released before the
        // pane needs room.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        // Room for the picture even where nothing maximises windows.
        resize(width(), std::max(height(), sizeHint().height()));
        showMaximized();
    } else {
        // A maximised window is made normal before its height is fixed to the bar's.
        if (isMaximized())
            showNormal();
        layOutBar();
    }
}

void MainWindow::reposition() {
    if (picturePane_) {
        showMaximized();
        return;
    }
    // Without a screen, the window's own width is passed instead of the screen width.
    const QRect rect = readMaxPosition(screen() ? screen()->geometry().width() : width());
    move(rect.topLeft());
    resize(rect.width(), height());
    layOutBar();
}

ScreenSize MainWindow::placeAsBar() {
    // Without a screen the area is taken as 1024 by 768, and that size is what the caller gets
    // back.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    if (isMaximized() || isMinimized())
        showNormal();
    move(area.topLeft());
    // Without the picture pane the window is a bar already, as high as its parts need.
    resize(area.width(), picturePane_ ? kReportBarHeight : height());
    return {area.width(), area.height()};
}

void MainWindow::refreshTitle() {
    if (isMinimized()) {
        // Minimised, the title says the window is scheduling, whatever run file is open.
        setWindowTitle(QString(kHostTitle) + ": Scheduling");
        return;
    }
    const std::string& runFile = hostState().runList.fileName;
    // A run file adds its file name without directories: "runs/spring.run" gives startTitle_ + " -
    // spring.run".
    setWindowTitle(runFile.empty()
                       ? startTitle_
                       : startTitle_ + " - " + QFileInfo(platform::fromCp1252(runFile.c_str())).fileName());
}

void MainWindow::refreshStatus() {
    status_->refresh(hostState().selection);
}

void MainWindow::setModelButtonsEnabled(bool enabled) {
    for (const int id : {kViewDataButton, kRunButton, kModelConfigButton, kTransferButton})
        toolbar_->setButtonEnabled(id, enabled);
}

void MainWindow::setOutputAvailable(bool available) {
    menus_->setOutputEnabled(available);
    toolbar_->setButtonEnabled(kOutputButton, available);
}

void MainWindow::clearSelection() {
    HostState& host = hostState();
    // In direct model mode the model name survives clearing; otherwise it is emptied with the
    // rest.
    const std::string keptName = isDirectModelArgument(host.launchArgument) ? host.selection.modelName : "";
    host.selection.clear();
    host.selection.modelName = keptName;
    modelPicture_ = QPixmap();
    menus_->resetRunMenu();
    menus_->resetModelAbout();
    setModelButtonsEnabled(false);
    setOutputAvailable(false);
    refreshStatus();
}

void MainWindow::showSplash(const QPixmap& picture) {
    // Any earlier splash is deleted first, so this method leaves one splash on screen.
    delete splash_.data();
    splash_ = new SplashWindow(picture);
    splash_->show();
}

void MainWindow::timer1Tick() {
    // Stopping first makes each start give exactly one tick.
    timer1_.stop();
    delete splash_.data();
    // The scheduler polls while the window is minimised and something is scheduled; the timer is
    // started again only after the item, which dispatches messages while it runs, so ticks never
    // overlap. Otherwise the timer stays stopped until the window is minimised again.
    if (!isMinimized() || scheduler_.nextDue() == 0)
        return;
    scheduler_.poll();
    timer1_.start(kSchedulerMilliseconds);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The placement is saved before the close proceeds, with the mode and the maximised and
    // minimised state.
    writeWindowPlacement(QRect(pos(), size()), picturePane_, isMaximized(), isMinimized());
    delete splash_.data();
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    refreshTitle();
    // Becoming minimised starts the scheduler's polling; a restored bar that is not maximised gets
    // its fixed height again.
    if (isMinimized())
        timer1_.start(kSchedulerMilliseconds);
    else if (!picturePane_ && !isMaximized())
        layOutBar();
}

} // namespace tilma::host::ui
