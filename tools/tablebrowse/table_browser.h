#pragma once

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// TABLEBROWSE32's window: a table of the register chosen by name, its rows in a read-only grid, a
// filter that keeps the rows holding its text in any column (without regard to case), and an export
// of the rows shown to comma-separated text.
namespace tilma::tools {

class TableBrowser : public QMainWindow {
    Q_OBJECT
public:
    // Lists the register's tables (the connection must be open) and shows `table`, else the first.
    explicit TableBrowser(const QString& table = {}, QWidget* parent = nullptr);

    // Shows a table by name; false (with a message) when it cannot be read.
    bool showTable(const QString& table);
    void setFilter(const QString& text);
    // Writes the rows shown, with the column names, to `path`; false (with a message) on failure.
    bool exportCsv(const QString& path);

    QComboBox* tableChooser() const { return tables_; }
    QLineEdit* filterEdit() const { return filter_; }
    QTableView* grid() const { return view_; }
    QString countText() const;

private:
    void askAndExport();
    void updateCount();

    QComboBox* tables_;
    QLineEdit* filter_;
    QTableView* view_;
    QLabel* count_;
    QStandardItemModel* rows_;
    QSortFilterProxyModel* shown_;
};

} // namespace tilma::tools
