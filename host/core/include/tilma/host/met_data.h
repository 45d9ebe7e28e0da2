#pragma once

#include "tilma/host/model_config.h"

#include <string>

// The weather archive of a model call and the host's answer to the model's weather reads. One archive
// at a time: the handles and the model configuration are single instances, open from
// openArchiveForRun until closeArchive.
namespace tilma::host {

// Opens <Sites>/~BACKUP.SMF (a missing backup is no error), loads the current model's configuration
// and opens the field's archive. 0 on success; -100 when the configuration cannot be loaded; else the
// archive library's negative code, after "Can't open '<path>'" and the reason (through the model
// services' message box, so that silent runs stay quiet). A failed open leaves everything closed.
int openArchiveForRun(const std::string& archivePath, int openFlag);

// Closes both archives and releases the model configuration. 1.
int closeArchive();

// The configuration of the open archive state (empty while closed).
const ModelConfig& runModelConfig();

} // namespace tilma::host

extern "C" {
// The met-data callback handed to a model's Process: answers every request from the open archive
// with the column's missing-data rules, or with status "XC" when no archive is open. Always 1.
// Exported by name from the host program.
__attribute__((visibility("default"))) int SMF2GetDayData(char* dateTime, const char* column,
                                                          const char* third, char* value, char* status);
}
