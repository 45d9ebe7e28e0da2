// TABLEBROWSE32's window.

#include "table_browser.h"

#include "csv_file.h"
#include "register_tables.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tilma::tools {

namespace {

constexpr const char* kCaption = "TILMA Database";

void tell(QWidget* owner, const std::string& text) {
    platform::messageBox(owner, text.c_str(), kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// Only exactly one is singular: 0 gives "0 rows", 1 gives "1 row", 3 gives "3 rows".
QString rowsText(int count) {
    return count == 1 ? QObject::tr("1 row") : QObject::tr("%1 rows").arg(count);
}

} // namespace

// The widgets start without a parent and are taken over when the layouts place them under the
// central widget; the two models are owned by the window directly.
TableBrowser::TableBrowser(const QString& table, QWidget* parent)
    : QMainWindow(parent), tables_(new QComboBox), filter_(new QLineEdit), view_(new QTableView),
      count_(new QLabel), rows_(new QStandardItemModel(this)), shown_(new QSortFilterProxyModel(this)) {
    setWindowTitle(tr("TILMA Database"));
    setObjectName("tableBrowser");
    tables_->setObjectName("tables");
    filter_->setObjectName("filter");
    view_->setObjectName("rows");
    filter_->setPlaceholderText(tr("Show the rows that hold this text"));
    filter_->setClearButtonEnabled(true);
    tables_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // The view sees only shown_, so sorting and filtering rearrange the proxy and never the rows
    // held in rows_.
    shown_->setSourceModel(rows_);
    shown_->setFilterKeyColumn(-1);
    shown_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    view_->setModel(shown_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSortingEnabled(true);
    view_->setAlternatingRowColors(true);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->verticalHeader()->setVisible(false);

    auto* exportButton = new QPushButton(tr("&Export CSV..."));
    exportButton->setObjectName("exportCsv");
    auto* tableLabel = new QLabel(tr("&Table:"));
    tableLabel->setBuddy(tables_);
    auto* filterLabel = new QLabel(tr("&Filter:"));
    filterLabel->setBuddy(filter_);

    auto* bar = new QHBoxLayout;
    bar->addWidget(tableLabel);
    bar->addWidget(tables_);
    bar->addSpacing(12);
    bar->addWidget(filterLabel);
    bar->addWidget(filter_, 1);
    bar->addWidget(exportButton);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    layout->addWidget(count_);
    setCentralWidget(central);
    resize(900, 560);

    // When the listing fails, the chooser stays empty and no table is shown below.
    if (const auto names = registerTables()) {
        for (const std::string& name : *names)
            tables_->addItem(platform::fromCp1252(name.c_str()));
    } else {
        tell(this, "The register's tables could not be listed.");
    }
    // textActivated is raised for a user's choice, not for the setCurrentIndex in showTable, so
    // showing a table does not call showTable again.
    connect(tables_, &QComboBox::textActivated, this, [this](const QString& name) { showTable(name); });
    connect(filter_, &QLineEdit::textChanged, this, &TableBrowser::setFilter);
    connect(exportButton, &QPushButton::clicked, this, &TableBrowser::askAndExport);

    // MatchFixedString compares without case, so "farms" finds "Farms". No name gives index 0, and
    // an unknown name gives -1, which is reported and then replaced by the first table.
    const int wanted = table.isEmpty() ? 0 : tables_->findText(table, Qt::MatchFixedString);
    if (wanted < 0)
        tell(this, "The register has no table '" + std::string(platform::toCp1252(table).constData()) + "'.");
    if (tables_->count() > 0)
        showTable(tables_->itemText(wanted < 0 ? 0 : wanted));
    updateCount();
}

bool TableBrowser::showTable(const QString& table) {
    const auto contents = readRegisterTable(platform::toCp1252(table).toStdString());
    // On failure the previous table, its chooser entry and its rows stay as they were, since
    // nothing has been changed before this check.
    if (!contents) {
        tell(this,
             "The table '" + std::string(platform::toCp1252(table).constData()) + "' could not be read.");
        return false;
    }
    tables_->setCurrentIndex(tables_->findText(table, Qt::MatchFixedString));
    // Sorting is switched off while rows_ is cleared and refilled, and the indicator is reset to
    // -1 afterwards, so a column sorted on the previous table does not carry over.
    view_->setSortingEnabled(false);
    // clear drops the old header and rows. The proxy keeps its filter text, so the current filter
    // applies to the new table's rows.
    rows_->clear();
    QStringList header;
    for (const std::string& column : contents->columns)
        header << platform::fromCp1252(column.c_str());
    rows_->setHorizontalHeaderLabels(header);
    for (const auto& row : contents->rows) {
        QList<QStandardItem*> items;
        for (const std::string& value : row)
            items << new QStandardItem(platform::fromCp1252(value.c_str()));
        rows_->appendRow(items);
    }
    // Rows stay in the register's order until a column header is clicked.
    shown_->sort(-1);
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->resizeColumnsToContents();
    updateCount();
    return true;
}

// This is reached from the line edit's textChanged and by direct call. The edit is set only when
// its text differs, so the textChanged this raises comes back here once with equal text and stops.
void TableBrowser::setFilter(const QString& text) {
    if (filter_->text() != text)
        filter_->setText(text);
    // This is a fixed string, not a pattern: every character, such as '.' or '*', must appear as
    // typed.
    shown_->setFilterFixedString(text);
    updateCount();
}

// Both the header and the cells are read through shown_, so the file holds the filtered rows in
// the order the grid shows, as UTF-8 from toStdString.
bool TableBrowser::exportCsv(const QString& path) {
    std::vector<std::string> header;
    for (int column = 0; column < shown_->columnCount(); ++column)
        header.push_back(shown_->headerData(column, Qt::Horizontal).toString().toStdString());
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < shown_->rowCount(); ++row) {
        std::vector<std::string>& values = rows.emplace_back();
        for (int column = 0; column < shown_->columnCount(); ++column)
            values.push_back(shown_->index(row, column).data().toString().toStdString());
    }
    std::string why;
    if (!writeCsvFile(path.toStdString(), header, rows, why)) {
        tell(this, why);
        return false;
    }
    // The note stays in the status bar for 5000 ms, for example "1 row written to farms.csv".
    statusBar()->showMessage(tr("%1 written to %2").arg(rowsText(int(rows.size())), path), 5000);
    return true;
}

QString TableBrowser::countText() const {
    return count_->text();
}

void TableBrowser::askAndExport() {
    const QString suggested = tables_->currentText() + ".csv";
    const QString path = QFileDialog::getSaveFileName(this, tr("Export CSV"), suggested,
                                                      tr("Comma-separated text (*.csv);;All files (*)"));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        exportCsv(path);
}

void TableBrowser::updateCount() {
    // Equal counts mean the filter hides nothing ("3 rows"); otherwise the shown count comes
    // before the total, as in "1 of 3 rows".
    if (rows_->rowCount() == shown_->rowCount())
        count_->setText(rowsText(rows_->rowCount()));
    else
        count_->setText(QObject::tr("%1 of %2").arg(shown_->rowCount()).arg(rowsText(rows_->rowCount())));
}

} // namespace tilma::tools
