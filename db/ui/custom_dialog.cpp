/*
 * Builds the custom table dialog: Edit menu actions, a heading, a grid in WalksCells mode over
 * CustomGridModel, and OK, Cancel and Help. Edits reach the model through setData, and only OK
 * commits them to the session; a failed commit keeps the dialog open. Tab past the last cell
 * triggers insertRow through leftForwards; if the model adds no row, the focus moves on to the
 * next control. The clipboard carries cells as tab- and line-separated text, both for copy and for
 * paste.
 */
#include "custom_dialog.h"

#include "answer_grid.h"
#include "custom_grid_model.h"
#include "dialog_support.h"
#include "help_texts.h"

#include "tilma/platform/help_key.h"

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

constexpr int kTwipsPerCellWidth = 100;
constexpr int kTwipsPerInch = 1440;

// The cells of a selection as the clipboard carries tables: columns by tabs, rows by line breaks.
QString selectionText(const QModelIndexList& cells) {
    if (cells.isEmpty())
        return {};
    // The bounding rectangle of the selection is copied, including any cells inside it that are
    // not selected: cells (0,0) and (2,1) copy rows 0 to 2 and columns 0 to 1.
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

CustomDialog::CustomDialog(client::Table session, QWidget* owner)
    : QDialog(owner), helpReference_(session.helpReference()),
      grid_(new AnswerGrid(AnswerGrid::TabMode::WalksCells, this)) {
    setWindowTitle(fromSuite(session.caption()));
    const int columns = session.columns();
    model_ = new CustomGridModel(session, this);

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
        // Window shortcuts fire wherever the focus is in the dialog, including in the grid.
        action->setShortcutContext(Qt::WindowShortcut);
    };
    add("Cu&t", "cut", QKeySequence::Cut, &CustomDialog::cut);
    add("&Copy", "copy", QKeySequence::Copy, &CustomDialog::copy);
    add("&Paste", "paste", QKeySequence::Paste, &CustomDialog::paste);
    edit->addSeparator();
    add("&Delete Row", "deleteRow", {}, &CustomDialog::deleteRows);
    add("&Insert Row", "insertRow", {}, &CustomDialog::insertRow);
    layout->setMenuBar(menus);

    auto* heading = new QLabel(fromSuite(session.heading()), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    auto* instructions = new QLabel(fromSuite(session.instructions()), this);
    instructions->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(instructions);

    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Width comes from cellWidth units of 100 twips, with 1440 twips per inch: cellWidth 12 at 96
    // dpi gives 12*100*96/1440 = 80 pixels; cellWidth is at least 1.
    const int columnWidth =
        std::max(session.cellWidth(), 1) * kTwipsPerCellWidth * logicalDpiX() / kTwipsPerInch;
    // The grid's minimum width covers the row header, both frame edges, a 24-pixel margin and
    // every column.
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
            [this] { showDialogHelp(this, helpReference_, kQuestionDialogHelpTopic); });
    platform::bindHelpKey(this, help);
    setTabOrder(grid_, ok);
}

QAction* CustomDialog::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void CustomDialog::insertRow() {
    grid_->finishEditing();
    // When no row is added, Tab on the last cell moves the focus on to the next control.
    if (!model_->appendRow()) {
        grid_->focusNextControl();
        return;
    }
    grid_->setFocus();
    // The first cell of the new row becomes current, so typing goes on there.
    grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

void CustomDialog::deleteRows() {
    grid_->finishEditing();
    // The set merges the rows of several selected cells and passes them in ascending order.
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
    // copy has already committed the editor; each selected cell is then cleared through setData,
    // like any other edit.
    for (const QModelIndex& cell : grid_->selectionModel()->selectedIndexes())
        model_->setData(cell, QString(), Qt::EditRole);
}

void CustomDialog::paste() {
    const QModelIndex start = grid_->currentIndex();
    if (!start.isValid())
        return;
    QString text = QGuiApplication::clipboard()->text();
    // A trailing line break is dropped, so a copied block does not paste an extra empty row; '\r'
    // is removed from CRLF text.
    if (text.endsWith('\n'))
        text.chop(1);
    const QStringList lines = text.split('\n');
    // Pasting starts at the current cell; lines and values beyond the last row or column are
    // dropped, and no rows are added.
    for (int line = 0; line < lines.size() && start.row() + line < model_->rowCount(); ++line) {
        const QStringList values = QString(lines[line]).remove('\r').split('\t');
        for (int i = 0; i < values.size() && start.column() + i < model_->columnCount(); ++i)
            model_->setData(model_->index(start.row() + line, start.column() + i), values[i], Qt::EditRole);
    }
}

void CustomDialog::accept() {
    grid_->finishEditing();
    // Only here do the model's changes go to the session; on failure the dialog stays open with
    // the edits.
    const client::Written stored = model_->session().commit();
    if (!stored.done()) {
        reportNotWritten(this, "The table could not be stored.", stored.message, windowTitle());
        return;
    }
    QDialog::accept();
}

} // namespace tilma::db::ui
