// The dialog requests, handed as sessions to the views the host installed.

#include "dialog_requests.h"

#include "event_session.h"
#include "question_session.h"
#include "table_session.h"

#include "tilma/platform/guarded.h"

namespace tilma::db {

// A function-local static, so the views exist from the first call on; registration replaces all
// three together.
DialogViews& dialogViews() {
    static DialogViews installed;
    return installed;
}

int askQuestions(const QuestionRequest& request) {
    int result = 0;
    // A missing view or a level outside 1 to 3 shows nothing and gives 0.
    if (dialogViews().questions && request.level >= 1 && request.level <= 3) {
        TDB_QuestionSession session(request);
        dialogViews().questions(&session);
        result = session.committed() ? 1 : 0;
    }
    // Reset whether or not a dialog was shown, so one dialog's layout never carries into the next.
    dialogLayout() = DialogLayout{};
    return result;
}

void editCustomTable(const CustomTableRequest& request) {
    if (!dialogViews().table)
        return;
    TDB_TableSession session(request);
    dialogViews().table(&session);
}

int editEvents(const EventRequest& request) {
    if (!dialogViews().events)
        return 0;
    TDB_EventSession session(request);
    dialogViews().events(&session);
    return 1;
}

} // namespace tilma::db

extern "C" {

// Null for a view removes that view; the registration always reports 1.
int TDB_RegisterDialogs(TDB_QuestionsView questions, TDB_TableView table, TDB_EventsView events) {
    tilma::db::dialogViews() = {questions, table, events};
    return 1;
}

} // extern "C"
