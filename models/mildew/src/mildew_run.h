#pragma once

#include "MODSVC32.h"

// The mildew model's configuration, its run over the field's weather and the files the run writes:
// the daily graphs "MildewA" (infection), "MildewB" (temperature range), "MildewC" (wetness), each a
// data file and a data set description, and the summary table "MILDTAB" when the field has orchard
// blocks.
namespace tilma::mildew {

// Mode 0: registers the configuration questions of the field.
void registerConfiguration();
// Mode 2: the configuration dialog. Returns the dialog's result.
int configurationDialog(TRH_MetDataCallback callback);
// Mode 1: the run. 2 when the outputs were written; 0, with nothing written, when the configuration
// was cancelled or holds no usable start and finish date.
int runMildew(const char* stem, TRH_MetDataCallback callback);

} // namespace tilma::mildew
