// NECTMOD's exports: the model's description for the host, its registration and menu modes, and the
// event callback of the diaries.
#include "TILMAMOD.h"
#include "nectria_run.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/frame.h"

#include <cstdio>

namespace {

struct OutputDescription {
    const char* name;
    int kind;
    int group;
    int left, top, width, height;
};
constexpr OutputDescription kOutputs[] = {
    {"ORVA Nectria", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 60},
    {"Temperature", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 60, 100, 25},
    {"Wetness", MODEL_OUTPUT_STACKED_BAR_GRAPH, 1, 0, 85, 100, 15},
    {"Summary Table", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
    {"Phenology Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
    {"Severe Weather Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
};
constexpr int kOutputCount = sizeof kOutputs / sizeof kOutputs[0];

// Every missing-data rule of the model interpolates gaps of up to 12 hours.
constexpr int kLongestGap = 720;
// The orchard dialog asks the variety of each block.
constexpr char kOrchardQuestions[] = "AppleVariety";

int registerModel(void* param) {
    auto* record = static_cast<ModelMenuRecord*>(param);
    if (record) {
        record->flags = 0;
        std::snprintf(record->title, sizeof record->title, "%s", tilma::orchard::kFamilyKey);
        tilma::orchard::setMenuSlot(*record, 1, "@Configure...");
    }
    tilma::nectria::registerConfiguration();
    tilma::orchard::registerFrame(record);
    return MODEL_RESULT_REGISTERED;
}

} // namespace

extern "C" {

int Describe(char* group, char* name) {
    if (group)
        std::snprintf(group, MODEL_COLUMN_NAME_BUFFER, "Fruit");
    if (name)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "Nectria");
    return 1;
}

int About(int item, char* text) {
    return tilma::orchard::frameAbout(item, text);
}

int TotalColumns(void) {
    return tilma::orchard::kColumnCount;
}

int Columns(char* name, int index) {
    if (name && index >= 0 && index < tilma::orchard::kColumnCount)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", tilma::orchard::kColumnNames[index]);
    return index;
}

int NumberOfOutputs(void) {
    return kOutputCount;
}

int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,
            int* defaultOn) {
    if (defaultOn)
        *defaultOn = 1;
    if (index < 0 || index >= kOutputCount)
        return 0;
    const OutputDescription& o = kOutputs[index];
    if (name)
        std::snprintf(name, MODEL_OUTPUT_NAME_BUFFER, "%s", o.name);
    if (kind)
        *kind = o.kind;
    if (group)
        *group = o.group;
    if (left)
        *left = o.left;
    if (top)
        *top = o.top;
    if (width)
        *width = o.width;
    if (height)
        *height = o.height;
    return index;
}

int NumberOfRules(void) {
    return tilma::orchard::kColumnCount;
}

int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    if (index < 0 || index >= tilma::orchard::kColumnCount)
        return 0;
    if (column)
        *column = index;
    if (maxGapMinutes)
        *maxGapMinutes = kLongestGap;
    if (kind)
        *kind = MODEL_RULE_INTERPOLATE;
    if (text)
        text[0] = '\0';
    return index;
}

int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback callback) {
    try {
        switch (mode) {
        case MODEL_MODE_REGISTER:
            return registerModel(param);
        case MODEL_MODE_RUN:
            return tilma::nectria::runNectria(outputStem ? outputStem : "", callback);
        case 2:
            return tilma::nectria::configurationDialog(callback);
        default:
            return tilma::orchard::runFrameMode(mode, outputStem ? outputStem : "", kOrchardQuestions, 1);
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
