#include "model_callbacks.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "dialog_requests.h"
#include "run_context.h"

#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <array>

namespace tilma::db {

namespace {

constexpr int kRangeMessageCapacity = 256;

// A writable copy of the answers of the size the contract promises: the model may rewrite items.
std::array<char, kAnswerTextCapacity> answerBuffer(std::string_view answers) {
    std::array<char, kAnswerTextCapacity> buffer{};
    platform::copyBounded(buffer.data(), int(buffer.size()), answers);
    return buffer;
}

int withoutEveryAnswerBit(int flags) {
    return flags & ~kEveryQuestionMustBeAnswered;
}

} // namespace

models::ModelPlugin loadCurrentModel(std::string* error) {
    char models[1024] = {};
    TRH_GetTILMADir(TRH_DIR_MODELS, models, sizeof models);
    return models::ModelPlugin::load(platform::joinPath(models, runContext().modelFile), error);
}

std::optional<StatusCheck> checkStatus(int flags, std::string_view answers, int count, int32_t preset) {
    const auto model = loadCurrentModel();
    if (!model.exports().checkStatus)
        return std::nullopt;
    // A model writes the states of the questions it knows of; the array always has room for the most
    // a dialog can hold.
    std::vector<int32_t> states(size_t(std::max(count, kMaxQuestions)), preset);
    auto text = answerBuffer(answers);
    StatusCheck check;
    check.result = model.exports().checkStatus(withoutEveryAnswerBit(flags), text.data(), states.data());
    text.back() = '\0';
    check.answers = text.data();
    states.resize(size_t(std::max(count, 0)));
    check.states = std::move(states);
    return check;
}

std::optional<std::string> checkRange(int flags, std::string_view answers) {
    const auto model = loadCurrentModel();
    if (!model.exports().checkRange)
        return std::nullopt;
    auto text = answerBuffer(answers);
    std::array<char, kRangeMessageCapacity> message{};
    if (model.exports().checkRange(withoutEveryAnswerBit(flags), text.data(), message.data()) != 0)
        return std::nullopt;
    message.back() = '\0';
    return std::string(message.data());
}

std::optional<int> addEvent(int type, std::string_view answers) {
    const auto model = loadCurrentModel();
    if (!model.exports().addEvent)
        return std::nullopt;
    const auto text = answerBuffer(answers);
    return model.exports().addEvent(type, text.data());
}

std::optional<std::string> callForm(const std::string& name, void* window, const std::string& blockID) {
    std::string error;
    const auto model = loadCurrentModel(&error);
    using FormFn = int (*)(void* window, const char* blockID);
    const auto form = model ? reinterpret_cast<FormFn>(model.symbol(name.c_str(), &error)) : nullptr;
    if (!form)
        return error;
    // Whatever the form opens belongs to the dialog that asked for it.
    void* mainWindow = TRH_GetMainWindow();
    TRH_SetMainWindow(window);
    form(window, blockID.c_str());
    TRH_SetMainWindow(mainWindow);
    return std::nullopt;
}

} // namespace tilma::db
