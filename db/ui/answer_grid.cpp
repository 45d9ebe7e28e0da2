/*
 * AnswerGrid puts the shared answer delegate on a table view, opens a popup calendar instead of an
 * editor when a date cell is double-clicked, and shapes Tab by its mode. The delegate's
 * buttonClicked is passed on as the grid's own signal, so dialogs only listen to the grid.
 * closeEditor and focusNextPrevChild both ask onLastCell: in WalksCells mode, Tab past the last
 * cell emits leftForwards, while in LeavesGrid mode Tab hands the focus to the window's other
 * controls. finishEditing commits an open editor, so code that reads the model right after sees
 * what was typed.
 */
#include "answer_grid.h"

#include "answer_delegate.h"
#include "cell_format.h"
#include "dialog_support.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QVBoxLayout>

namespace tilma::db::ui {

AnswerGrid::AnswerGrid(TabMode mode, QWidget* parent)
    : QTableView(parent), mode_(mode), delegate_(new AnswerDelegate(this)) {
    setItemDelegate(delegate_);
    // Tab only walks the cells in WalksCells mode; otherwise Tab outside an editor moves the focus
    // among the window's controls.
    setTabKeyNavigation(mode == TabMode::WalksCells);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(SingleSelection);
    setWordWrap(true);
    connect(delegate_, &AnswerDelegate::buttonClicked, this, &AnswerGrid::buttonClicked);
}

QDate AnswerGrid::calendarStart(const QModelIndex& index) const {
    // A cell's edit value is in grid form, for example "04072014" for 7 Apr 2014; any text that is
    // not 8 characters reads as an invalid date.
    const QDate own = dateFromGrid(index.data(Qt::EditRole).toString());
    if (own.isValid())
        return own;
    // An empty date opens on the first date the dialog holds: the season's start, which models ask
    // before its other dates. Only a dialog without any date opens on today.
    const QAbstractItemModel* cells = model();
    // The scan goes row by row, then column by column, so the first readable date in reading order
    // wins; non-date cells are skipped by their FormatRole kind.
    for (int row = 0; cells && row < cells->rowCount(); ++row)
        for (int column = 0; column < cells->columnCount(); ++column) {
            const QModelIndex cell = cells->index(row, column);
            if (cell.data(FormatRole).value<CellFormat>().kind != CellKind::Date)
                continue;
            if (const QDate date = dateFromGrid(cell.data(Qt::EditRole).toString()); date.isValid())
                return date;
        }
    return QDate::currentDate();
}

void AnswerGrid::openCalendar(const QModelIndex& index) {
    // A Qt::Popup frame closes when the user clicks outside it, and WA_DeleteOnClose frees it once
    // it is closed, whether by that click or by a pick.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setObjectName("answerCalendar");
    calendar->setGridVisible(true);
    calendar->setSelectedDate(calendarStart(index));
    layout->addWidget(calendar);
    // A persistent index follows the cell if rows change while the popup is open; if the cell is
    // gone, the pick writes nothing.
    const QPersistentModelIndex cell(index);
    const auto pick = [this, popup, cell](QDate date) {
        if (cell.isValid())
            model()->setData(cell, gridFromDate(date), Qt::EditRole);
        popup->close();
    };
    // Both a click and activation (Enter or double click) pick the date; the popup is the context
    // object, so the connections end when it is deleted.
    connect(calendar, &QCalendarWidget::activated, popup, pick);
    connect(calendar, &QCalendarWidget::clicked, popup, pick);
    popup->adjustSize();
    const QRect cellRect = visualRect(index);
    // visualRect is in viewport coordinates, so it is mapped to global coordinates to put the
    // popup just below the cell.
    popup->move(viewport()->mapToGlobal(cellRect.bottomLeft()));
    popup->show();
    calendar->setFocus();
}

void AnswerGrid::finishEditing() {
    if (state() != EditingState)
        return;
    // The data is committed before the editor is closed with NoHint, so closing neither loses the
    // text nor moves the current cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void AnswerGrid::focusNextControl() {
    // This calls QWidget's version directly and skips this class's override, so leftForwards is
    // never emitted from here.
    QWidget::focusNextPrevChild(true);
}

bool AnswerGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A date is picked from the calendar on double click; typing still edits it.
    if (trigger == DoubleClicked && index.isValid() &&
        index.data(FormatRole).value<CellFormat>().kind == CellKind::Date) {
        // Returning false means no inline editor opens; a date cell that cannot be edited ignores
        // the double click.
        if (index.flags() & Qt::ItemIsEditable)
            openCalendar(index);
        return false;
    }
    return QTableView::edit(index, trigger, event);
}

bool AnswerGrid::onLastCell() const {
    const QModelIndex current = currentIndex();
    // No model or no rows counts as the last cell, so Tab leaves the grid, or reports
    // leftForwards, straight away.
    if (!model() || model()->rowCount() == 0)
        return true;
    return current.isValid() && current.row() == model()->rowCount() - 1 &&
           current.column() == model()->columnCount() - 1;
}

void AnswerGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool forwards = hint == QAbstractItemDelegate::EditNextItem;
    const bool backwards = hint == QAbstractItemDelegate::EditPreviousItem;
    // Only Tab and Shift+Tab hints are handled here; Enter, Escape and the rest close the editor
    // as usual.
    if (!forwards && !backwards) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // In WalksCells mode the view moves to the next or previous cell, except for Tab on the last
    // cell.
    if (mode_ == TabMode::WalksCells && !(forwards && onLastCell())) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // NoHint keeps the view from moving the current cell before control leaves; for example,
    // Shift+Tab in LeavesGrid mode ends in focusNextPrevChild(false).
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (mode_ == TabMode::WalksCells)
        emit leftForwards();
    else
        QWidget::focusNextPrevChild(forwards);
}

bool AnswerGrid::focusNextPrevChild(bool next) {
    // This handles Tab on the last cell when no editor is open, matching what closeEditor does for
    // an open one.
    if (mode_ == TabMode::WalksCells && next && onLastCell()) {
        emit leftForwards();
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

} // namespace tilma::db::ui
