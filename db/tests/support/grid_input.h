#pragma once

#include <QAbstractItemView>
#include <QDate>
#include <QModelIndex>
#include <QString>

// Answering the cells of the library's question grids as a user does, for tests that drive the
// dialogs through their widgets.
namespace tilma::db::test {

// Types `text` into a cell's editor and ends with `endKey` (Return commits, Tab commits and moves).
void typeInto(QAbstractItemView* view, const QModelIndex& index, const QString& text,
              Qt::Key endKey = Qt::Key_Return);
// Picks a date from the calendar a double click on a date cell opens.
void pickDate(QAbstractItemView* view, const QModelIndex& index, const QDate& date);
// Clicks the middle of a cell.
void clickCell(QAbstractItemView* view, const QModelIndex& index);
// Chooses `item` in a list cell's drop-down with the keyboard.
void pickInList(QAbstractItemView* view, const QModelIndex& index, const QString& item);

// The answer cell of the question whose text begins with `caption` (the cell right of the text), in
// the first answer column; invalid when no question has that caption.
QModelIndex answerCellOf(const QAbstractItemView* view, const QString& caption);

} // namespace tilma::db::test
