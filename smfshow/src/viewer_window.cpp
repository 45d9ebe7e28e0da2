/*
 * Builds the viewer's main window around an ArchiveTableModel: a stacked widget switches between
 * the record table and the chart box, and status bar labels mirror the open archive. Menu entries
 * and toolbar buttons come from one Command table, whose run functions are called with the window.
 * finishEdit runs before opening another archive, before switching to the chart and before
 * closing, so the row being edited reaches the file first. Each archiveChanged signal refreshes
 * the status labels and marks the chart stale. The chart is reloaded at the next idle moment or
 * when it is shown.
 */
#include "viewer_window.h"

#include "strip_chart.h"
#include "value_delegate.h"

#include "MODSVC32.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/help_viewer.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"
#include "tilma/platform/settings_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace tilma::smfshow {
namespace {

// The suite's help file and its page on viewing an archive.
constexpr const char* kHelpFile = "TILMA4.CHM";
constexpr int kViewingArchivesTopic = 16;

// The normal placement leaves the top of the screen to the suite's main window bar.
constexpr int kNormalTop = 97;

// A command of the menus and the toolbar. A toolbar button shows the short text, and its tip says
// what it does.
struct Command {
    // Compared with "File" in buildCommands; any other non-null text puts the action in the Edit
    // menu.
    const char* menu;    // "File" or "Edit"; null for a toolbar button only
    const char* text;    // the menu entry
    const char* button;  // the toolbar button's text; null for a menu entry only
    const char* toolTip; // the toolbar button's tip
    QStyle::StandardPixmap icon;
    // Called with the window each time the action is triggered; member function pointers such as
    // &W::openFromDialog convert to this std::function.
    std::function<void(ViewerWindow&)> run;
};

// Maps an archive library result code to the message shown for `path`. Any code without its own
// case, including unknown ones, gets the generic cannot-be-read text.
QString codeMessage(int code, const QString& path) {
    switch (code) {
    case archive::kArchiveWrongVersion:
        return QObject::tr("'%1' is not a weather archive of version 3: it cannot be shown.").arg(path);
    case archive::kArchiveDamaged:
        return QObject::tr(
                   "'%1' is damaged (cut short, or its header contradicts itself): it cannot be shown.")
            .arg(path);
    case archive::kArchiveOutOfMemory:
        return QObject::tr("There is not enough memory to show '%1'.").arg(path);
    default:
        return QObject::tr("'%1' cannot be read.").arg(path);
    }
}

} // namespace

ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent), views_(new QStackedWidget(this)), table_(new QTableView(this)),
      chart_(new ChartBox(this)), pathLabel_(new QLabel(this)), sizeLabel_(new QLabel(this)),
      firstLabel_(new QLabel(this)), lastLabel_(new QLabel(this)) {
    setWindowTitle(QString::fromLatin1(kViewerCaption));
    table_->setModel(&model_);
    table_->setItemDelegate(new ValueDelegate(table_));
    // AllEditTriggers lets any trigger, such as typing, double-clicking or selecting a cell, start
    // an edit.
    table_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Only one unbroken block of cells can be selected; Delete and Edit read their rows from it.
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Rows of one height, so that the view never measures rows it does not show.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed row height is the font height plus 6 pixels of padding; for example, a 16-pixel
    // font gives 22-pixel rows.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setMinimumSectionSize(90);
    views_->addWidget(table_);
    views_->addWidget(chart_);
    setCentralWidget(views_);

    // The path label stretches on the left. The size and stamp labels are permanent widgets on the
    // right, so temporary messages such as action status tips do not hide them.
    statusBar()->addWidget(pathLabel_, 1);
    firstLabel_->setToolTip(tr("First record"));
    lastLabel_->setToolTip(tr("Last record"));
    for (QLabel* label : {sizeLabel_, firstLabel_, lastLabel_})
        statusBar()->addPermanentWidget(label);

    buildCommands();
    // Each change of current row is passed to currentRowLeft with the new current index's row,
    // which is -1 when there is none.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowLeft(current.row()); });
    connect(&model_, &ArchiveTableModel::archiveChanged, this, [this] {
        showStatus();
        markChartStale();
    });

    // Spans the full width of the primary screen's available area, starting kNormalTop pixels
    // down, with a height of at least 200. For example, a 1080-high area at top 0 gives y 97 and
    // height 983. Without a primary screen the geometry is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.left(), area.top() + kNormalTop, area.width(),
                    std::max(area.height() - kNormalTop, 200));
    }
    // The window starts empty with the Edit commands disabled, until openArchive succeeds.
    showNoData();
}

