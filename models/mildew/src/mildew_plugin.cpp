// MILDMOD's exports: the model's description for the host, its registration and menu modes, and the
// event callback of the phenology diary.
#include "TILMAMOD.h"
#include "mildew_run.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/model_exports.h"

namespace {

using tilma::orchard::OutputDescription;
constexpr OutputDescription kOutputs[] = {
    {"ORVA Powdery Mildew", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 60},
    {"Min / Max Temperatures", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 60, 100, 25},
    {"Hours of Wetness", MODEL_OUTPUT_STACKED_BAR_GRAPH, 1, 0, 85, 100, 15},
    {"Summary Table", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
};
constexpr int kOutputCount = sizeof kOutputs / sizeof kOutputs[0];

// The orchard dialog asks only the variety of each block.
constexpr char kOrchardQuestions[] = "AppleVariety";

// Of the family's menu this model has the orchard dialog, the variety editor and the phenology
// diary. The phenology report and the severe-weather diary keep their places (and mode numbers) but
// are greyed, since this model does not keep them.
constexpr int kModes[] = {3, 4, 6};
constexpr int kGreyedSlots[] = {6, 7, 8, 9};

bool frameMode(int mode) {
    for (const int m : kModes)
        if (m == mode)
            return true;
    return false;
}

int registerModel(void* param) {
    auto* record = static_cast<ModelMenuRecord*>(param);
    tilma::orchard::startMenu(record);
    tilma::mildew::registerConfiguration();
    tilma::orchard::registerFrame(record);
    if (record)
        for (const int slot : kGreyedSlots)
            record->items[slot - 1].kind |= MODEL_MENU_GREYED;
    return MODEL_RESULT_REGISTERED;
}

} // namespace

extern "C" {

int Describe(char* group, char* name) {
    return tilma::orchard::describeModel(group, name, "Powdery Mildew");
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
            return tilma::mildew::runMildew(outputStem ? outputStem : "", callback);
        case 2:
            return tilma::mildew::configurationDialog(callback);
        default:
            if (!frameMode(mode))
                return MODEL_RESULT_STOPPED;
            return tilma::orchard::runFrameMode(mode, outputStem ? outputStem : "", kOrchardQuestions, 1);
        }
    } catch (...) {
        return MODEL_RESULT_STOPPED;
    }
}

int AddEvent(int type, const char* answers) {
    if (type != MODEL_EVENT_PHENOLOGY)
        return 0;
    try {
        return tilma::orchard::addFrameEvent(type, answers);
    } catch (...) {
        return 0;
    }
}

} // extern "C"
