#pragma once

#include "TILMADB32.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The current model as the dialogs and the answer check call it back: through the routines the host
// handed over with TDB_RegisterModelCallbacks. A routine that was not handed over accepts
// everything.
namespace tilma::db {

struct StatusCheck {
    int result = 0;              // non-zero: the model wants its states applied
    std::vector<int32_t> states; // one per question, TDB_QUESTION_* bits
    std::string answers;         // the answers text as the model left it (it may rewrite items)
};

// Calls CheckStatus(flags without 0x2000, answers, states) with every state preset to `preset`;
// nullopt when there is no CheckStatus routine.
std::optional<StatusCheck> checkStatus(int flags, std::string_view answers, int count, int32_t preset);

// Calls CheckRange(flags without 0x2000, answers, message): nullopt when the answers are accepted
// (or there is no routine to check them), else the model's message.
std::optional<std::string> checkRange(int flags, std::string_view answers);

// Calls AddEvent(type, answers): its result, or nullopt when there is no AddEvent routine.
std::optional<int> addEvent(int type, std::string_view answers);

// Calls the model's form export `name` with (window, block ID) for a form question of the block
// dialog, with `window` as the main window for the duration of the call. nullopt when the call was
// made, else the reason why not.
std::optional<std::string> callForm(const std::string& name, void* window, const std::string& blockID);

} // namespace tilma::db
