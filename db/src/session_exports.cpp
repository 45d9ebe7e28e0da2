// The sessions through the C interface: what the dialogs and any other front end call.

#include "TILMADB32.h"
#include "dialog_requests.h"
#include "event_session.h"
#include "operation.h"
#include "question_session.h"
#include "table_session.h"

#include "tilma/platform/guarded.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <memory>

using namespace tilma::db;
using tilma::platform::copyBounded;
using tilma::platform::guarded;

namespace {

// Hands a text out: 1, or 0 with an empty text when there is none to hand.
int handOut(char* out, int capacity, const std::optional<std::string>& value) {
    // With no value, out gets the empty text, so the caller never mistakes an earlier text in the
    // buffer for this one.
    copyBounded(out, capacity, value.value_or(""));
    return value ? 1 : 0;
}

// Hands an outcome out: its result, and its message when there is one.
int handOut(const Outcome& outcome, char* message, int capacity) {
    // The message is copied even when it is empty, which clears the caller's buffer.
    copyBounded(message, capacity, outcome.message);
    return outcome.result;
}

int cellOf(const SessionQuestion& question, int level) {
    // A form question shows as a form cell only at level 3; at levels 1 and 2 it has no cell.
    // Every other question's cell is its format kind.
    if (question.isForm())
        return level == 3 ? TDB_CELL_FORM : TDB_CELL_NONE;
    return int(question.format.kind);
}

} // namespace

extern "C" {

// ---- Question sessions ----

TDB_QuestionSession* TDB_OpenQuestions(int flags, const char* title, int level, int count, const char* keys,
                                       const char* hints, const char* helpReference) {
    return guarded(static_cast<TDB_QuestionSession*>(nullptr), [&]() -> TDB_QuestionSession* {
        // Returns null when there is no connection or when level is outside 1 to 3.
        if (!isConnected() || level < 1 || level > 3)
            return nullptr;
        // count is clamped, so a negative count asks for no questions and a count above
        // kMaxQuestions is cut to kMaxQuestions.
        const QuestionRequest request{flags,      title,   level, std::clamp(count, 0, kMaxQuestions),
                                      text(keys), nullptr, hints, helpReference};
        // Ownership passes to the caller as a raw pointer, which must come back through
        // TDB_CloseQuestions.
        return std::make_unique<TDB_QuestionSession>(request).release();
    });
}

void TDB_CloseQuestions(TDB_QuestionSession* session) {
    // Deleting null does nothing, so the null from a failed open may be passed here.
    delete session;
}

int TDB_QuestionsValue(const TDB_QuestionSession* session, int what) {
    // A null session and an unknown what both give -1.
    if (!session)
        return -1;
    switch (what) {
    case TDB_SESSION_LEVEL:
        return session->level();
    case TDB_SESSION_FLAGS:
        return session->flags();
    case TDB_SESSION_QUESTIONS:
        return session->questionCount();
    case TDB_SESSION_SLOTS:
        return session->slotCount();
    case TDB_SESSION_CELL_WIDTH:
        return session->layout().cellWidth;
    case TDB_SESSION_ANSWER_COLUMNS:
        return session->layout().answerColumns;
    case TDB_SESSION_COMMITTED:
        return session->committed() ? 1 : 0;
    default:
        return -1;
    }
}

int TDB_QuestionsText(const TDB_QuestionSession* session, int what, char* out, int capacity) {
    return guarded(0, [&] {
        // value stays unset for a null session or an unknown what, and handOut turns that into 0
        // and the empty text.
        std::optional<std::string> value;
        if (session && what == TDB_SESSION_CAPTION)
            value = session->caption();
        else if (session && what == TDB_SESSION_HELP_REFERENCE)
            value = session->helpReference();
        else if (session && what == TDB_SESSION_OWNER_NAME)
            value = session->ownerName();
        return handOut(out, capacity, value);
    });
}

int TDB_QuestionValue(const TDB_QuestionSession* session, int question, int what) {
    // question is an index from 0 to questionCount() − 1. Any other index gives -1, as a null
    // session does.
    if (!session || question < 0 || question >= session->questionCount())
        return -1;
    const SessionQuestion& q = session->question(question);
    switch (what) {
    case TDB_QUESTION_TYPE:
        return q.row.type;
    case TDB_QUESTION_CELL:
        return cellOf(q, session->level());
    case TDB_QUESTION_MAX_LENGTH:
        return q.format.maxLength;
    case TDB_QUESTION_DECIMALS:
        return q.format.decimals;
    case TDB_QUESTION_ITEMS:
        return int(q.format.items.size());
    default:
        return -1;
    }
}

int TDB_QuestionText(const TDB_QuestionSession* session, int question, int what, char* out, int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        if (session && question >= 0 && question < session->questionCount()) {
            const SessionQuestion& q = session->question(question);
            // what selects by position: 0 the key, 1 the question text, 2 the help, 3 the status.
            // For example, what 2 hands out q.row.help.
            const std::string* texts[] = {&q.row.key, &q.text, &q.row.help, &q.status};
            if (what >= 0 && what < int(std::size(texts)))
                value = *texts[what];
        }
        return handOut(out, capacity, value);
    });
}

