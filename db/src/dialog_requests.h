#pragma once

#include "TILMADB32.h"

#include <functional>
#include <string_view>

// What the library's dialogs are asked to show. The dialogs live in the UI part of the library, which
// installs them as the handlers of these requests; the operations that open them only fill a request.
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

// Shows the question dialog (levels 1 and 2) or the block dialog (level 3) and stores the answers
// the user confirms: 1 for OK, 0 when cancelled or when there is no dialog to show it in.
int askQuestions(const QuestionRequest& request);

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

// Shows the custom dialog; OK stores the table.
void editCustomTable(const CustomTableRequest& request);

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

// Shows the event dialog: 1 when it was shown and closed, 0 when there is none to show.
int editEvents(const EventRequest& request);

// Who shows the dialogs, one handler per request; an empty one answers as a dialog that cannot be
// shown (0, nothing stored).
struct DialogHandlers {
    std::function<int(const QuestionRequest&)> askQuestions;
    std::function<void(const CustomTableRequest&)> editCustomTable;
    std::function<int(const EventRequest&)> editEvents;
};

// Installs the handlers for the whole process and returns the previous ones.
DialogHandlers setDialogHandlers(DialogHandlers handlers);

} // namespace tilma::db
