/*
 * Keeps the model routines the host registers in one function-local record and wraps each call so
 * the dialogs and the answer check get optional results instead of raw return codes.
 * TDB_RegisterModelCallbacks replaces all four routines at once. A null routine makes its wrapper
 * return nullopt without calling anything, except callForm, which returns a message. Each wrapper
 * hands the model a writable, bounded copy of the answers text and fixed-size output buffers, and
 * forces the last byte of each buffer to zero before reading it back.
 */
#include "model_callbacks.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "dialog_requests.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <array>

namespace tilma::db {

namespace {

constexpr int kRangeMessageCapacity = 256;
constexpr int kFormErrorCapacity = 512;

struct Callbacks {
    TDB_CheckStatusRoutine checkStatus = nullptr;
    TDB_CheckRangeRoutine checkRange = nullptr;
    TDB_AddEventRoutine addEvent = nullptr;
    TDB_FormRoutine form = nullptr;
};

// A function-local static, so any call made before registration finds every routine null.
Callbacks& callbacks() {
    static Callbacks current;
    return current;
}

// A writable copy of the answers of the size the contract promises: the model may rewrite items.
std::array<char, kAnswerTextCapacity> answerBuffer(std::string_view answers) {
    std::array<char, kAnswerTextCapacity> buffer{};
    platform::copyBounded(buffer.data(), int(buffer.size()), answers);
    return buffer;
}

// The every-answer-required bit is enforced by the session's own check, so the model never
// receives it.
int withoutEveryAnswerBit(int flags) {
    return flags & ~kEveryQuestionMustBeAnswered;
}

} // namespace

std::optional<StatusCheck> checkStatus(int flags, std::string_view answers, int count, int32_t preset) {
    const TDB_CheckStatusRoutine routine = callbacks().checkStatus;
    if (!routine)
        return std::nullopt;
    // A model writes the states of the questions it knows of; the array always has room for the most
    // a dialog can hold.
    std::vector<int32_t> states(size_t(std::max(count, kMaxQuestions)), preset);
    auto text = answerBuffer(answers);
    StatusCheck check;
    // The model's non-zero result tells the session to apply the states; zero leaves them unused.
    check.result = routine(withoutEveryAnswerBit(flags), text.data(), states.data());
    // Forced termination keeps a model that filled every byte from running the copy past the
    // buffer.
    text.back() = '\0';
    check.answers = text.data();
    // Trims to the caller's count, e.g. count 5 leaves 5 states; a negative count leaves none.
    states.resize(size_t(std::max(count, 0)));
    check.states = std::move(states);
    return check;
}

std::optional<std::string> checkRange(int flags, std::string_view answers) {
    const TDB_CheckRangeRoutine routine = callbacks().checkRange;
    if (!routine)
        return std::nullopt;
    const auto text = answerBuffer(answers);
    std::array<char, kRangeMessageCapacity> message{};
    // Non-zero from CheckRange means the answers are accepted; zero means they are refused, and
    // the message is returned.
    if (routine(withoutEveryAnswerBit(flags), text.data(), message.data()) != 0)
        return std::nullopt;
    message.back() = '\0';
    return std::string(message.data());
}

std::optional<int> addEvent(int type, std::string_view answers) {
    const TDB_AddEventRoutine routine = callbacks().addEvent;
    if (!routine)
        return std::nullopt;
    const auto text = answerBuffer(answers);
    return routine(type, text.data());
}

std::optional<std::string> callForm(const std::string& name, void* window, const std::string& blockID) {
    const TDB_FormRoutine routine = callbacks().form;
    if (!routine)
        return "There is no current model to call " + name + ".";
    // Whatever the form opens belongs to the dialog that asked for it.
    void* mainWindow = TRH_GetMainWindow();
    // The previous main window is put back right after the call, whatever the call returns.
    TRH_SetMainWindow(window);
    std::array<char, kFormErrorCapacity> error{};
    const int called = routine(name.c_str(), window, blockID.c_str(), error.data(), int(error.size()));
    TRH_SetMainWindow(mainWindow);
    // Non-zero means the form was called; otherwise the model's error text becomes the reason.
    if (called != 0)
        return std::nullopt;
    error.back() = '\0';
    return std::string(error.data());
}

} // namespace tilma::db

extern "C" {

int TDB_RegisterModelCallbacks(TDB_CheckStatusRoutine checkStatus, TDB_CheckRangeRoutine checkRange,
                               TDB_AddEventRoutine addEvent, TDB_FormRoutine form) {
    // Passing null for any routine removes it; registration always reports 1.
    tilma::db::callbacks() = {checkStatus, checkRange, addEvent, form};
    return 1;
}

} // extern "C"
