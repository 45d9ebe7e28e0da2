/*
 * Sets up the plain question dialog over a flat question grid and stores its answers on OK.
 */
#include "question_dialog.h"

#include "answer_grid.h"

namespace tilma::db::ui {

QuestionDialog::QuestionDialog(client::Questions session, QWidget* owner) : QuestionFrame(session, owner) {
    setObjectName("questionDialog");
    setGridModel(new QuestionGridModel(session, false));
}

void QuestionDialog::accept() {
    // Ends editing so the last typed answer reaches the session before the checks.
    grid()->finishEditing();
    if (storeAnswers())
        QuestionFrame::accept();
}

} // namespace tilma::db::ui
