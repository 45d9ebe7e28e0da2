// FIREMOD's exports: the model's outputs and questions; everything else is the orchard family's.
#include "fire_run.h"
#include "tilma/orchard/model_exports.h"

namespace {

using tilma::orchard::OutputDescription;

constexpr OutputDescription kOutputs[] = {
    {"Hours of Wetness", MODEL_OUTPUT_CLUSTER_BAR_GRAPH, 1, 0, 80, 100, 20},
    {"ORVA Fireblight", MODEL_OUTPUT_LINE_GRAPH, 1, 0, 0, 100, 80},
    {"Summary Table", MODEL_OUTPUT_TABLE, 2, 0, 0, 100, 100},
    {"Phenology Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
    {"Severe Weather Report", MODEL_OUTPUT_TABLE, 1, 0, 0, 100, 100},
};

// The orchard dialog asks the variety of each block.
constexpr tilma::orchard::OrchardModel kFireblight = {"Fireblight",
                                                      kOutputs,
                                                      "AppleVariety",
                                                      1,
                                                      tilma::fireblight::registerConfiguration,
                                                      tilma::fireblight::configurationDialog,
                                                      tilma::fireblight::runFireblight};

} // namespace

TILMA_ORCHARD_MODEL_EXPORTS(kFireblight)
