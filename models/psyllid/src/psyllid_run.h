#pragma once

#include "MODSVC32.h"
#include "TILMAMOD.h"

// The pear psyllid model's modes: registration of its year questions and menu, the configuration
// dialog, and the run with its output files in the Sites folder.
namespace tilma::psyllid {

// Mode 0: the registration block (may be null), the questions, their first answers and the help file.
int registerModel(ModelMenuRecord* record);
// Mode 2: the configuration dialog. Returns the dialog's result.
int configurationDialog();
// Mode 1: reads the year's temperatures, runs the population and writes every output. 2.
int runPsyllid(const char* stem, TRH_MetDataCallback callback);

// The year the model runs for: the answer to "VermaltYear" when "VermaltAutoYear" is off ("0...")
// and the year is one the question accepts (1900 to 2100), otherwise the current year.
int modelYear();

} // namespace tilma::psyllid
