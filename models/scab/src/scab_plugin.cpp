// SCABMOD's exports: the model's description for the host, its registration and menu modes, and the
// event callback of the diaries.
#include "TILMAMOD.h"
#include "scab_run.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/model_exports.h"

namespace {

using tilma::orchard::OutputDescription;
constexpr OutputDescription kOutputs[] = {
    {"ORVA Leaf Scab", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 60},
    {"Temperature", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 60, 100, 25},
    {"Wetness", MODEL_OUTPUT_STACKED_BAR_GRAPH, 1, 0, 85, 100, 15},
    {"Scab Summary Table", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
    {"Phenology Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
    {"Severe Weather Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
};
constexpr int kOutputCount = sizeof kOutputs / sizeof kOutputs[0];

// The orchard dialog asks the variety and the conidial dose of each block.
constexpr char kOrchardQuestions[] = "AppleVariety\tScabConidia";

int registerModel(void* param) {
    auto* record = static_cast<ModelMenuRecord*>(param);
    tilma::orchard::startMenu(record);
    tilma::scab::registerConfiguration();
    tilma::orchard::registerFrame(record);
    return MODEL_RESULT_REGISTERED;
}

} // namespace

extern "C" {

int Describe(char* group, char* name) {
    return tilma::orchard::describeModel(group, name, "Scab");
}

int About(int item, char* text) {
    return tilma::orchard::frameAbout(item, text);
}

int TotalColumns(void) {
    return tilma::orchard::kColumnCount;
}

int Columns(char* name, int index) {
    return tilma::orchard::describeColumn(name, index);
}

int NumberOfOutputs(void) {
    return kOutputCount;
}

int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,
            int* defaultOn) {
    return tilma::orchard::describeOutput(kOutputs, index, name, kind, group, left, top, width, height,
                                          defaultOn);
}

int NumberOfRules(void) {
    return tilma::orchard::kColumnCount;
}

int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    return tilma::orchard::describeRule(index, column, maxGapMinutes, kind, text);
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
