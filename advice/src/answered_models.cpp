// Which models a field is set up for: the register keeps a model's field answers as columns of the
// field table, so a field is answered for a model when the questions that set it up have answers.

#include "tilma/advice/overview.h"

#include "TILMADB32.h"

#include <initializer_list>

namespace tilma::advice {

namespace {

constexpr int kFieldAnswer = 2; // TDB_QuickInfo: an answer of the current field
constexpr int kAnswerCapacity = 256;

// The field questions whose answers set a field up for each model: the season start every orchard
// model asks, with the question only that model asks; the pear model's year; the drill's crop length.
struct ModelAnswers {
    std::string_view model;
    std::initializer_list<const char*> keys;
};

const ModelAnswers kModelAnswers[] = {
    {"SCABMOD", {"Start Date", "ScabSpore"}},
    {"FIREMOD", {"Start Date", "fbVariety"}},
    {"NECTMOD", {"Start Date"}},
    {"MILDMOD", {"Start Date", "PMConidia"}},
    {"PSYLLID", {"VermaltAutoYear"}},
    {"BEETSOW", {"Crop Duration"}},
};

// True when the current field has an answer to `key` (a field without its column has none).
bool answered(const char* key) {
    char answer[kAnswerCapacity] = "";
    return TDB_QuickInfo(kFieldAnswer, key, answer, sizeof answer) == 1 && *answer;
}

} // namespace

std::vector<std::string> modelsAnsweredFor(const std::string& farmId, const std::string& fieldId) {
    TDB_RegisterInfo(farmId.c_str(), fieldId.c_str(), "");
    std::vector<std::string> models;
    for (const std::string_view model : advisedModels())
        for (const ModelAnswers& answers : kModelAnswers) {
            if (answers.model != model)
                continue;
            bool all = true;
            for (const char* key : answers.keys)
                all = all && answered(key);
            if (all)
                models.emplace_back(model);
        }
    return models;
}

} // namespace tilma::advice
