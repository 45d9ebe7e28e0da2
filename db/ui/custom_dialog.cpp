#include "custom_dialog.h"

#include "answer_grid.h"
#include "custom_grid_model.h"
#include "custom_table.h"
#include "dialog_requests.h"
#include "dialog_support.h"
#include "help_texts.h"
#include "store.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <set>

namespace tilma::db::ui {

namespace {

constexpr int kVariableRows = -2;
constexpr int kTwipsPerCellWidth = 100;
constexpr int kTwipsPerInch = 1440;

QStringList headerTitles(const char* headers, int columns) {
    QStringList titles = fromSuite(headers ? headers : "").split('\t');
    while (titles.size() < columns)
        titles << QString();
    return titles;
}

std::vector<TDB_CellFormat> formatRecords(const CustomTableRequest& request) {
    if (!request.formats || request.formatCount <= 0)
        return {};
    return {request.formats, request.formats + request.formatCount};
}

QString storedCell(const CustomTableRequest& request, int column, int row) {
    return fromSuite(storeRead(request.kind, request.keyPrefix, customCellKey(column, row)).value_or(""));
}

// The cells of a selection as the clipboard carries tables: columns by tabs, rows by line breaks.
QString selectionText(const QModelIndexList& cells) {
    if (cells.isEmpty())
        return {};
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    for (const QModelIndex& cell : cells) {
        top = std::min(top, cell.row());
        left = std::min(left, cell.column());
        bottom = std::max(bottom, cell.row());
        right = std::max(right, cell.column());
    }
    const QAbstractItemModel* model = cells.front().model();
    QStringList lines;
    for (int row = top; row <= bottom; ++row) {
        QStringList values;
        for (int column = left; column <= right; ++column)
            values << model->index(row, column).data(Qt::EditRole).toString();
        lines << values.join('\t');
    }
    return lines.join('\n');
}

} // namespace

CustomDialog::CustomDialog(const CustomTableRequest& request, QWidget* owner)
    : QDialog(owner), request_(request), grid_(new AnswerGrid(AnswerGrid::TabMode::WalksCells, this)) {
    setWindowTitle(captionOf(request.title));
    const int columns = std::max(request.columns, 0);
    model_ =
        new CustomGridModel(columns, headerTitles(request.headers, columns), formatRecords(request), this);
    openedRows_ =
        rowsVariable() ? customTableSize(request.kind, request.keyPrefix, true) : std::max(request.rows, 0);
    for (int row = 0; row < openedRows_; ++row) {
        model_->appendRow();
        for (int column = 0; column < columns; ++column)
            model_->setValue(row, column, storedCell(request, column + 1, row + 1));
    }

    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu("&File");
    file->addAction("&OK", this, &QDialog::accept);
    file->addAction("&Cancel", this, &QDialog::reject);
    QMenu* edit = menus->addMenu("&Edit");
    const auto add = [&](const QString& text, const char* name, QKeySequence keys, auto slot) {
        QAction* action = edit->addAction(text, this, slot);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    };
    add("Cu&t", "cut", QKeySequence::Cut, &CustomDialog::cut);
    add("&Copy", "copy", QKeySequence::Copy, &CustomDialog::copy);
    add("&Paste", "paste", QKeySequence::Paste, &CustomDialog::paste);
    edit->addSeparator();
    add("&Delete Row", "deleteRow", {}, &CustomDialog::deleteRows);
    add("&Insert Row", "insertRow", {}, &CustomDialog::insertRow);
    layout->setMenuBar(menus);

    auto* heading = new QLabel(fromSuite(request.heading ? request.heading : ""), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    auto* instructions = new QLabel(fromSuite(request.instructions ? request.instructions : ""), this);
    instructions->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(instructions);

    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const int columnWidth =
        std::max(dialogLayout().cellWidth, 1) * kTwipsPerCellWidth * logicalDpiX() / kTwipsPerInch;
    int width = grid_->verticalHeader()->sizeHint().width() + 2 * grid_->frameWidth() + 24;
    for (int column = 0; column < columns; ++column) {
        grid_->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    grid_->setMinimumSize(width, 220);
    layout->addWidget(grid_, 1);
    connect(grid_, &AnswerGrid::leftForwards, this, &CustomDialog::insertRow);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("&Help", this);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { showDialogHelp(this, request_.helpReference, kQuestionDialogHelpTopic); });
    setTabOrder(grid_, ok);
}

QAction* CustomDialog::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void CustomDialog::insertRow() {
    grid_->finishEditing();
    if (!rowsVariable()) {
        grid_->focusNextControl();
        return;
    }
    model_->appendRow();
    grid_->setFocus();
    grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

void CustomDialog::deleteRows() {
    grid_->finishEditing();
    std::set<int> rows;
    for (const QModelIndex& cell : grid_->selectionModel()->selectedIndexes())
        rows.insert(cell.row());
    model_->removeRowsAt({rows.begin(), rows.end()});
}

void CustomDialog::copy() {
    grid_->finishEditing();
    QGuiApplication::clipboard()->setText(selectionText(grid_->selectionModel()->selectedIndexes()));
}

void CustomDialog::cut() {
    copy();
    for (const QModelIndex& cell : grid_->selectionModel()->selectedIndexes())
        model_->setValue(cell.row(), cell.column(), QString());
}

void CustomDialog::paste() {
    const QModelIndex start = grid_->currentIndex();
    if (!start.isValid())
        return;
    QString text = QGuiApplication::clipboard()->text();
    if (text.endsWith('\n'))
        text.chop(1);
    const QStringList lines = text.split('\n');
    for (int line = 0; line < lines.size() && start.row() + line < model_->rowCount(); ++line) {
        const QStringList values = QString(lines[line]).remove('\r').split('\t');
        for (int i = 0; i < values.size() && start.column() + i < model_->columnCount(); ++i)
            model_->setData(model_->index(start.row() + line, start.column() + i), values[i], Qt::EditRole);
    }
}

void CustomDialog::store() {
    grid_->finishEditing();
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    const auto write = [&](const std::string& key, const QString& value) {
        storeWrite(request_.kind, request_.keyPrefix, key, toSuite(value));
    };
    write("Rows", QString::number(rows));
    write("Columns", QString::number(columns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            write(customCellKey(column + 1, row + 1), model_->value(row, column));
    // Rows deleted in the dialog are emptied, so that a table of fixed size does not bring them back.
    for (int row = rows; row < openedRows_; ++row)
        for (int column = 0; column < columns; ++column)
            write(customCellKey(column + 1, row + 1), QString());
}

void CustomDialog::accept() {
    store();
    QDialog::accept();
}

} // namespace tilma::db::ui
