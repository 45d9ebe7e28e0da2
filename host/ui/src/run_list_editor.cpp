// The multiple-run list editor on the schedule grid.

#include "tilma/host/ui/run_list_editor.h"

#include "tilma/host/ui/host_help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace tilma::host::ui {

namespace {

// Index of the farm key in a fields row; kModelClass is the index of the class in a models row.
constexpr std::size_t kFieldFarm = 2;
constexpr std::size_t kModelClass = 2;

// Value `at` of the row whose first value is `key`; empty when there is none.
std::string valueOf(const std::vector<ListRow>& rows, const std::string& key, std::size_t at) {
    // The first row whose key matches wins; for rows {{"F1", "x", "K"}}, key "F1" at 2 gives "K",
    // and at 5 gives an empty string.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&key](const ListRow& r) { return !r.empty() && r[0] == key; });
    return row != rows.end() && row->size() > at ? (*row)[at] : std::string();
}

} // namespace

bool editRunList(QWidget* parent, const QString& title, std::vector<RunListEntry>& rows,
                 const RegisterChoices& choices) {
    QDialog dialog(parent);
    dialog.setObjectName("runListEditor");
    dialog.setWindowTitle(title);
    auto* grid = new ScheduleGrid(choices, &dialog);
    // Only the Farm, Field, Crop and Model columns show while a run list is edited.
    grid->showRunListColumns();
    for (const RunListEntry& entry : rows) {
        ScheduleGridRow row;
        row.fieldKey = entry.fieldKey;
        // Farm and crop are looked up in the register so the grid can offer and select the
        // matching field and model.
        row.farmKey = valueOf(choices.fields, entry.fieldKey, kFieldFarm);
        row.modelKey = entry.modelKey;
        row.crop = valueOf(choices.models, entry.modelKey, kModelClass);
        grid->appendRow(row);
    }
    grid->fitColumns();
    grid->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid, 1);
    QDialogButtonBox* buttons = addGridButtons(
        &dialog, layout, topic::kRunListEditor,
        [grid] {
            // The new row starts empty, with the Farm cell current.
            grid->setCurrentCell(grid->appendRow({}), ScheduleGrid::Farm);
            grid->fitColumns();
        },
        [grid] {
            // With no current row, Delete does nothing.
            if (grid->currentRow() >= 0)
                grid->removeRow(grid->currentRow());
        });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(640, 320);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The rows are replaced only on OK, and rows lacking a field or a model are dropped.
    rows.clear();
    for (int row = 0; row < grid->rowCount(); ++row) {
        const ScheduleGridRow r = grid->rowAt(row);
        if (!r.fieldKey.empty() && !r.modelKey.empty())
            rows.push_back({r.fieldKey, r.modelKey});
    }
    return true;
}

} // namespace tilma::host::ui
