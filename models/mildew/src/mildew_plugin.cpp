// MILDMOD's exports: the model's outputs and questions; everything else is the orchard family's.
#include "mildew_run.h"
#include "tilma/orchard/model_exports.h"

namespace {

using tilma::orchard::OutputDescription;

constexpr OutputDescription kOutputs[] = {
    {"ORVA Powdery Mildew", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 60},
    {"Min / Max Temperatures", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 60, 100, 25},
    {"Hours of Wetness", MODEL_OUTPUT_STACKED_BAR_GRAPH, 1, 0, 85, 100, 15},
    {"Summary Table", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
};

// The orchard dialog asks only the variety of each block. Of the family's menu this model keeps the
// orchard dialog, the variety editor and the phenology diary's dialog: the phenology report and the
// severe-weather diary keep their places (and mode numbers) but are greyed, since it does not use them.
constexpr tilma::orchard::OrchardModel kMildew = {"Powdery Mildew",
                                                  kOutputs,
                                                  "AppleVariety",
                                                  1,
                                                  tilma::mildew::registerConfiguration,
                                                  tilma::mildew::configurationDialog,
                                                  tilma::mildew::runMildew,
                                                  tilma::orchard::FrameMenu::OrchardAndPhenologyDialogs};

} // namespace

TILMA_ORCHARD_MODEL_EXPORTS(kMildew)
