#include "grid_input.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace tilma::db::test {

void typeInto(QAbstractItemView* view, const QModelIndex& index, const QString& text, Qt::Key endKey) {
    view->setCurrentIndex(index);
    view->edit(index);
    QWidget* editor = view->indexWidget(index);
    ASSERT_NE(editor, nullptr) << "no editor for the cell";
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->clear();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, endKey);
    QCoreApplication::processEvents(); // Return commits from the event loop
}

void pickDate(QAbstractItemView* view, const QModelIndex& index, const QDate& date) {
    // A double click as the window system delivers it: a click, then the double click.
    const QPoint centre = view->visualRect(index).center();
    view->clearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    // Calendars closed before are deleted only when control returns to the event loop.
    QCalendarWidget* calendar = nullptr;
    for (auto* shown : view->findChildren<QCalendarWidget*>("answerCalendar"))
        if (shown->isVisible())
            calendar = shown;
    ASSERT_NE(calendar, nullptr) << "no calendar";
    calendar->setSelectedDate(date);
    QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
}

void clickCell(QAbstractItemView* view, const QModelIndex& index) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void pickInList(QAbstractItemView* view, const QModelIndex& index, const QString& item) {
    view->setCurrentIndex(index);
    view->edit(index);
    auto* list = qobject_cast<QComboBox*>(view->indexWidget(index));
    ASSERT_NE(list, nullptr) << "no list for the cell";
    const int target = list->findText(item);
    ASSERT_GE(target, 0) << item.toStdString();
    // Each step of the arrow keys is a pick, which closes the list: open it again until it is there.
    while (list && list->currentIndex() != target) {
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
        if (!view->indexWidget(index)) {
            view->edit(index);
            list = qobject_cast<QComboBox*>(view->indexWidget(index));
        }
    }
    QCoreApplication::processEvents();
}

QModelIndex answerCellOf(const QAbstractItemView* view, const QString& caption) {
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column + 1 < model->columnCount(); ++column)
            if (model->index(row, column).data().toString().startsWith(caption))
                return model->index(row, column + 1);
    return {};
}

} // namespace tilma::db::test
