// SCABMOD's exports: the model's description for the host, its registration and menu modes, and the
// event callback of the diaries.
#include "TILMAMOD.h"
#include "scab_run.h"
#include "tilma/models/model_description.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/frame.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr tilma::models::OutputDescription kOutputs[] = {
    {"ORVA Leaf Scab", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 60},
    {"Temperature", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 60, 100, 25},
    {"Wetness", MODEL_OUTPUT_STACKED_BAR_GRAPH, 1, 0, 85, 100, 15},
    {"Scab Summary Table", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
    {"Phenology Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
    {"Severe Weather Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
};

// Every missing-data rule of the model interpolates gaps of up to 12 hours.
constexpr int kLongestGap = 720;
// The orchard dialog asks the variety and the conidial dose of each block.
constexpr char kOrchardQuestions[] = "AppleVariety\tScabConidia";

int registerModel(void* param) {
    auto* record = static_cast<ModelMenuRecord*>(param);
    if (record) {
        record->flags = 0;
        std::snprintf(record->title, sizeof record->title, "%s", tilma::orchard::kFamilyKey);
        tilma::orchard::setMenuSlot(*record, 1, "@Configure...");
    }
    tilma::scab::registerConfiguration();
    tilma::orchard::registerFrame(record);
    return MODEL_RESULT_REGISTERED;
}

} // namespace

extern "C" {

int Describe(char* group, char* name) {
    if (group)
        std::snprintf(group, MODEL_COLUMN_NAME_BUFFER, "Fruit");
    if (name)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "Scab");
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
    return static_cast<int>(std::size(kOutputs));
}

int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,
            int* defaultOn) {
    return tilma::models::describeOutput(kOutputs, index, name, kind, group, left, top, width, height,
                                         defaultOn);
}

int NumberOfRules(void) {
    return tilma::orchard::kColumnCount;
}

int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    if (index < 0 || index >= tilma::orchard::kColumnCount)
        return 0;
    return tilma::models::describeRule(index, index, kLongestGap, MODEL_RULE_INTERPOLATE, column,
                                       maxGapMinutes, kind, text);
}

int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback callback) {
    try {
        switch (mode) {
        case MODEL_MODE_REGISTER:
            return registerModel(param);
        case MODEL_MODE_RUN:
            return tilma::scab::runScab(outputStem ? outputStem : "", callback);
        case 2:
            return tilma::scab::configurationDialog(callback);
        default:
            return tilma::orchard::runFrameMode(mode, outputStem ? outputStem : "", kOrchardQuestions, 2);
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
