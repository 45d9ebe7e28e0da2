#pragma once

#include "tilma/host/run_list.h"
#include "tilma/host/ui/schedule_grid.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

// The multiple-run list editor: the schedule grid with its Farm, Field, Crop and Model columns.
namespace tilma::host::ui {

// Shows the list in the editor titled `title` (the multiple-run file's name), its farms and crops
// found through each entry's field and model in `choices`. "&Add" appends a row, "&Delete" removes
// the active row at once, "&Help" opens topic 26. On "&OK" `rows` is rebuilt from the grid, leaving
// out rows whose field or model is not chosen or not in `choices`, and true is returned; "&Cancel"
// changes nothing.
bool editRunList(QWidget* parent, const QString& title, std::vector<RunListEntry>& rows,
                 const RegisterChoices& choices);

} // namespace tilma::host::ui
