#pragma once

#include "TILMAMOD.h"
#include "tilma/models/model_description.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/frame.h"

#include <span>

// The plug-in exports of an orchard model. They read the same in every model of the family: the four
// weather columns and their missing-data rules, the output descriptions from the model's table, the
// registration block, the family's menu modes and diaries. A model describes what is its own in an
// OrchardModel and defines all its exports with TILMA_ORCHARD_MODEL_EXPORTS. Each export fills only
// the arguments that are not null, and no exception leaves one.
namespace tilma::orchard {

using models::OutputDescription;

// Describe: the crop group "Fruit" and the model's name.
int describeModel(char* group, char* name, const char* modelName);
// Columns: the name of column `index`; returns index.
int describeColumn(char* name, int index);
// Rules: rule i guards column i, tolerates gaps of up to 720 minutes and interpolates; returns index,
// 0 for an index out of range.
int describeRule(int index, int* column, int* maxGapMinutes, int* kind, char* text);
// Outputs: models::describeOutput over the model's table.
using models::describeOutput;

// Which of the frame's Run menu entries a model keeps. The entries it does not keep stay in their
// places (and mode numbers), greyed; their modes return 0.
enum class FrameMenu {
    Full,                       // the orchard dialog, the variety editor, both diaries and their reports
    OrchardAndPhenologyDialogs, // the orchard dialog, the variety editor and the phenology diary's
                                // dialog; no reports and no severe-weather diary, nor its events
};

// What an orchard model's exports answer that is its own.
struct OrchardModel {
    const char* name; // the model's name in the Models menu
    std::span<const OutputDescription> outputs;
    const char* orchardQuestions; // the keys the orchard dialog asks, joined with tabs
    int orchardQuestionCount;
    void (*registerConfiguration)();                            // mode 0: the questions of the field
    int (*configure)(TRH_MetDataCallback callback);             // mode 2: the configuration dialog
    int (*run)(const char* stem, TRH_MetDataCallback callback); // mode 1
    FrameMenu menu = FrameMenu::Full;
};

// Process: mode 0 fills the registration block (the flag 0 for a model that needs an archive, the
// title "ORVA", slot 1 "@Configure..." and the frame's slots, greyed where the model does not keep
// them) and registers the questions; 1 runs; 2 configures; 3 to 10 are the frame's menu modes, as far
// as the model keeps them; others return 0, as does a run that failed.
int processOrchardModel(const OrchardModel& model, int mode, char* stem, void* param,
                        TRH_MetDataCallback callback);
// AddEvent: the phenology and (where the model keeps it) severe-weather diaries; 0 for a failure or
// a type the model does not keep.
int addOrchardEvent(const OrchardModel& model, int type, const char* answers);

} // namespace tilma::orchard

// Defines the exports of an orchard model plug-in from its OrchardModel.
#define TILMA_ORCHARD_MODEL_EXPORTS(model)                                                                   \
    extern "C" {                                                                                             \
    int Describe(char* group, char* name) {                                                                  \
        return tilma::orchard::describeModel(group, name, (model).name);                                     \
    }                                                                                                        \
    int About(int item, char* text) {                                                                        \
        return tilma::orchard::frameAbout(item, text);                                                       \
    }                                                                                                        \
    int TotalColumns(void) {                                                                                 \
        return tilma::orchard::kColumnCount;                                                                 \
    }                                                                                                        \
    int Columns(char* name, int index) {                                                                     \
        return tilma::orchard::describeColumn(name, index);                                                  \
    }                                                                                                        \
    int NumberOfOutputs(void) {                                                                              \
        return static_cast<int>((model).outputs.size());                                                     \
    }                                                                                                        \
    int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,  \
                int* defaultOn) {                                                                            \
        return tilma::orchard::describeOutput((model).outputs, index, name, kind, group, left, top, width,   \
                                              height, defaultOn);                                            \
    }                                                                                                        \
    int NumberOfRules(void) {                                                                                \
        return tilma::orchard::kColumnCount;                                                                 \
    }                                                                                                        \
    int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text) {                           \
        return tilma::orchard::describeRule(index, column, maxGapMinutes, kind, text);                       \
    }                                                                                                        \
    int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback callback) {                     \
        return tilma::orchard::processOrchardModel((model), mode, outputStem, param, callback);              \
    }                                                                                                        \
    int AddEvent(int type, const char* answers) {                                                            \
        return tilma::orchard::addOrchardEvent((model), type, answers);                                      \
    }                                                                                                        \
    }
