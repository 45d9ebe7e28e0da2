#pragma once

#include <optional>
#include <string>
#include <vector>

// The current model of the library's tests, inside the test program: while a ScriptedModel lives,
// its routines are the ones handed over with TDB_RegisterModelCallbacks, and it notes every call.
namespace tilma::db::test {

class ScriptedModel {
public:
    ScriptedModel();  // registers its routines
    ~ScriptedModel(); // takes them back
    ScriptedModel(const ScriptedModel&) = delete;
    ScriptedModel& operator=(const ScriptedModel&) = delete;

    // CheckStatus sets these states, question by question, and replaces the answers with `rewrite`.
    std::vector<int> states;
    std::optional<std::string> rewrite;
    // CheckRange refuses with this message.
    std::optional<std::string> refusal;

    // The calls so far, one line each: the routine, its first argument and the answers with tabs
    // shown as '|' ("CheckStatus 0 x||"); AddEvent stores a field event of source "TEST", kind 1,
    // named by its second answer (after asking whether to replace one on that day); the form
    // "SprayForm" notes its block and whether the dialog was the main window ("SprayForm 2 owned"),
    // any other form name is refused.
    std::vector<std::string> calls;
    // The first call that starts with `prefix`, or the empty text.
    std::string firstCall(const std::string& prefix) const;
};

} // namespace tilma::db::test
