#pragma once

#include "tilma/host/register_lists.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;

// The schedule grid: one row per entry with its next run, frequency, farm, field, crop, model, action
// and last run, the Field list following the row's farm and the Model list its crop. The multiple-run
// list editor shows the same grid with the Farm, Field, Crop and Model columns only.
namespace tilma::host::ui {

// What the grid's lists offer, read from the register when a dialog opens.
struct RegisterChoices {
    std::vector<ListRow> farms;  // ID, name
    std::vector<ListRow> fields; // ID, name, farm ID
    std::vector<ListRow> crops;  // class, class
    std::vector<ListRow> models; // ID, name, class
};
// Every farm, field, crop class and model of the register; lists that cannot be read stay empty.
RegisterChoices readRegisterChoices();

// One row of the grid as keys. Keys the grid's lists do not hold read back empty.
struct ScheduleGridRow {
    QDateTime nextRun;
    int frequency = 1; // 0 hourly, 1 daily, 2 weekly
    std::string farmKey;
    std::string fieldKey;
    std::string crop;
    std::string modelKey;
    int action = 0; // 0 run, 1 to 5 print that page
    QString lastRun;
    std::string key; // the schedule entry; empty for rows added in the dialog
};

class ScheduleGrid : public QTableWidget {
public:
    enum Column { NextDate, NextTime, Frequency, Farm, Field, Crop, Model, Action, LastDate, LastTime, Key };

    ScheduleGrid(RegisterChoices choices, QWidget* parent);

    // Appends a row; its farm and crop fill its Field and Model lists.
    int appendRow(const ScheduleGridRow& row);
    ScheduleGridRow rowAt(int row) const;
    // Hidden rows are the ones deleted in the dialog (their height becomes 0).
    void hideRowForDeletion(int row) { setRowHidden(row, true); }

    // Only Farm, Field, Crop and Model.
    void showRunListColumns();

    QComboBox* combo(int row, Column column) const;
    // Widens every column to show its header and the whole of every cell.
    void fitColumns();

private:
    void fillFields(int row);
    void fillModels(int row);

    RegisterChoices choices_;
};

// The buttons under a grid: "&Add" and "&Delete" on the left calling `add` and `remove`, "&OK",
// "&Cancel" and "&Help" (topic `helpTopic`) on the right; each named after its action ("add", "ok" ...).
// The box's accepted and rejected signals are the caller's to connect.
QDialogButtonBox* addGridButtons(QDialog* dialog, QBoxLayout* layout, int helpTopic,
                                 std::function<void()> add, std::function<void()> remove);

} // namespace tilma::host::ui