int TDB_QuestionItem(const TDB_QuestionSession* session, int question, int index, char* out, int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        if (session && question >= 0 && question < session->questionCount()) {
            const auto& items = session->question(question).format.items;
            // index counts from 0 over the format's items. An index out of range gives 0 and the
            // empty text.
            if (index >= 0 && index < int(items.size()))
                value = items[size_t(index)];
        }
        return handOut(out, capacity, value);
    });
}

int TDB_Answer(const TDB_QuestionSession* session, int question, int slot, int form, char* out,
               int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        // isCell checks the question and the slot together before any answer is read.
        if (session && session->isCell(question, slot)) {
            const AnswerFormat& format = session->question(question).format;
            const std::string& grid = session->answer(question, slot);
            // The same stored grid answer is handed out in one of three forms. An unknown form
            // gives 0.
            if (form == TDB_FORM_GRID)
                value = grid;
            else if (form == TDB_FORM_SHOWN)
                value = shownFromGrid(format, grid);
            else if (form == TDB_FORM_STORED)
                value = storedFromGrid(format, grid);
        }
        return handOut(out, capacity, value);
    });
}

int TDB_AnswerLocked(const TDB_QuestionSession* session, int question, int slot) {
    // Anything that is not a cell is reported as locked (1).
    if (!session || !session->isCell(question, slot))
        return 1;
    // A question without an answer is reported as locked too, whatever locked() says.
    return !session->question(question).hasAnswer() || session->locked(question, slot) ? 1 : 0;
}

int TDB_TypeAnswer(TDB_QuestionSession* session, int question, int slot, const char* typed) {
    // Returns type's result as an int, or 2 when there is no session.
    return guarded(0, [&] { return session ? int(session->type(question, slot, text(typed))) : 2; });
}

int TDB_CheckAnswers(TDB_QuestionSession* session, char* message, int capacity, int* question, int* slot) {
    return guarded(0, [&] {
        // A null session yields no refusal and therefore 1. A refusal gives 0, its message, and
        // its question and slot. With no refusal the message is emptied and both positions, when
        // their pointers are given, are set to -1.
        const std::optional<Refusal> refusal = session ? session->check() : std::nullopt;
        copyBounded(message, capacity, refusal ? refusal->message : "");
        if (question)
            *question = refusal ? refusal->question : -1;
        if (slot)
            *slot = refusal ? refusal->slot : -1;
        return refusal ? 0 : 1;
    });
}

int TDB_CommitAnswers(TDB_QuestionSession* session, char* message, int capacity) {
    // Returns 2 when there is no session. Otherwise it returns the commit's result, with its
    // message copied into message.
    return guarded(2, [&] { return session ? handOut(session->commit(), message, capacity) : 2; });
}

int TDB_AddSessionBlock(TDB_QuestionSession* session, char* message, int capacity) {
    // Adding and deleting a block both return an Outcome from the session, handed out the same way
    // as a commit.
    return guarded(2, [&] { return session ? handOut(session->addBlock(), message, capacity) : 2; });
}

