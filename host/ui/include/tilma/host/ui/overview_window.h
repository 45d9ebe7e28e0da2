#pragma once

#include "tilma/advice/overview.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <vector>

// The overview window: per farm a row per field and a column per model run for it; each cell shows
// the parts of the overview's cells (the level in its colour, the sentence, the weather it rests on).
// A click on a cell opens the full report; Refresh runs every out-of-date cell again.
namespace tilma::host::ui {

class OverviewWindow : public QWidget {
public:
    explicit OverviewWindow(QWidget* parent = nullptr);

    // Reads the overview again and shows it. False, with the reason in the window, when the register's
    // reports cannot be read.
    bool reload();
    // Runs every out-of-date cell again (a cancellable progress dialog), then reloads.
    void refresh();

    QTableWidget* grid() const { return grid_; }
    const advice::Overview& overview() const { return overview_; }
    // The cell shown at a row and column of the grid, or nullptr (farm rows, the field column, a model
    // not run for the field).
    const advice::OverviewCell* cellAt(int row, int column) const;

private:
    void openReportOf(int row, int column);

    QTableWidget* grid_;
    QLabel* note_;
    QPushButton* refresh_;
    advice::Overview overview_;
    std::vector<std::vector<const advice::OverviewCell*>> cells_; // per grid row, per model column
};

// True when the register lists at least one report: the overview then opens as the host starts.
bool registerHasRuns();

} // namespace tilma::host::ui
