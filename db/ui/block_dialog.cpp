/*
 * BlockDialog adds Add and Delete block buttons to QuestionFrame. Each action first commits the
 * open editor, then calls the session; on success the grid gets a new QuestionGridModel over the
 * same session, so its answer columns match the new blocks. On failure the error is reported and
 * the current model stays.
 */
#include "block_dialog.h"

#include "answer_grid.h"
#include "dialog_support.h"

#include "tilma/platform/message_box.h"

#include <QPushButton>

namespace tilma::db::ui {

BlockDialog::BlockDialog(client::Questions session, QWidget* owner) : QuestionFrame(session, owner) {
    setObjectName("blockDialog");
    showBlockButtons();
    connect(addButton(), &QPushButton::clicked, this, &BlockDialog::addBlock);
    connect(deleteButton(), &QPushButton::clicked, this, &BlockDialog::deleteBlock);
    setGridModel(new QuestionGridModel(session, true));
}

void BlockDialog::addBlock() {
    grid()->finishEditing();
    const client::Written added = gridModel()->session().addBlock();
    if (!added.done()) {
        reportNotWritten(this, "The block could not be added.", added.message, windowTitle());
        return;
    }
    setGridModel(new QuestionGridModel(gridModel()->session(), true));
}

void BlockDialog::deleteBlock() {
    grid()->finishEditing();
    const QuestionGridModel::Cell cell = gridModel()->cellAt(grid()->currentIndex());
    // Only a cell in the answer column of an existing block names a block to delete; every other
    // cell is ignored.
    if (cell.part != QuestionGridModel::Part::Answer || cell.slot >= gridModel()->slotCount())
        return;
    const client::Written deleted = gridModel()->session().deleteBlock(cell.slot);
    if (!deleted.done()) {
        reportNotWritten(this, "The block could not be deleted.", deleted.message, windowTitle());
        return;
    }
    setGridModel(new QuestionGridModel(gridModel()->session(), true));
}

void BlockDialog::openForm(const QuestionGridModel::Cell& cell) {
    const std::string& name = gridModel()->question(cell.question).key;
    // openForm returns an error only when there is one to show; with none, nothing is shown.
    if (const auto error = gridModel()->session().openForm(cell.question, cell.slot, this))
        platform::messageBox(this, error->c_str(), name.c_str(),
                             platform::MB_OK | platform::MB_ICONINFORMATION);
}

void BlockDialog::accept() {
    grid()->finishEditing();
    // The dialog closes only when storeAnswers succeeds; otherwise it stays open with the answers.
    if (storeAnswers())
        QuestionFrame::accept();
}

} // namespace tilma::db::ui
