#pragma once

#include "tilma/host/scheduler.h"
#include "tilma/host/ui/schedule_grid.h"

#include <QDialog>

// "TILMA Task Scheduler": every schedule entry in the schedule grid, to add, change and delete.
namespace tilma::host::ui {

class SchedulerDialog : public QDialog {
public:
    // Reads the register's lists and the schedule; `now` dates the rows that "&Add" appends.
    SchedulerDialog(QWidget* owner, SystemClock now);

    ScheduleGrid* grid() const { return grid_; }

    // "&OK": hidden rows with a key are deleted; visible rows whose field and model are found are
    // added or updated; visible rows whose field or model is not found are deleted when they have a
    // key. The rows that could not be stored: none when everything went through.
    int save();
    // True when every row that "&OK" stores is due at a time the scheduler can count to; else says
    // which row is not, makes it current, and is false (the dialog stays open).
    bool nextRunsCountable();

private:
    void addRow();
    void deleteActiveRow();

    ScheduleGrid* grid_;
    SystemClock now_;
};

// Shows the dialog; "&OK" saves it, "&Cancel" changes nothing. True after OK.
bool openScheduler(QWidget* owner, SystemClock now);

} // namespace tilma::host::ui
