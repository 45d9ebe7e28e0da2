// BEETSOW's exports: the model's description for the host, its registration, settings and run modes,
// and the answer checks its field and financial settings dialogs call back.
#include "TILMAMOD.h"
#include "beet_run.h"
#include "beet_texts.h"
#include "settings.h"

#include <cstdio>

namespace {

using namespace tilma::beet;

constexpr char kMenuTitle[] = "SOWPLAN";
constexpr const char* kMenuEntries[] = {"Field Settings...", "Target Settings...", "Financial Settings..."};
constexpr int kAboutBuffer = 256;
constexpr int kRangeMessageBuffer = 256;

struct OutputDescription {
    int name; // text number
    int kind;
    int group;
};
// Indexed by Outputs: entry 0 is the report table in group 1 and entry 1 the scale diagram in
// group 2.
constexpr OutputDescription kOutputs[] = {{kTextReportTitle, MODEL_OUTPUT_TABLE, 1},
                                          {kTextDiagramTitle, MODEL_OUTPUT_LINE_GRAPH, 2}};
// The element count, so an entry added to kOutputs also changes NumberOfOutputs and the bounds
// check in Outputs.
constexpr int kOutputCount = sizeof kOutputs / sizeof kOutputs[0];

// Handles mode 0. It fills the host's menu record with the title and one entry per settings
// dialog, but only when a record is passed. The questions are registered even when the record is
// null.
int registerModel(void* param) {
    if (auto* record = static_cast<ModelMenuRecord*>(param)) {
        record->flags = MODEL_FLAG_RUNS_WITHOUT_ARCHIVE;
        std::snprintf(record->title, sizeof record->title, "%s", kMenuTitle);
        // Slots are filled in kMenuEntries' order of field, target and financial, which is the
        // same order as modes 2 to 4 in Process.
        int slot = 0;
        for (const char* entry : kMenuEntries) {
            ModelMenuItem& item = record->items[slot++];
            item.kind = MODEL_MENU_ENTRY;
            std::snprintf(item.text, sizeof item.text, "%s", entry);
        }
    }
    registerQuestions();
    return MODEL_RESULT_REGISTERED;
}

} // namespace

extern "C" {

int Describe(char* group, char* name) {
    if (group)
        std::snprintf(group, MODEL_COLUMN_NAME_BUFFER, "%s", text(kTextCropGroup));
    if (name)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", text(kTextModelName));
    return 1;
}

int About(int item, char* buffer) {
    if (buffer)
        std::snprintf(buffer, kAboutBuffer, "%s", text(item + kTextFirstAbout));
    return item;
}

// The model reads no weather: no columns and no missing-data rules.
int TotalColumns(void) {
    return 0;
}

int Columns(char*, int) {
    return 0;
}

int NumberOfRules(void) {
    return 0;
}

int Rules(int, int*, int*, int*, char*) {
    return 0;
}

int NumberOfOutputs(void) {
    return kOutputCount;
}

int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,
            int* defaultOn) {
    // This is set before the index check, so even a rejected index reports its output as on by
    // default.
    if (defaultOn)
        *defaultOn = 1;
    // An index outside the table returns 0; a valid one returns the index itself.
    if (index < 0 || index >= kOutputCount)
        return 0;
    const OutputDescription& o = kOutputs[index];
    if (name)
        std::snprintf(name, MODEL_OUTPUT_NAME_BUFFER, "%s", text(o.name));
    if (kind)
        *kind = o.kind;
    if (group)
        *group = o.group;
    // Every output asks for the whole area: origin 0,0 and size 100 by 100.
    for (int* p : {left, top})
        if (p)
            *p = 0;
    for (int* p : {width, height})
        if (p)
            *p = 100;
    return index;
}

// Modes 2 to 4 open the field, target and financial dialogs. An unknown mode, or any exception,
// ends as MODEL_RESULT_STOPPED, so nothing is thrown out through the C interface.
int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback) {
    try {
        switch (mode) {
        case MODEL_MODE_REGISTER:
            return registerModel(param);
        case MODEL_MODE_RUN:
            // A null stem is passed on as an empty one.
            return runSowplan(outputStem ? outputStem : "");
        case 2:
            return showSettings(fieldSettings());
        case 3:
            return showSettings(targetSettings());
        case 4:
            return showSettings(financialSettings());
        default:
            return MODEL_RESULT_STOPPED;
        }
    } catch (...) {
        return MODEL_RESULT_STOPPED;
    }
}

// Returns 1 when the answers are acceptable. Otherwise it returns 0 and copies the reason into
// message, cut to kRangeMessageBuffer bytes. An exception counts as acceptable.
int CheckRange(int dialog, const char* answers, char* message) {
    try {
        const auto problem = answersProblem(dialog, answers ? answers : "");
        if (!problem)
            return 1;
        if (message)
            std::snprintf(message, kRangeMessageBuffer, "%s", problem->c_str());
        return 0;
    } catch (...) {
        return 1;
    }
}

// Without a states array there is nowhere to write the states, so the result is 0. Otherwise the
// result is questionStates' own, with 0 after an exception.
int CheckStatus(int dialog, char* answers, int* states) {
    if (!states)
        return 0;
    try {
        return questionStates(dialog, answers ? answers : "", states);
    } catch (...) {
        return 0;
    }
}

} // extern "C"
