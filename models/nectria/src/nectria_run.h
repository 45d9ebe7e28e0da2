#pragma once

#include "MODSVC32.h"

// The nectria model's configuration, its run over the field's weather and the files the run writes:
// the hourly graphs "NectA" (infection), "NectB" (temperature), "NectC" (wetness), each a data file
// and a data set description, and, when the field has orchard blocks, the summary table "NECTTAB"
// and the debug file "NECTRIA.TXT" of its forecasts.
namespace tilma::nectria {

// Mode 0: registers the configuration questions of the field.
void registerConfiguration();
// Mode 2: the configuration dialog. Returns the dialog's result.
int configurationDialog(TRH_MetDataCallback callback);
// Mode 1: the run. 2 when the outputs were written; 0, with nothing written, when the configuration
// was cancelled or holds no usable start and finish date.
int runNectria(const char* stem, TRH_MetDataCallback callback);

} // namespace tilma::nectria
