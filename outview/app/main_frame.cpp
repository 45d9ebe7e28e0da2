// The main window: report windows, menus, toolbar and status bar.

#include "main_frame.h"

#include "report_view.h"
#include "viewer_app.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/message_box.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QStatusBar>
#include <QToolBar>

namespace tilma::outview::app {

namespace {

// Both spellings of the extension are listed so that either one is matched.
constexpr const char* kReportFilter = "TILMA Reports (*.mpr *.MPR);;All Files (*)";
constexpr const char* kAboutText = "TILMA Report Viewer\nOUTVIEW32 Version 1.2";

// Strips mnemonic markers so that "&Open..." and "Open..." compare equal.
QString plain(QString text) {
    return text.remove('&');
}

// canonicalFilePath is empty for a file that does not exist, so the absolute path stands in; paths
// to missing files can still be compared.
QString canonical(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

} // namespace

// area_ is made in the initialiser list because createMenus and the activation signal below both
// use it. Menus are built before the title is connected, so activation never meets a half-built
// frame.
CMainFrame::CMainFrame(CViewerApp& app) : app_(app), area_(new QMdiArea(this)) {
    setWindowTitle(kMainFrameTitle);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    createMenus();
    statusBar()->showMessage(kIdleStatus);
    connect(area_, &QMdiArea::subWindowActivated, this, &CMainFrame::updateTitle);
    resize(1024, 768);
}

CMainFrame::~CMainFrame() {
    // Closing the report windows activates others: nothing of this window may answer then.
    disconnect(area_, nullptr, this, nullptr);
}

CViewerView* CMainFrame::addView(std::shared_ptr<OpenReport> report) {
    // The view starts without a parent; addSubWindow puts it inside the new sub-window.
    // WA_DeleteOnClose makes closing the window delete the view too.
    auto* view = new CViewerView(app_, std::move(report));
    QMdiSubWindow* window = area_->addSubWindow(view);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(view->windowTitle());
    window->showMaximized();
    area_->setActiveSubWindow(window);
    // `window` is the connection's context, so the connection ends when this window closes. The
    // shared report, and other windows on it, can live on.
    connect(&view->report(), &OpenReport::reread, window, [this, window, view] {
        window->setWindowTitle(view->windowTitle());
        updateTitle();
    });
    updateTitle();
    return view;
}

CViewerView* CMainFrame::findView(const std::string& path) const {
    // Comparing canonical paths lets "dir/../r.mpr" match "r.mpr". New reports with an empty path
    // are skipped, so they are never found by path.
    const QString wanted = canonical(path);
    for (CViewerView* view : views())
        if (!view->report().path().empty() && canonical(view->report().path()) == wanted)
            return view;
    return nullptr;
}

CViewerView* CMainFrame::activeView() const {
    QMdiSubWindow* window = area_->activeSubWindow();
    // With no active sub-window, the last one listed stands in, so menu commands still reach a
    // report.
    if (!window && !area_->subWindowList().isEmpty())
        window = area_->subWindowList().last();
    // Null for a sub-window whose widget is not a report view.
    return window ? qobject_cast<CViewerView*>(window->widget()) : nullptr;
}

QList<CViewerView*> CMainFrame::views() const {
    QList<CViewerView*> list;
    for (QMdiSubWindow* window : area_->subWindowList())
        if (auto* view = qobject_cast<CViewerView*>(window->widget()))
            list.append(view);
    return list;
}

void CMainFrame::bringToFront() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QAction* CMainFrame::action(const QString& text) const {
    // The first action whose text matches wins. "Small", "Medium" and "Large" appear in both
    // font-size menus, so only one of each pair can be reached this way.
    for (QAction* candidate : findChildren<QAction*>())
        if (plain(candidate->text()) == plain(text))
            return candidate;
    return nullptr;
}

void CMainFrame::updateTitle() {
    CViewerView* view = activeView();
    // For example "<main title> - Sales", or just the main title when no report window exists.
    setWindowTitle(view ? QString(kMainFrameTitle) + " - " + view->report().title()
                        : QString(kMainFrameTitle));
}

// Builds an exclusive group of checkable items in which item i stands for value first + i. With
// first = kFontSmall, "&Medium" sends kFontSmall + 1 to changeSetting. Only the item equal to
// `current` starts checked.
QMenu* CMainFrame::settingMenu(QMenu* parent, const QString& title, const QStringList& items, int first,
                               void (ViewerSettings::*setter)(int), int current) {
    QMenu* menu = parent->addMenu(title);
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < items.size(); ++i) {
        QAction* item = menu->addAction(items[i]);
        item->setCheckable(true);
        item->setChecked(first + i == current);
        group->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, setter, value = first + i] { app_.changeSetting(setter, value); });
    }
    return menu;
}

