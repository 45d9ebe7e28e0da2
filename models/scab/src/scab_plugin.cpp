// SCABMOD's exports: the model's outputs and questions; everything else is the orchard family's.
#include "scab_run.h"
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

// The orchard dialog asks the variety and the conidial dose of each block.
constexpr tilma::orchard::OrchardModel kScab = {"Scab",
                                                kOutputs,
                                                "AppleVariety\tScabConidia",
                                                2,
                                                tilma::scab::registerConfiguration,
                                                tilma::scab::configurationDialog,
                                                tilma::scab::runScab};

} // namespace

TILMA_ORCHARD_MODEL_EXPORTS(kScab)
