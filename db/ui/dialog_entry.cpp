// The dialogs behind the library's requests: each builds its dialog over the host's main window,
// centres it on the screen and waits for the user.

#include "dialog_entry.h"

#include "block_dialog.h"
#include "custom_dialog.h"
#include "dialog_requests.h"
#include "dialog_support.h"
#include "event_dialog.h"
#include "question_dialog.h"

namespace tilma::db::ui {

namespace {

int run(QDialog& dialog) {
    dialog.adjustSize();
    centreOnScreen(&dialog);
    return dialog.exec();
}

int askQuestions(const QuestionRequest& request) {
    if (!canShowDialogs())
        return 0;
    if (request.level == 1 || request.level == 2) {
        QuestionDialog dialog(request, mainWindow());
        return run(dialog) == QDialog::Accepted ? 1 : 0;
    }
    if (request.level == 3) {
        BlockDialog dialog(request, mainWindow());
        return run(dialog) == QDialog::Accepted ? 1 : 0;
    }
    return 0;
}

void editCustomTable(const CustomTableRequest& request) {
    if (!canShowDialogs())
        return;
    CustomDialog dialog(request, mainWindow());
    run(dialog);
}

int editEvents(const EventRequest& request) {
    if (!canShowDialogs())
        return 0;
    EventDialog dialog(request, mainWindow());
    run(dialog);
    return 1;
}

} // namespace

void installDialogs() {
    setDialogHandlers({askQuestions, editCustomTable, editEvents});
}

} // namespace tilma::db::ui