void CMainFrame::createMenus() {
    // Wraps a view command so that it runs on whichever view is active when triggered, and does
    // nothing when there is none.
    const auto onView = [this](void (CViewerView::*command)()) {
        return [this, command] {
            if (CViewerView* view = activeView())
                (view->*command)();
        };
    };

    QMenu* file = menuBar()->addMenu("&File");
    QAction* newReport = file->addAction("&New", QKeySequence::New, this,
                                         [this] { addView(std::make_shared<OpenReport>(std::string())); });
    QAction* open = file->addAction("&Open...", QKeySequence::Open, this, &CMainFrame::openWithDialog);
    file->addAction("&Close", this, [this] { area_->closeActiveSubWindow(); });
    // Save asks for a name only when the report has no path. Save As always asks and adopts the
    // name. Save Copy As asks but leaves the report's path and the recent files alone.
    QAction* save = file->addAction("&Save", QKeySequence::Save, this, [this] { saveReport(false, true); });
    file->addAction("Save &As...", this, [this] { saveReport(true, true); });
    file->addAction("Save Cop&y As...", this, [this] { saveReport(true, false); });
    file->addSeparator();
    QAction* print = file->addAction("&Print...", QKeySequence::Print, this, onView(&CViewerView::print));
    file->addAction("Print Pre&view", this, onView(&CViewerView::printPreview));
    file->addAction("P&rint Setup...", this, [this] {
        QPageSetupDialog dialog(&app_.printer(), this);
        dialog.exec();
    });
    file->addSeparator();
    recentMenu_ = file->addMenu("Recent &Files");
    // The list is rebuilt each time the menu opens, so it always shows the current recent files.
    connect(recentMenu_, &QMenu::aboutToShow, this, &CMainFrame::updateRecentFiles);
    file->addSeparator();
    file->addAction("E&xit", this, [this] { app_.postExit(0); });

    QMenu* edit = menuBar()->addMenu("&Edit");
    // Undo, Cut and Paste have no handlers and stay disabled; Cut and Paste are kept only to
    // appear on the toolbar.
    edit->addAction("&Undo")->setEnabled(false);
    QAction* cut = edit->addAction("Cu&t");
    cut->setEnabled(false);
    QAction* copy = edit->addAction("&Copy", QKeySequence::Copy, this, onView(&CViewerView::copy));
    QAction* paste = edit->addAction("&Paste");
    paste->setEnabled(false);

    QMenu* view = menuBar()->addMenu("&View");
    QToolBar* tools = addToolBar("Toolbar");
    tools->setObjectName("toolbar");
    // The toolbar's own show/hide action is reused so its check mark follows the toolbar.
    QAction* showTools = tools->toggleViewAction();
    showTools->setText("&Toolbar");
    view->addAction(showTools);
    QAction* showStatus = view->addAction("&Status Bar");
    showStatus->setCheckable(true);
    showStatus->setChecked(true);
    connect(showStatus, &QAction::toggled, statusBar(), &QWidget::setVisible);
    view->addSeparator();
    QAction* zoom = view->addAction("&Zoom", this, onView(&CViewerView::zoom));
    QAction* resetZoom = view->addAction("&Reset Zoom", this, onView(&CViewerView::resetZoom));
    view->addSeparator();
    QAction* single = view->addAction("&Single", this, onView(&CViewerView::single));
    QAction* multiple = view->addAction("&Multiple", this, onView(&CViewerView::multiple));
    view->addSeparator();
    const ViewerSettings& s = app_.settings();
    const QStringList sizes{"&Small", "&Medium", "&Large"};
    // Both font-size menus number their items from kFontSmall; the grid and axis menus below
    // number theirs from 0.
    settingMenu(view, "&Graphic Font Size", sizes, kFontSmall, &ViewerSettings::setFontSize, s.fontSize());
    QMenu* tableSizes = settingMenu(view, "&Table Font Size", sizes, kFontSmall,
                                    &ViewerSettings::setTableFontSize, s.tableFontSize());
    for (QAction* item : tableSizes->actions())
        item->setStatusTip("Set the size of the font used on tables and file views.");
    settingMenu(view, "G&rid", {"Grid& Lines", "&Tick Marks"}, 0, &ViewerSettings::setGridStyle,
                s.gridStyle());
    settingMenu(view, "A&xis Style", {"&Full Box", "&Axis Only"}, 0, &ViewerSettings::setAxisStyle,
                s.axisStyle());

    QMenu* window = menuBar()->addMenu("&Window");
    window->addAction("&New Window", this, &CMainFrame::newWindow);
    window->addAction("&Cascade", area_, &QMdiArea::cascadeSubWindows);
    window->addAction("&Tile", area_, &QMdiArea::tileSubWindows);

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&Contents", this, [this] { app_.showHelpContents(); });
    platform::bindHelpKey(this, [this] { app_.showHelpContents(); });
    QAction* about = help->addAction("&About Viewer...", this, &CMainFrame::about);

    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The toolbar reuses the menu actions, so enabled state and handlers are shared with the
    // menus.
    tools->addActions({newReport, open, save, print});
    tools->addSeparator();
    tools->addActions({cut, copy, paste});
    tools->addSeparator();
    tools->addActions({zoom, resetZoom});
    tools->addSeparator();
    tools->addActions({single, multiple});
    tools->addSeparator();
    tools->addAction(about);
}

