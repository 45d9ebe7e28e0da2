// The exports of an orchard model plug-in, compiled into each of them: Describe gives the crop group
// "Fruit" and the model's name; the four weather columns are read with rules that interpolate gaps of
// up to 12 hours; mode 0 fills the registration block ("ORVA", "Configure..." and the frame's entries)
// and registers the questions, 1 runs, 2 configures, 3 to 10 are the frame's. No exception leaves an
// export.
#include "tilma/orchard/model_exports.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/frame.h"

#include <cstdio>

namespace {

using tilma::orchard::kColumnCount;
using tilma::orchard::orchardModel;

constexpr int kLongestGap = 720;

int registerModel(void* param) {
    auto* record = static_cast<ModelMenuRecord*>(param);
    if (record) {
        record->flags = 0;
        std::snprintf(record->title, sizeof record->title, "%s", tilma::orchard::kFamilyKey);
        tilma::orchard::setMenuSlot(*record, 1, "@Configure...");
    }
    orchardModel().registerConfiguration();
    tilma::orchard::registerFrame(record);
    return MODEL_RESULT_REGISTERED;
}

void put(int* out, int value) {
    if (out)
        *out = value;
}

} // namespace

extern "C" {

int Describe(char* group, char* name) {
    if (group)
        std::snprintf(group, MODEL_COLUMN_NAME_BUFFER, "Fruit");
    if (name)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", orchardModel().name);
    return 1;
}

int About(int item, char* text) {
    return tilma::orchard::frameAbout(item, text);
}

int TotalColumns(void) {
    return kColumnCount;
}

int Columns(char* name, int index) {
    if (name && index >= 0 && index < kColumnCount)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", tilma::orchard::kColumnNames[index]);
    return index;
}

int NumberOfOutputs(void) {
    return static_cast<int>(orchardModel().outputs.size());
}

int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,
            int* defaultOn) {
    put(defaultOn, 1);
    const auto outputs = orchardModel().outputs;
    if (index < 0 || static_cast<std::size_t>(index) >= outputs.size())
        return 0;
    const tilma::orchard::OutputDescription& o = outputs[static_cast<std::size_t>(index)];
    if (name)
        std::snprintf(name, MODEL_OUTPUT_NAME_BUFFER, "%s", o.name);
    put(kind, o.kind);
    put(group, o.group);
    put(left, o.left);
    put(top, o.top);
    put(width, o.width);
    put(height, o.height);
    return index;
}

int NumberOfRules(void) {
    return kColumnCount;
}

int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    if (index < 0 || index >= kColumnCount)
        return 0;
    put(column, index);
    put(maxGapMinutes, kLongestGap);
    put(kind, MODEL_RULE_INTERPOLATE);
    if (text)
        text[0] = '\0';
    return index;
}

int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback callback) {
    const char* stem = outputStem ? outputStem : "";
    try {
        switch (mode) {
        case MODEL_MODE_REGISTER:
            return registerModel(param);
        case MODEL_MODE_RUN:
            return orchardModel().run(stem, callback);
        case MODEL_MODE_FIRST_COMMAND:
            return orchardModel().configure(callback);
        default:
            return tilma::orchard::runFrameMode(mode, stem, orchardModel().orchardQuestions,
                                                orchardModel().orchardQuestionCount);
        }
    } catch (...) {
        return MODEL_RESULT_STOPPED;
    }
}

int AddEvent(int type, const char* answers) {
    try {
        return tilma::orchard::addFrameEvent(type, answers);
    } catch (...) {
        return 0;
    }
}

} // extern "C"
