#pragma once

#include "open_report.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;

namespace tilma::outview::app {

class CViewerApp;
class CViewerView;
class ViewerSettings;

// The viewer's main window: report windows inside it, the menus, the toolbar and the status bar.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CViewerApp& app);
    ~CMainFrame() override;

    // A new window on a report, made the active one.
    CViewerView* addView(std::shared_ptr<OpenReport> report);
    // The first window of the report file at `path`, or null.
    CViewerView* findView(const std::string& path) const;
    CViewerView* activeView() const;
    QList<CViewerView*> views() const;
    // Comes to the front, restored when minimised.
    void bringToFront();

    // The action of a menu command, found by its text without "&" (for tests and the toolbar).
    QAction* action(const QString& text) const;

private:
    void createMenus();
    QMenu* settingMenu(QMenu* parent, const QString& title, const QStringList& items, int first,
                       void (ViewerSettings::*setter)(int), int current);
    void updateTitle();
    void updateRecentFiles();
    void openWithDialog();
    void saveReport(bool askForName, bool keepName);
    void newWindow();
    void about();

    CViewerApp& app_;
    QMdiArea* area_;
    QMenu* recentMenu_ = nullptr;
};

} // namespace tilma::outview::app
