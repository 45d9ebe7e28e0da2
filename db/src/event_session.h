#pragma once

#include "dialog_requests.h"
#include "question_session.h"

#include <string>
#include <vector>

// What the event dialog shows and does, without the dialog: the events of an owner, source and kind
// stored so far (newest first), the date and answers of a new event, and adding it through the
// current model's AddEvent (TDB_EventSession in the C interface).
namespace tilma::db {

// What adding the new event came to; the numbers are those of the C interface.
enum class EventAdded { NotAdded = 0, Added = 1, Failed = 2, WithoutDate = 7 };

struct ListedEvent {
    std::string id;
    std::string date; // a date text
    std::string name;
};

class EventSession {
public:
    explicit EventSession(const EventRequest& request);

    const std::string& caption() const { return caption_; }
    const std::string& helpReference() const { return helpReference_; }
    int level() const { return request_.level; }
    // The farm's name for level 1, else the field's.
    std::string ownerName() const;

    const std::vector<ListedEvent>& events() const { return events_; }
    // The new event: a date question ("Date of New Event" unless the request names it), then the
    // request's event questions.
    TDB_QuestionSession& newEvent() { return newEvent_; }
    const TDB_QuestionSession& newEvent() const { return newEvent_; }

    // Hands the date text and the answers (joined with tabs) to the model's AddEvent. Added: the
    // list is read again and the answers are cleared. Failed: the statement that stores it failed
    // (the driver's message in `message`); answers stay. WithoutDate: nothing was asked of the model.
    EventAdded add(std::string& message);
    // Deletes a listed event and reads the list again.
    Outcome remove(int index);

private:
    void readEvents();

    EventRequest request_;
    std::string source_;
    std::string caption_;
    std::string helpReference_;
    TDB_QuestionSession newEvent_; // as the C interface hands it out

    std::vector<ListedEvent> events_;
};

} // namespace tilma::db

// The session as the C interface hands it out.
struct TDB_EventSession : tilma::db::EventSession {
    using EventSession::EventSession;
};