int TDB_DeleteSessionBlock(TDB_QuestionSession* session, int slot, char* message, int capacity) {
    return guarded(2, [&] { return session ? handOut(session->deleteBlock(slot), message, capacity) : 2; });
}

int TDB_OpenSessionForm(TDB_QuestionSession* session, int question, int slot, void* window, char* error,
                        int capacity) {
    return guarded(0, [&] {
        if (!session)
            return 0;
        // openForm gives a reason when it refuses. A result of 1 means no reason came back, and
        // error is then emptied.
        const auto why = session->openForm(question, slot, window);
        copyBounded(error, capacity, why.value_or(""));
        return why ? 0 : 1;
    });
}

// ---- Table sessions ----

TDB_TableSession* TDB_OpenTable(const char* title, int kind, int columns, int rows, const char* keyPrefix,
                                const char* heading, const char* instructions, const char* headers,
                                const TDB_CellFormat* cellFormats, int formatCount,
                                const char* helpReference) {
    return guarded(static_cast<TDB_TableSession*>(nullptr), [&]() -> TDB_TableSession* {
        // Without a connection no table session is created and null is returned.
        if (!isConnected())
            return nullptr;
        // formatCount is taken as 0 when cellFormats is null, so a count is never paired with a
        // null array.
        const CustomTableRequest request{
            title,        kind,         columns, rows,        text(keyPrefix),
            heading,      instructions, headers, cellFormats, cellFormats ? formatCount : 0,
            helpReference};
        return std::make_unique<TDB_TableSession>(request).release();
    });
}

void TDB_CloseTable(TDB_TableSession* session) {
    delete session;
}

int TDB_TableValue(const TDB_TableSession* session, int what) {
    if (!session)
        return -1;
    switch (what) {
    case TDB_TABLE_ROWS:
        return session->rows();
    case TDB_TABLE_COLUMNS:
        return session->columns();
    case TDB_TABLE_ROWS_VARIABLE:
        return session->rowsVariable() ? 1 : 0;
    case TDB_TABLE_CELL_WIDTH:
        return session->cellWidth();
    default:
        return -1;
    }
}

int TDB_TableText(const TDB_TableSession* session, int what, char* out, int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        if (session) {
            // what selects by position: 0 the caption, 1 the heading, 2 the instructions, 3 the
            // help reference.
            const std::string* texts[] = {&session->caption(), &session->heading(), &session->instructions(),
                                          &session->helpReference()};
            if (what >= 0 && what < int(std::size(texts)))
                value = *texts[what];
        }
        return handOut(out, capacity, value);
    });
}

int TDB_TableColumnTitle(const TDB_TableSession* session, int column, char* out, int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        // column counts from 0 to columns() − 1.
        if (session && column >= 0 && column < session->columns())
            value = session->columnTitle(column);
        return handOut(out, capacity, value);
    });
}

int TDB_TableCell(const TDB_TableSession* session, int row, int column, char* out, int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        if (session && session->isCell(row, column))
            value = session->cell(row, column);
        return handOut(out, capacity, value);
    });
}

int TDB_TableCellKind(const TDB_TableSession* session, int row, int column, int* maxLength) {
    // A null session or a non-cell gives TDB_CELL_NONE and leaves maxLength untouched. Otherwise
    // the result is the cell's format kind, and maxLength is filled when a pointer is given.
    return guarded(int(TDB_CELL_NONE), [&] {
        if (!session || !session->isCell(row, column))
            return int(TDB_CELL_NONE);
        const AnswerFormat format = session->format(row, column);
        if (maxLength)
            *maxLength = format.maxLength;
        return int(format.kind);
    });
}

int TDB_TableCellItem(const TDB_TableSession* session, int row, int column, int index, char* out,
                      int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        if (session && session->isCell(row, column)) {
            const auto items = session->format(row, column).items;
            if (index >= 0 && index < int(items.size()))
                value = items[size_t(index)];
        }
        return handOut(out, capacity, value);
    });
}

int TDB_TypeTableCell(TDB_TableSession* session, int row, int column, const char* typed) {
    // Returns 1 only when there is a session and type accepted the text.
    return guarded(0, [&] { return session && session->type(row, column, text(typed)) ? 1 : 0; });
}

