#pragma once

#include "export.h"

#include "tilma/models/model_plugin.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The exports of the current model that the dialogs call back: CheckStatus and CheckRange while the
// user answers questions, AddEvent from the event dialog, and the form exports of block questions.
// The model file (the current model file in the Models folder) is loaded for each call and unloaded
// afterwards. A model that cannot be loaded or lacks the export accepts everything.
namespace tilma::db {

// The current model plug-in; empty when it cannot be loaded (`error` then holds the system's text).
TILMADB_INTERNAL models::ModelPlugin loadCurrentModel(std::string* error = nullptr);

struct StatusCheck {
    int result = 0;              // non-zero: the model wants its states applied
    std::vector<int32_t> states; // one per question, MODEL_QUESTION_* bits
    std::string answers;         // the answers text as the model left it (it may rewrite items)
};

// Calls CheckStatus(flags without 0x2000, answers, states) with every state preset to `preset`;
// nullopt when the model or its export is missing.
TILMADB_INTERNAL std::optional<StatusCheck> checkStatus(int flags, std::string_view answers, int count,
                                                        int32_t preset);

// Calls CheckRange(flags without 0x2000, answers, message): nullopt when the answers are accepted
// (or the model cannot check them), else the model's message.
TILMADB_INTERNAL std::optional<std::string> checkRange(int flags, std::string_view answers);

// Calls AddEvent(type, answers): its result, or nullopt when the model has no AddEvent.
TILMADB_INTERNAL std::optional<int> addEvent(int type, std::string_view answers);

// Calls the model export named `name` with (window, block ID) for a form question of the block
// dialog, with `window` as the main window for the duration of the call. nullopt when the call was
// made, else the system's text for the failed look-up.
TILMADB_INTERNAL std::optional<std::string> callForm(const std::string& name, void* window,
                                                     const std::string& blockID);

} // namespace tilma::db
