#pragma once

#include <QDate>
#include <QTableView>

// The grid of the library's dialogs: a table view with the answer delegate, a calendar for date
// cells on double click, and Tab handling. In the question dialogs Tab and Shift+Tab leave the grid
// for the next or previous control; in the custom dialog they walk the cells, and Tab on the last
// cell reports that the user left the grid forwards.
namespace tilma::db::ui {

class AnswerDelegate;

class AnswerGrid : public QTableView {
    Q_OBJECT
public:
    enum class TabMode { LeavesGrid, WalksCells };
    explicit AnswerGrid(TabMode mode, QWidget* parent = nullptr);

    AnswerDelegate* answerDelegate() const { return delegate_; }
    using QTableView::edit;

    // Shows the calendar of a date cell; the date picked goes into the cell. It opens on the cell's
    // date, else on the first date of the grid (the season's start), else on today.
    void openCalendar(const QModelIndex& index);
    QDate calendarStart(const QModelIndex& index) const;
    // Puts what the open editor holds into its cell and closes it. Return commits an editor only once
    // control is back in the event loop, so a button that acts on the answers calls this first.
    void finishEditing();
    // Moves the focus to the next control of the window, whatever the Tab mode.
    void focusNextControl();

signals:
    // A help or form button of a cell was pressed.
    void buttonClicked(const QModelIndex& index);
    // Tab on the last cell (WalksCells).
    void leftForwards();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool onLastCell() const;

    TabMode mode_;
    AnswerDelegate* delegate_;
};

} // namespace tilma::db::ui