int TDB_InsertTableRow(TDB_TableSession* session) {
    return guarded(0, [&] { return session && session->insertRow() ? 1 : 0; });
}

int TDB_DeleteTableRow(TDB_TableSession* session, int row) {
    return guarded(0, [&] {
        // row counts from 0. An index outside the current rows gives 0 and nothing is deleted.
        if (!session || row < 0 || row >= session->rows())
            return 0;
        session->deleteRow(row);
        return 1;
    });
}

int TDB_CommitTable(TDB_TableSession* session, char* message, int capacity) {
    return guarded(2, [&] { return session ? handOut(session->commit(), message, capacity) : 2; });
}

// ---- Event sessions ----

TDB_EventSession* TDB_OpenEvents(int eventType, const char* helpReference, int level, const char* source,
                                 const char* caption, const char* dateQuestion, int valueKey, int count,
                                 const char* keys) {
    return guarded(static_cast<TDB_EventSession*>(nullptr), [&]() -> TDB_EventSession* {
        if (!isConnected())
            return nullptr;
        // count is clamped to the range 0 to kMaxQuestions, as for question sessions.
        const EventRequest request{eventType, helpReference, level,    text(source),
                                   caption,   dateQuestion,  valueKey, std::clamp(count, 0, kMaxQuestions),
                                   text(keys)};
        return std::make_unique<TDB_EventSession>(request).release();
    });
}

void TDB_CloseEventSession(TDB_EventSession* session) {
    delete session;
}

int TDB_EventsText(const TDB_EventSession* session, int what, char* out, int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        if (session && what == TDB_EVENTS_CAPTION)
            value = session->caption();
        else if (session && what == TDB_EVENTS_HELP_REFERENCE)
            value = session->helpReference();
        else if (session && what == TDB_EVENTS_OWNER_NAME)
            value = session->ownerName();
        return handOut(out, capacity, value);
    });
}

int TDB_EventsValue(const TDB_EventSession* session, int what) {
    if (!session)
        return -1;
    // what 0 gives the level and 1 the number of listed events; any other value gives -1.
    return what == 0 ? session->level() : what == 1 ? int(session->events().size()) : -1;
}

int TDB_ListedEvent(const TDB_EventSession* session, int index, int what, char* out, int capacity) {
    return guarded(0, [&] {
        std::optional<std::string> value;
        if (session && index >= 0 && index < int(session->events().size())) {
            const ListedEvent& event = session->events()[size_t(index)];
            // TDB_EVENT_SHOWN_DATE is not stored; it is derived from the stored date by shownDate.
            if (what == TDB_EVENT_ID)
                value = event.id;
            else if (what == TDB_EVENT_DATE)
                value = event.date;
            else if (what == TDB_EVENT_NAME)
                value = event.name;
            else if (what == TDB_EVENT_SHOWN_DATE)
                value = shownDate(event.date);
        }
        return handOut(out, capacity, value);
    });
}

TDB_QuestionSession* TDB_NewEvent(TDB_EventSession* session) {
    // The pointer is the event session's own new-event question session, not one made by
    // TDB_OpenQuestions, so it is not passed to TDB_CloseQuestions. The question functions above
    // work on it.
    return session ? &session->newEvent() : nullptr;
}

int TDB_NewEventTyped(const TDB_EventSession* session) {
    // Returns 1 when the new event's question session reports changed().
    return session && session->newEvent().changed() ? 1 : 0;
}

int TDB_AddNewEvent(TDB_EventSession* session, char* message, int capacity) {
    return guarded(int(TDB_EVENT_FAILED), [&] {
        std::string why;
        // A null session counts as NotAdded. add fills why, which is copied out even when it is
        // empty.
        const EventAdded added = session ? session->add(why) : EventAdded::NotAdded;
        copyBounded(message, capacity, why);
        return int(added);
    });
}

int TDB_DeleteListedEvent(TDB_EventSession* session, int index, char* message, int capacity) {
    // Returns 2 when there is no session. Otherwise remove takes the listed event's index, and its
    // Outcome is handed out like a commit.
    return guarded(2, [&] { return session ? handOut(session->remove(index), message, capacity) : 2; });
}

} // extern "C"
