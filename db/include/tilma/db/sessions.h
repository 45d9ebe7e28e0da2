#pragma once

#include "TILMADB32.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The library's sessions for front ends written in C++: the session functions of TILMADB32.h with
// their texts as std::string (Windows-1252). Nothing here holds state of its own; a session handed
// to a view is borrowed, one a front end opens is closed with its owner.
namespace tilma::db::client {

namespace detail {

inline constexpr int kTextCapacity = 4096;

// A text a session function writes into a buffer of the caller's.
template <typename Read> std::string text(Read read) {
    std::string buffer(size_t(kTextCapacity), '\0');
    read(buffer.data(), kTextCapacity);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

} // namespace detail

// What a write of a session came to: done, or the result code and the message for the user.
struct Written {
    int result = 1; // 1 done, 2 a statement failed (nothing written), 3 no connection
    std::string message;
    bool done() const { return result == 1; }
};

// Why the answers cannot be stored yet, and the answer cell to go to (-1 when the model refused).
struct Refusal {
    std::string message;
    int question = -1;
    int slot = -1;
};

// The questions of a question dialog (TDB_QuestionSession).
class Questions {
public:
    explicit Questions(TDB_QuestionSession* session) : session_(session) {}
    TDB_QuestionSession* handle() const { return session_; }
    explicit operator bool() const { return session_ != nullptr; }

    int level() const { return value(TDB_SESSION_LEVEL); }
    int flags() const { return value(TDB_SESSION_FLAGS); }
    int questionCount() const { return value(TDB_SESSION_QUESTIONS); }
    int slotCount() const { return value(TDB_SESSION_SLOTS); }
    int cellWidth() const { return value(TDB_SESSION_CELL_WIDTH); }
    int answerColumns() const { return value(TDB_SESSION_ANSWER_COLUMNS); }
    bool committed() const { return value(TDB_SESSION_COMMITTED) == 1; }
    std::string caption() const { return sessionText(TDB_SESSION_CAPTION); }
    std::string helpReference() const { return sessionText(TDB_SESSION_HELP_REFERENCE); }
    std::string ownerName() const { return sessionText(TDB_SESSION_OWNER_NAME); }

    int type(int q) const { return TDB_QuestionValue(session_, q, TDB_QUESTION_TYPE); }
    int cell(int q) const { return TDB_QuestionValue(session_, q, TDB_QUESTION_CELL); }
    int maxLength(int q) const { return TDB_QuestionValue(session_, q, TDB_QUESTION_MAX_LENGTH); }
    std::string key(int q) const { return questionText(q, TDB_QUESTION_KEY); }
    std::string text(int q) const { return questionText(q, TDB_QUESTION_TEXT); }
    std::string help(int q) const { return questionText(q, TDB_QUESTION_HELP); }
    std::string status(int q) const { return questionText(q, TDB_QUESTION_STATUS); }
    std::vector<std::string> items(int q) const {
        std::vector<std::string> items;
        const int count = TDB_QuestionValue(session_, q, TDB_QUESTION_ITEMS);
        for (int i = 0; i < count; ++i)
            items.push_back(
                detail::text([&](char* out, int n) { TDB_QuestionItem(session_, q, i, out, n); }));
        return items;
    }
    // The question whose key is `key` (compared as it stands), or -1.
    int questionKeyed(const std::string& key) const {
        for (int q = 0; q < questionCount(); ++q)
            if (this->key(q) == key)
                return q;
        return -1;
    }

    std::string answer(int q, int slot = 0, int form = TDB_FORM_GRID) const {
        return detail::text([&](char* out, int n) { TDB_Answer(session_, q, slot, form, out, n); });
    }
    std::string shown(int q, int slot = 0) const { return answer(q, slot, TDB_FORM_SHOWN); }
    bool locked(int q, int slot = 0) const { return TDB_AnswerLocked(session_, q, slot) != 0; }
    // 1 taken, 0 cannot be read, 2 the cell takes no answer.
    int typeAnswer(int q, int slot, const std::string& typed) {
        return TDB_TypeAnswer(session_, q, slot, typed.c_str());
    }

    std::optional<Refusal> check() {
        Refusal refusal;
        int accepted = 0;
        refusal.message = detail::text([&](char* out, int n) {
            accepted = TDB_CheckAnswers(session_, out, n, &refusal.question, &refusal.slot);
        });
        if (accepted == 1)
            return std::nullopt;
        return refusal;
    }
    Written commit() {
        return written([&](char* out, int n) { return TDB_CommitAnswers(session_, out, n); });
    }
    Written addBlock() {
        return written([&](char* out, int n) { return TDB_AddSessionBlock(session_, out, n); });
    }
    Written deleteBlock(int slot) {
        return written([&](char* out, int n) { return TDB_DeleteSessionBlock(session_, slot, out, n); });
    }
    // nullopt when the form was called, else why not.
    std::optional<std::string> openForm(int q, int slot, void* window) {
        int called = 0;
        std::string why = detail::text(
            [&](char* out, int n) { called = TDB_OpenSessionForm(session_, q, slot, window, out, n); });
        return called == 1 ? std::nullopt : std::optional<std::string>(why);
    }

private:
    int value(int what) const { return TDB_QuestionsValue(session_, what); }
    std::string sessionText(int what) const {
        return detail::text([&](char* out, int n) { TDB_QuestionsText(session_, what, out, n); });
    }
    std::string questionText(int q, int what) const {
        return detail::text([&](char* out, int n) { TDB_QuestionText(session_, q, what, out, n); });
    }
    template <typename Write> static Written written(Write write) {
        Written outcome;
        outcome.message = detail::text([&](char* out, int n) { outcome.result = write(out, n); });
        return outcome;
    }

