// The dialog requests, handed to whoever shows the dialogs.

#include "dialog_requests.h"

#include <utility>

namespace tilma::db {

namespace {

DialogHandlers& handlers() {
    static DialogHandlers installed;
    return installed;
}

} // namespace

int askQuestions(const QuestionRequest& request) {
    const auto& ask = handlers().askQuestions;
    return ask ? ask(request) : 0;
}

void editCustomTable(const CustomTableRequest& request) {
    if (const auto& edit = handlers().editCustomTable)
        edit(request);
}

int editEvents(const EventRequest& request) {
    const auto& edit = handlers().editEvents;
    return edit ? edit(request) : 0;
}

DialogHandlers setDialogHandlers(DialogHandlers installed) {
    return std::exchange(handlers(), std::move(installed));
}

} // namespace tilma::db
