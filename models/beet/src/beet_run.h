#pragma once

#include "settings.h"

// What SOWPLAN does with the register: its questions, its three settings dialogs and the run.
namespace tilma::beet {

// Mode 0: registers the questions of the three settings dialogs.
void registerQuestions();

// Modes 2 to 4: shows a settings dialog with its stored answers. 1 whatever the user did.
int showSettings(const SettingsDialog& dialog);

// Mode 1: reads the answers (asking for any that are missing), predicts, and writes the report and
// the scale diagram into the Sites folder. 2 when they were written; 0, with nothing written, when a
// dialog was cancelled or the answers cannot give a prediction (the user is told why).
int runSowplan(const char* stem);

} // namespace tilma::beet
