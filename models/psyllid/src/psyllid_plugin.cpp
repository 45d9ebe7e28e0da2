// PSYLLID's exports: the model's description for the host, its registration, configuration and run.
#include "TILMAMOD.h"
#include "psyllid_run.h"
#include "tilma/models/model_description.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr char kAirTemp[] = "Air Temp";

constexpr tilma::models::OutputDescription kOutputs[] = {
    {"Winter Adults", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 22},
    {"Eggs", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 22, 100, 22},
    {"Larvae", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 44, 100, 22},
    {"Summer Adults", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 66, 100, 22},
    {"Suitable Spray Periods", MODEL_OUTPUT_CLUSTER_BAR_GRAPH, 1, 0, 88, 100, 12},
    {"Recommendations", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
    {"Temperature Graph", MODEL_OUTPUT_LINE_GRAPH, 3, 0, 0, 100, 100},
};

// Days the archive lacks are served from the long-term data, for gaps of up to 12 hours.
constexpr int kLongestGap = 720;

constexpr const char* kAbout[] = {"VERMALT.CHM", "VERMALT for TILMA", "Copyright (c) the TILMA developers",
                                  "The TILMA developers"};

} // namespace

extern "C" {

// Fills only the buffers that are given; it returns 1 whether or not any were.
int Describe(char* group, char* name) {
    if (group)
        std::snprintf(group, MODEL_COLUMN_NAME_BUFFER, "Fruit");
    if (name)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "Pear Psyllid");
    return 1;
}

// Items 0 to 3 index kAbout. Any other item, or a null buffer, leaves the text untouched but still
// returns 1.
int About(int item, char* text) {
    if (text && item >= 0 && item < 4)
        std::snprintf(text, MODEL_OUTPUT_NAME_BUFFER, "%s", kAbout[item]);
    return 1;
}

int TotalColumns(void) {
    return 1;
}

// Names only column 0, which is the same "Air Temp" column the temperature requests use. It
// returns the index it was given.
int Columns(char* name, int index) {
    if (name && index == 0)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", kAirTemp);
    return index;
}

int NumberOfOutputs(void) {
    return static_cast<int>(std::size(kOutputs));
}

// Read in the order of these parameters, the first group stacks its five outputs down the page at
// tops 0, 22, 44, 66 and 88. The last one is 12 high, so it ends at 100.
int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,
            int* defaultOn) {
    return tilma::models::describeOutput(kOutputs, index, name, kind, group, left, top, width, height,
                                         defaultOn);
}

int NumberOfRules(void) {
    return 1;
}

// Rule 0 allows gaps of up to kLongestGap minutes in column 0, filled with mean data. Any other
// index returns 0.
int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    if (index != 0)
        return 0;
    return tilma::models::describeRule(index, 0, kLongestGap, MODEL_RULE_USE_MEAN_DATA, column, maxGapMinutes,
                                       kind, text);
}

int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback callback) {
    try {
        switch (mode) {
        case MODEL_MODE_REGISTER:
            return tilma::psyllid::registerModel(static_cast<ModelMenuRecord*>(param));
        case MODEL_MODE_RUN:
            return tilma::psyllid::runPsyllid(outputStem ? outputStem : "", callback);
        case 2:
            return tilma::psyllid::configurationDialog();
        default:
            return MODEL_RESULT_STOPPED;
        }
    } catch (...) {
        return MODEL_RESULT_STOPPED;
    }
}

} // extern "C"
