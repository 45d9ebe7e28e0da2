#pragma once

#include "archive_table_model.h"

#include <QDateTime>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QStackedWidget;
class QTableView;

// The viewer's main window: the menus and toolbar, the grid of records or the chart of the last 14
// days, and a status bar with the file, its size and its first and last time stamps. The commands
// that take an answer from a dialog are public with that answer as their argument, so that they can
// be driven without the dialog.
namespace tilma::smfshow {

class ChartBox;

// The window caption, which the message boxes share.
inline constexpr char kViewerCaption[] = "TILMA Weather Database Viewer";

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr);

    // Open: shows the archive at `path` (made absolute from the current folder) in the table.
    // Says in a message box why a file that is missing, of another version or damaged cannot be
    // shown, and returns false; the window then shows no data.
    bool openArchive(const QString& path);
    // Edit: the first row of the selection (else the current row) becomes the row being edited.
    void editSelectedRow();
    // Writes the row being edited back. On failure the message box says why and the row stays in
    // edit; false then.
    bool finishEdit();
    // Add: a record at `date` and `time` (seconds dropped) holding -9999 in every column, opened for
    // editing. A time that already has a record opens that one instead of overwriting it.
    bool addRecord(const QDate& date, const QTime& time);
    // Delete: removes the rows of the selected block.
    bool deleteSelectedRows();
    // Add Column: adds the named columns (those the archive lacks) and shows the file again.
    bool addColumns(const QStringList& names);
    // Save As ASCII: the archive as tab-separated text in `target`.
    bool saveAsAscii(const QString& target);
    // Print: every row onto a printer set up by the caller.
    bool printTo(QPrinter& printer);
    // Table and Chart.
    void showTable();
    void showChart();
    // Help (and F1): the suite's page on viewing an archive; a message names the page when the Help
    // folder lacks it.
    void showHelp();

    ArchiveTableModel& model() { return model_; }
    QTableView* table() const { return table_; }
    ChartBox* chart() const { return chart_; }
    QMenu* editMenu() const { return editMenu_; }
    // The status bar's texts: the file, "c columns by n rows", the first and the last stamp.
    QStringList statusTexts() const;
    // The action of a menu command or toolbar button by its menu text ("&Open...", "Chart" ...).
    QAction* action(const QString& text) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCommands();
    void enableEditing(bool enabled);
    void rememberMaximisedPlace();
    void showNoData();
    void showStatus();
    void loadChartIfStale();
    void markChartStale();
    void currentRowLeft(int row);
    bool requireArchive() const;
    // The file's path less its extension, as the archive library names archives; empty (with a
    // message) for a file whose name does not end in ".SMF".
    QString archiveStem();
    void warn(const QString& text) const;

    void openFromDialog();
    void saveFromDialog();
    void printFromDialog();
    void addFromDialog();
    void addColumnsFromDialog();

    ArchiveTableModel model_;
    QStackedWidget* views_;
    QTableView* table_;
    ChartBox* chart_;
    QMenu* editMenu_ = nullptr;
    QLabel* pathLabel_;
    QLabel* sizeLabel_;
    QLabel* firstLabel_;
    QLabel* lastLabel_;
    bool chartStale_ = true;
    bool returningToEdit_ = false;
};

} // namespace tilma::smfshow