void CMainFrame::updateRecentFiles() {
    // Entries are numbered from 1 as mnemonics. Each entry keeps its own copy of the path.
    recentMenu_->clear();
    int n = 1;
    for (const std::string& path : app_.settings().recentFiles()) {
        const QString file = QString::fromStdString(path);
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(file), this,
                               [this, path] { app_.openFile(path); });
    }
}

void CMainFrame::openWithDialog() {
    const QString file = QFileDialog::getOpenFileName(this, "Open", QString(), kReportFilter);
    // An empty name means the dialog was cancelled.
    if (!file.isEmpty())
        app_.openFile(file.toStdString());
}

void CMainFrame::saveReport(bool askForName, bool keepName) {
    CViewerView* view = activeView();
    if (!view)
        return;
    OpenReport& report = view->report();
    std::string path = report.path();
    // A new report has no path, so even plain Save asks for one.
    if (askForName || path.empty()) {
        const QString chosen = QFileDialog::getSaveFileName(this, keepName ? "Save As" : "Save Copy As",
                                                            QString::fromStdString(path), kReportFilter);
        if (chosen.isEmpty())
            return;
        path = chosen.toStdString();
    }
    std::string error;
    // On failure the report keeps its old path and the recent files are unchanged.
    if (!report.document().save(path, &error)) {
        const std::string text = "Unable to save " + path + ": " + error;
        platform::messageBox(this, text.c_str(), kMainFrameTitle,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    // Only Save and Save As make the chosen file the report's file and add it to the recent files.
    if (keepName) {
        report.setPath(path);
        app_.settings().addRecentFile(path);
    }
}

void CMainFrame::newWindow() {
    if (CViewerView* view = activeView())
        addView(view->sharedReport());
}

void CMainFrame::about() {
    QMessageBox::about(this, "About Viewer", kAboutText);
}

} // namespace tilma::outview::app
