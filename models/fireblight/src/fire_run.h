#pragma once

#include "MODSVC32.h"

// The fireblight model's configuration, its run over the field's weather and the files the run
// writes: the label files "FireA" (wet hours) to "FireE", the graphs "FireA" (hours of wetness) and
// "FireB" (the day labels as annotations), the summary table "FIRETAB" when the field has orchard
// blocks, and the debug file "FIREBLIG.$$$" when the debug marker is present.
namespace tilma::fireblight {

// Mode 0: registers the configuration questions of the field.
void registerConfiguration();
// Mode 2: the configuration dialog. Returns the dialog's result.
int configurationDialog(TRH_MetDataCallback callback);
// Mode 1: the run. 2 when the outputs were written; 0, with nothing written, when the configuration
// was cancelled or holds no usable start and finish date.
int runFireblight(const char* stem, TRH_MetDataCallback callback);

} // namespace tilma::fireblight
