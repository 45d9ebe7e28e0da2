#pragma once

#include <string_view>

namespace tilma::db {

// What the question dialog is asked to show: the arguments of TDB_QueryInfo / TDB_GetInfo.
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
// the user confirms: 1 for OK, 0 when cancelled.
int askQuestions(const QuestionRequest& request);

} // namespace tilma::db
