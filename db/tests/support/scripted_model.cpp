/*
 * Supplies the library's model callbacks from a test's script. The constructor registers four free
 * functions and points a file-level pointer at itself, so the most recently constructed instance
 * gets every call. Each callback appends a line to calls, with tabs shown as bars, and answers
 * from the fields the test set. The destructor unregisters the callbacks before clearing the
 * pointer.
 */
#include "scripted_model.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/text.h"

#include <cstring>

namespace tilma::db::test {

namespace {

ScriptedModel* current = nullptr;

std::string shown(std::string text) {
    for (char& c : text)
        if (c == '\t')
            c = '|';
    return text;
}

std::string item(const char* answers, int index) {
    char value[256] = {};
    TRH_GetTabDelimitedItem(value, sizeof value, answers, index);
    return value;
}

int checkStatus(int dialog, char* answers, int* states) {
    current->calls.push_back("CheckStatus " + std::to_string(dialog) + " " + shown(answers));
    // Only as many states as the test supplied are written; later entries keep what the caller
    // passed in.
    for (size_t i = 0; i < current->states.size(); ++i)
        states[i] = current->states[i];
    if (current->rewrite)
        platform::copyBounded(answers, 1001, *current->rewrite);
    return 1;
}

int checkRange(int dialog, const char* answers, char* message) {
    current->calls.push_back("CheckRange " + std::to_string(dialog) + " " + shown(answers));
    // Without a refusal every range check passes. Otherwise the refusal is copied into the
    // 256-byte message and 0 is returned.
    if (!current->refusal)
        return 1;
    platform::copyBounded(message, 256, *current->refusal);
    return 0;
}

int addEvent(int type, const char* answers) {
    current->calls.push_back("AddEvent " + std::to_string(type) + " " + shown(answers));
    const std::string date = item(answers, 0);
    const std::string name = item(answers, 1);
    // The event is added only when TDB_QueryOverwriteEvent returns 0. Its date and name are the
    // first two tab-separated answers.
    if (TDB_QueryOverwriteEvent(2, 0, date.c_str(), "TEST", "", 1) != 0)
        return 0;
    return TDB_AddEvent(2, 0, date.c_str(), "TEST", name.c_str(), 1, nullptr) == 1;
}

int form(const char* name, void* window, const char* blockID, char* error, int capacity) {
    // SprayForm is the only form known here; any other name fails with an undefined-symbol
    // message.
    if (std::strcmp(name, "SprayForm") != 0) {
        platform::copyBounded(error, capacity, std::string("undefined symbol: ") + name);
        return 0;
    }
    current->calls.push_back(std::string("SprayForm ") + blockID +
                             (window == TRH_GetMainWindow() ? " owned" : " not owned"));
    return 1;
}

} // namespace

ScriptedModel::ScriptedModel() {
    current = this;
    TDB_RegisterModelCallbacks(checkStatus, checkRange, addEvent, form);
}

ScriptedModel::~ScriptedModel() {
    TDB_RegisterModelCallbacks(nullptr, nullptr, nullptr, nullptr);
    current = nullptr;
}

std::string ScriptedModel::firstCall(const std::string& prefix) const {
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            return call;
    return {};
}

} // namespace tilma::db::test