    TDB_QuestionSession* session_;
};

// The free table of a custom dialog (TDB_TableSession).
class Table {
public:
    explicit Table(TDB_TableSession* session) : session_(session) {}
    TDB_TableSession* handle() const { return session_; }
    explicit operator bool() const { return session_ != nullptr; }

    int rows() const { return TDB_TableValue(session_, TDB_TABLE_ROWS); }
    int columns() const { return TDB_TableValue(session_, TDB_TABLE_COLUMNS); }
    bool rowsVariable() const { return TDB_TableValue(session_, TDB_TABLE_ROWS_VARIABLE) == 1; }
    int cellWidth() const { return TDB_TableValue(session_, TDB_TABLE_CELL_WIDTH); }
    std::string caption() const { return tableText(TDB_TABLE_CAPTION); }
    std::string heading() const { return tableText(TDB_TABLE_HEADING); }
    std::string instructions() const { return tableText(TDB_TABLE_INSTRUCTIONS); }
    std::string helpReference() const { return tableText(TDB_TABLE_HELP_REFERENCE); }
    std::string columnTitle(int column) const {
        return detail::text([&](char* out, int n) { TDB_TableColumnTitle(session_, column, out, n); });
    }

    std::string cell(int row, int column) const {
        return detail::text([&](char* out, int n) { TDB_TableCell(session_, row, column, out, n); });
    }
    int cellKind(int row, int column, int* maxLength = nullptr) const {
        return TDB_TableCellKind(session_, row, column, maxLength);
    }
    std::vector<std::string> items(int row, int column) const {
        std::vector<std::string> items;
        for (int i = 0;; ++i) {
            int found = 0;
            std::string item = detail::text(
                [&](char* out, int n) { found = TDB_TableCellItem(session_, row, column, i, out, n); });
            if (found != 1)
                return items;
            items.push_back(std::move(item));
        }
    }
    bool typeCell(int row, int column, const std::string& typed) {
        return TDB_TypeTableCell(session_, row, column, typed.c_str()) == 1;
    }
    bool insertRow() { return TDB_InsertTableRow(session_) == 1; }
    bool deleteRow(int row) { return TDB_DeleteTableRow(session_, row) == 1; }
    Written commit() {
        Written outcome;
        outcome.message =
            detail::text([&](char* out, int n) { outcome.result = TDB_CommitTable(session_, out, n); });
        return outcome;
    }

private:
    std::string tableText(int what) const {
        return detail::text([&](char* out, int n) { TDB_TableText(session_, what, out, n); });
    }

    TDB_TableSession* session_;
};

// The events of an event dialog and the new event (TDB_EventSession).
class Events {
public:
    explicit Events(TDB_EventSession* session) : session_(session) {}
    TDB_EventSession* handle() const { return session_; }
    explicit operator bool() const { return session_ != nullptr; }

    int level() const { return TDB_EventsValue(session_, 0); }
    int eventCount() const { return TDB_EventsValue(session_, 1); }
    std::string caption() const { return eventsText(TDB_EVENTS_CAPTION); }
    std::string helpReference() const { return eventsText(TDB_EVENTS_HELP_REFERENCE); }
    std::string ownerName() const { return eventsText(TDB_EVENTS_OWNER_NAME); }
    // A value of a listed event: TDB_EVENT_ID, _DATE, _NAME or _SHOWN_DATE.
    std::string event(int index, int what) const {
        return detail::text([&](char* out, int n) { TDB_ListedEvent(session_, index, what, out, n); });
    }

    Questions newEvent() const { return Questions(TDB_NewEvent(session_)); }
    bool typed() const { return TDB_NewEventTyped(session_) == 1; }
    // TDB_EVENT_ADDED, _NOT_ADDED, _FAILED or _WITHOUT_DATE, with the message for the user.
    Written add() {
        Written outcome;
        outcome.message =
            detail::text([&](char* out, int n) { outcome.result = TDB_AddNewEvent(session_, out, n); });
        return outcome;
    }
    Written remove(int index) {
        Written outcome;
        outcome.message = detail::text(
            [&](char* out, int n) { outcome.result = TDB_DeleteListedEvent(session_, index, out, n); });
        return outcome;
    }

private:
    std::string eventsText(int what) const {
        return detail::text([&](char* out, int n) { TDB_EventsText(session_, what, out, n); });
    }

    TDB_EventSession* session_;
};

// Sessions a front end opens itself, closed when their owner goes.
class OwnedQuestions : public Questions {
public:
    OwnedQuestions(int flags, const char* title, int level, int count, const char* keys,
                   const char* hints = nullptr, const char* helpReference = nullptr)
        : Questions(TDB_OpenQuestions(flags, title, level, count, keys, hints, helpReference)) {}
    ~OwnedQuestions() { TDB_CloseQuestions(handle()); }
    OwnedQuestions(const OwnedQuestions&) = delete;
    OwnedQuestions& operator=(const OwnedQuestions&) = delete;
};

} // namespace tilma::db::client
