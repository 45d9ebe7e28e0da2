#pragma once

#include "TILMADB32.h"

#include <string_view>

// What the library asks its users through dialogs, and the views the host installed to show them
// (TDB_RegisterDialogs). The operations that open a dialog fill a request, open a session over it and
// hand the session to the installed view.
namespace tilma::db {

inline constexpr int kEveryQuestionMustBeAnswered = 0x2000;
inline constexpr int kMaxQuestions = 50;
inline constexpr int kAnswerTextCapacity = 1001; // the answers joined with tabs: 1000 characters

// Layout of the next question dialog; back to these defaults after each dialog and at every connect.
struct DialogLayout {
    int cellWidth = 15;
    int answerColumns = 1;
};
DialogLayout& dialogLayout();

// The arguments of TDB_QueryInfo / TDB_GetInfo.
struct QuestionRequest {
    int flags = 0;               // handed to the model's checks; 0x2000: every question must be answered
    const char* title = nullptr; // caption, or null for "TILMA Database"
    int level = 0;               // 1 farm, 2 field, 3 blocks
    int count = 0;               // number of questions
    std::string_view keys;       // their keys joined with tabs
    char* answers = nullptr;     // receives the answers joined with tabs (1001 bytes), or null
    const char* hints = nullptr; // one hint per question joined with tabs, or null
    const char* helpReference = nullptr;
};

// The arguments of TDB_CustomDialog.
struct CustomTableRequest {
    const char* title = nullptr;
    int kind = 15; // key-value store kind
    int columns = 0;
    int rows = 0; // -2: the stored row count, and rows may be added
    std::string_view keyPrefix;
    const char* heading = nullptr;
    const char* instructions = nullptr;
    const char* headers = nullptr; // column titles joined with tabs
    const TDB_CellFormat* formats = nullptr;
    int formatCount = 0;
    const char* helpReference = nullptr;
};

// The arguments of TDB_UserEvent.
struct EventRequest {
    int eventType = 0; // handed to the model's AddEvent
    const char* helpReference = nullptr;
    int level = 2; // owner: 1 farm, 2 field, 3 the active block
    std::string_view source;
    const char* caption = nullptr;
    const char* dateQuestion = nullptr; // null: "Date of New Event"
    int valueKey = 0;
    int count = 0;
    std::string_view keys; // the level-11 question keys joined with tabs
};

// The views installed for the whole process; null where none is.
struct DialogViews {
    TDB_QuestionsView questions = nullptr;
    TDB_TableView table = nullptr;
    TDB_EventsView events = nullptr;
};
DialogViews& dialogViews();

// Shows the question dialog (levels 1 and 2) or the block dialog (level 3) through the installed view:
// 1 when it stored the answers, 0 when cancelled. The dialog layout returns to its defaults.
int askQuestions(const QuestionRequest& request);
// Shows the custom dialog, which stores the table on OK; nothing without a view.
void editCustomTable(const CustomTableRequest& request);
// Shows the event dialog: 1 when it was shown, 0 without a view.
int editEvents(const EventRequest& request);

} // namespace tilma::db