void ViewerWindow::buildCommands() {
    using W = ViewerWindow;
    const auto close = [](W& w) {
        w.close();
    };
    const auto remove = [](W& w) {
        w.deleteSelectedRows();
    };
    // The array order is the order of the menu entries and toolbar buttons. Add Column has no
    // button, while Table and Chart appear only on the toolbar.
    const Command commands[] = {
        {"File", "&Open...", "Open", "Opens a new file for viewing", QStyle::SP_DialogOpenButton,
         &W::openFromDialog},
        {"File", "&Save As ASCII...", "Save", "Saves the current file in ASCII", QStyle::SP_DialogSaveButton,
         &W::saveFromDialog},
        {"File", "&Print", "Print", "Prints the table", QStyle::SP_FileIcon, &W::printFromDialog},
        {"File", "E&xit", "Exit", "Quits the program", QStyle::SP_DialogCloseButton, close},
        {"Edit", "&Add...", "Add", "Add another row to the database", QStyle::SP_FileDialogNewFolder,
         &W::addFromDialog},
        {"Edit", "&Delete", "Delete", "Delete the current row of data", QStyle::SP_TrashIcon, remove},
        {"Edit", "&Edit...", "Edit", "Edit the current row of data", QStyle::SP_FileDialogContentsView,
         &W::editSelectedRow},
        {"Edit", "Add &Column", nullptr, nullptr, QStyle::SP_FileDialogListView, &W::addColumnsFromDialog},
        {nullptr, "Table", "Table", "Display the data in a table", QStyle::SP_FileDialogDetailedView,
         &W::showTable},
        {nullptr, "Chart", "Chart", "Display the data in a graph", QStyle::SP_FileDialogInfoView,
         &W::showChart},
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    editMenu_ = menuBar()->addMenu(tr("&Edit"));
    QToolBar* tools = addToolBar(tr("Tools"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Command& command : commands) {
        auto* action = new QAction(tr(command.text), this);
        // The std::function is copied into the connection, because the commands array is local and
        // ends with this function.
        const auto run = command.run;
        connect(action, &QAction::triggered, this, [this, run] { run(*this); });
        // Entries not marked "File" go to the Edit menu, so enableEditing reaches exactly the
        // actions listed with "Edit", including their toolbar buttons, which share the same
        // QAction.
        if (command.menu)
            (QString::fromLatin1(command.menu) == QLatin1String("File") ? file : editMenu_)
                ->addAction(action);
        if (command.button) {
            action->setIconText(tr(command.button));
            action->setIcon(style()->standardIcon(command.icon));
            action->setToolTip(tr(command.toolTip));
            action->setStatusTip(tr(command.toolTip));
            tools->addAction(action);
            // A separator follows the Exit button, splitting the file commands from the edit and
            // view buttons.
            if (QString::fromLatin1(command.button) == QLatin1String("Exit"))
                tools->addSeparator();
        }
    }
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Viewing an Archive"), this, &ViewerWindow::showHelp);
    // F1 reaches the same showHelp as the Help menu entry.
    platform::bindHelpKey(this, [this] { showHelp(); });
}

void ViewerWindow::showHelp() {
    char folder[1024] = "";
    // The Help folder path goes into a 1024-byte buffer that starts empty; the buffer size is
    // passed along with it.
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    // When the page cannot be shown, a warning names the help file and topic instead.
    if (!platform::showHelp(this, folder, kHelpFile, kViewingArchivesTopic))
        warn(QString::fromStdString(platform::missingHelpMessage(kHelpFile, kViewingArchivesTopic)));
}

void ViewerWindow::enableEditing(bool enabled) {
    // The Edit menu's commands, in the menu and on the toolbar alike.
    editMenu_->setEnabled(enabled);
    for (QAction* action : editMenu_->actions())
        action->setEnabled(enabled);
}

QAction* ViewerWindow::action(const QString& text) const {
    // Searches every QAction below the window and compares the full text, '&' markers included.
    // The first match wins, and an unknown text gives nullptr.
    for (QAction* candidate : findChildren<QAction*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

void ViewerWindow::warn(const QString& text) const {
    // The text is converted to the CP-1252 bytes the platform message box takes; the const_cast
    // lets this const method pass the window as parent.
    platform::messageBox(const_cast<ViewerWindow*>(this), platform::toCp1252(text).constData(),
                         kViewerCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

bool ViewerWindow::openArchive(const QString& path) {
    // If the pending row cannot be written, the current archive stays shown and nothing else
    // changes.
    if (!finishEdit())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    views_->setCurrentWidget(table_);
    // The table stays hidden while the model loads and is shown again only on success.
    table_->hide();
    pathLabel_->setText(QDir::toNativeSeparators(absolute));
    // A missing file closes the current archive before the warning. showNoData clears every label,
    // so the path is set again afterwards to show which file failed.
    if (!QFileInfo::exists(absolute)) {
        model_.closeArchive();
        showNoData();
        pathLabel_->setText(QDir::toNativeSeparators(absolute));
        warn(tr("The archive file '%1' does not exist.").arg(absolute));
        return false;
    }
    const int code = model_.openArchive(absolute);
    // The path is set again after showNoData clears it, and codeMessage turns the code into the
    // warning text.
    if (code != archive::kArchiveOk) {
        showNoData();
        pathLabel_->setText(QDir::toNativeSeparators(absolute));
        warn(codeMessage(code, absolute));
        return false;
    }
    showStatus();
    // The time stamps keep their width; the value columns share the rest.
    QHeaderView* header = table_->horizontalHeader();
    // All sections are set to stretch first, then column 0 is fixed, so the value columns share
    // whatever width the stamp column leaves.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // Column 0 is as wide as a full stamp sample in the table's font, plus 24 pixels of margin.
    table_->setColumnWidth(0, table_->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) +
                                  24);
    table_->show();
    // Called last because it checks isOpen before enabling the Edit commands.
    showTable();
    markChartStale();
    return true;
}

// Shared by the start and by failed opens: hides the table, disables Edit, clears the labels and
// empties the chart.
void ViewerWindow::showNoData() {
    table_->hide();
    views_->setCurrentWidget(table_);
    enableEditing(false);
    for (QLabel* label : {pathLabel_, sizeLabel_, firstLabel_, lastLabel_})
        label->clear();
    chart_->setData({}, {});
}

void ViewerWindow::showStatus() {
    const ArchiveRecords& records = model_.records();
    // For example, a 2-column archive of 10 records shows "2 columns by 10 rows".
    sizeLabel_->setText(tr("%1 columns by %2 rows").arg(records.columnCount()).arg(records.count()));
    firstLabel_->setText(tr("From %1").arg(QString::fromStdString(displayedStamp(records.firstStamp()))));
    lastLabel_->setText(tr("to %1").arg(QString::fromStdString(displayedStamp(records.lastStamp()))));
}

QStringList ViewerWindow::statusTexts() const {
    return {pathLabel_->text(), sizeLabel_->text(), firstLabel_->text(), lastLabel_->text()};
}

void ViewerWindow::showTable() {
    // Without an open archive this does nothing, so the Table button cannot enable Edit on an
    // empty window.
    if (!model_.records().isOpen())
        return;
    views_->setCurrentWidget(table_);
    table_->show();
    enableEditing(true);
}

void ViewerWindow::showChart() {
    // The chart shows what the file holds: the row being edited goes there first.
    if (!model_.records().isOpen() || !finishEdit())
        return;
    // A stale chart is loaded here if the idle timer has not loaded it yet.
    loadChartIfStale();
    views_->setCurrentWidget(chart_);
    enableEditing(false);
}

void ViewerWindow::markChartStale() {
    chartStale_ = true;
    // The chart data is loaded when the program is next idle, so the chart is ready when asked for.
    QTimer::singleShot(0, this, [this] { loadChartIfStale(); });
}

void ViewerWindow::loadChartIfStale() {
    if (!chartStale_ || !model_.records().isOpen())
        return;
    // The flag is cleared before loading, so later calls do nothing until markChartStale sets it
    // again.
    chartStale_ = false;
    chart_->setData(loadChartData(model_.records()), model_.columnNames());
}

void ViewerWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    rememberMaximisedPlace();
}

void ViewerWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A window manager may place the maximised frame after sizing it.
    rememberMaximisedPlace();
}

void ViewerWindow::rememberMaximisedPlace() {
    // The host's Reposition command places its windows by the maximised viewer's frame.
    if (isMaximized()) {
        const QRect frame = frameGeometry();
        // Only while maximised, each resize or move rewrites Top, Left and Width of the frame in
        // the MaxPosition section of TILMA.INI.
        platform::writeProfileStrings("TILMA.INI", "MaxPosition",
                                      {{"Top", std::to_string(frame.top())},
                                       {"Left", std::to_string(frame.left())},
                                       {"Width", std::to_string(frame.width())}});
    }
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // The row being edited goes to the file before the program ends; when it cannot, the user
    // decides whether to end without it.
    QString error;
    // The user is asked only when writing the row fails. The second button, No, is the default,
    // and any answer but Yes ignores the event, so the window stays open.
    if (!model_.finishEdit(error) &&
        platform::messageBox(this,
                             platform::toCp1252(tr("The row being edited could not be written:\n%1\n\n"
                                                   "Quit and lose the changes to it?")
                                                    .arg(error))
                                 .constData(),
                             kViewerCaption,
                             platform::MB_YESNO | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2) !=
            platform::IDYES) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tilma::smfshow
