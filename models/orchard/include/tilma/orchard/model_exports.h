#pragma once

#include "TILMAMOD.h"

#include <span>

// The exports of an orchard disease model. They are the same for every model of the family (the four
// weather columns and their missing-data rules, the registration block, the frame's menu modes and
// diaries) but for what the model describes of itself here. The frame's exports source is compiled
// into each model plug-in (link tilmaorchard_exports), which defines orchardModel().
namespace tilma::orchard {

struct OutputDescription {
    const char* name;
    int kind;
    int group;
    int left, top, width, height;
};

struct ModelDescription {
    const char* name;                                  // Describe's model name
    std::span<const OutputDescription> outputs;        // in the order of Outputs
    const char* orchardQuestions;                      // what the orchard dialog asks, keys joined with tabs,
    int orchardQuestionCount;                          // and how many
    void (*registerConfiguration)();                   // mode 0: the model's own questions
    int (*run)(const char* stem, TRH_MetDataCallback); // mode 1
    int (*configure)(TRH_MetDataCallback);             // mode 2: the configuration dialog
};

// The model of this plug-in.
const ModelDescription& orchardModel();

} // namespace tilma::orchard
