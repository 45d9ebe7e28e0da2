// SCABMOD as the orchard frame's exports describe it to the host: its name, its outputs and what its
// orchard dialog asks (the variety and the conidial dose of each block), with its configuration and run.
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

constexpr tilma::orchard::ModelDescription kModel = {"Scab",
                                                     kOutputs,
                                                     "AppleVariety\tScabConidia",
                                                     2,
                                                     tilma::scab::registerConfiguration,
                                                     tilma::scab::runScab,
                                                     tilma::scab::configurationDialog};

} // namespace

const tilma::orchard::ModelDescription& tilma::orchard::orchardModel() {
    return kModel;
}
