// NECTMOD's exports: the model's outputs and questions; everything else is the orchard family's.
#include "nectria_run.h"
#include "tilma/orchard/model_exports.h"

namespace {

using tilma::orchard::OutputDescription;

constexpr OutputDescription kOutputs[] = {
    {"ORVA Nectria", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 60},
    {"Temperature", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 60, 100, 25},
    {"Wetness", MODEL_OUTPUT_STACKED_BAR_GRAPH, 1, 0, 85, 100, 15},
    {"Summary Table", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
    {"Phenology Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
    {"Severe Weather Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
};

// The orchard dialog asks the variety of each block.
constexpr tilma::orchard::OrchardModel kNectria = {"Nectria",
                                                   kOutputs,
                                                   "AppleVariety",
                                                   1,
                                                   tilma::nectria::registerConfiguration,
                                                   tilma::nectria::configurationDialog,
                                                   tilma::nectria::runNectria};

} // namespace

TILMA_ORCHARD_MODEL_EXPORTS(kNectria)
