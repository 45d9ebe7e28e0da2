// The operations that open the library's dialogs: each builds its dialog over the host's main
// window, centres it on the screen and waits for the user.

#include "block_dialog.h"
#include "custom_dialog.h"
#include "dialog_requests.h"
#include "dialog_support.h"
#include "event_dialog.h"
#include "question_dialog.h"

namespace tilma::db {

namespace {

int run(QDialog& dialog) {
    dialog.adjustSize();
    ui::centreOnScreen(&dialog);
    return dialog.exec();
}

} // namespace

int askQuestions(const QuestionRequest& request) {
    if (!ui::canShowDialogs())
        return 0;
    if (request.level == 1 || request.level == 2) {
        ui::QuestionDialog dialog(request, ui::mainWindow());
        return run(dialog) == QDialog::Accepted ? 1 : 0;
    }
    if (request.level == 3) {
        ui::BlockDialog dialog(request, ui::mainWindow());
        return run(dialog) == QDialog::Accepted ? 1 : 0;
    }
    return 0;
}

void editCustomTable(const CustomTableRequest& request) {
    if (!ui::canShowDialogs())
        return;
    ui::CustomDialog dialog(request, ui::mainWindow());
    run(dialog);
}

int editEvents(const EventRequest& request) {
    if (!ui::canShowDialogs())
        return 0;
    ui::EventDialog dialog(request, ui::mainWindow());
    run(dialog);
    return 1;
}

} // namespace tilma::db
