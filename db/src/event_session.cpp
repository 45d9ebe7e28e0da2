/*
 * Backs the event dialog. On construction the session keeps its own copy of the request's texts,
 * lists the owner's stored events through the TDB_ListEvents cursor and builds the new-event
 * questions: a date question followed by the level-11 questions of the request's keys. add joins
 * the answers with tabs and hands them to the model's addEvent; remove deletes one listed event by
 * its index. Both read the list again after a success, so an index given to remove refers to the
 * list as last read.
 */
#include "event_session.h"

#include "answers.h"
#include "model_callbacks.h"
#include "run_context.h"
#include "statement.h"

#include "TILMADB32.h"

namespace tilma::db {

namespace {

constexpr int kDateType = 5;
constexpr int kEventLevel = 11;
constexpr int kEventRowCapacity = 300;
constexpr const char* kDateMissing = "Please enter a date";

std::vector<SessionQuestion> newEventQuestions(const EventRequest& request) {
    QuestionRow date;
    date.question = request.dateQuestion ? request.dateQuestion : "Date of New Event";
    date.type = kDateType;
    // The date question comes first, so answer(0, 0) in add is the date and the event answers
    // follow it in request order.
    std::vector<SessionQuestion> questions{makeQuestion(date, {})};
    for (SessionQuestion& q : loadQuestions(kEventLevel, request.keys, request.count, {}))
        questions.push_back(std::move(q));
    return questions;
}

// An answer as AddEvent reads it: dates as date texts, the rest as the question dialog stores it.
std::string eventAnswer(const SessionQuestion& q, const std::string& grid) {
    return q.format.kind == CellKind::Date ? dateTextFromGrid(grid) : storedFromGrid(q.format, grid);
}

} // namespace

EventSession::EventSession(const EventRequest& request)
    : request_(request), source_(request.source),
      caption_(request.caption && *request.caption ? request.caption : "TILMA Database"),
      helpReference_(text(request.helpReference)), newEvent_(newEventQuestions(request)) {
    // request_.source still views the caller's text; pointing it at the owned copy keeps it valid
    // after the constructor returns.
    request_.source = source_;
    readEvents();
}

std::string EventSession::ownerName() const {
    return quickInfo(request_.level == 1 ? 1 : 2, "Name").value_or("");
}

void EventSession::readEvents() {
    events_.clear();
    // Only level 3 narrows the list to a block, the active one; the other levels pass 0.
    const int block = request_.level == 3 ? currentBlocks().active : 0;
    char row[kEventRowCapacity] = {};
    // The list call itself brings the first row, and each later row comes from TDB_GetNextEvent
    // while it gives 1; an ascending flag of 0 puts the newest first. The first three tab items
    // are the ID, date and event name.
    for (int found = TDB_ListEvents(request_.level, block, source_.c_str(), request_.valueKey, 0, row);
         found == 1; found = TDB_GetNextEvent(row)) {
        const std::string_view listed(row);
        events_.push_back({std::string(tabItem(listed, 0)), std::string(tabItem(listed, 1)),
                           std::string(tabItem(listed, 2))});
    }
    // Closed on every path, also when the list found nothing or failed.
    TDB_CloseEvents();
}

EventAdded EventSession::add(std::string& message) {
    message.clear();
    if (newEvent_.answer(0, 0).empty()) {
        message = kDateMissing;
        return EventAdded::WithoutDate;
    }
    std::string answers;
    for (int q = 0; q < newEvent_.questionCount(); ++q) {
        if (q > 0)
            answers += '\t';
        answers += eventAnswer(newEvent_.question(q), newEvent_.answer(q, 0));
    }
    // The model stores the event with statements of its own; the last one's failure is the event's.
    odbc().lastStatementError.clear();
    const auto added = addEvent(request_.eventType, answers);
    if (!odbc().lastStatementError.empty()) {
        message = odbc().lastStatementError;
        return EventAdded::Failed;
    }
    // No result or a result of 0 is NotAdded, and the answers stay for another try.
    if (!added || *added == 0)
        return EventAdded::NotAdded;
    readEvents();
    newEvent_.clear();
    return EventAdded::Added;
}

Outcome EventSession::remove(int index) {
    if (index < 0 || index >= int(events_.size()))
        return {2, "There is no such event."};
    if (TDB_DeleteEvent(events_[size_t(index)].id.c_str()) != 1) {
        const std::string& driver = odbc().lastStatementError;
        // 3 when the connection is gone, else 2; the driver's message is preferred when there is
        // one. The list is not read again on failure.
        return {isConnected() ? 2 : 3, driver.empty() ? "The event could not be deleted." : driver};
    }
    readEvents();
    return {};
}

} // namespace tilma::db
