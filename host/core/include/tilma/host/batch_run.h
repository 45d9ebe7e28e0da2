#pragma once

#include <ostream>
#include <string>

// Running a model for a field without the main window, for scripts and tests.
namespace tilma::host {

inline constexpr int kBatchRunOutputs = 0;    // the run produced outputs (Process returned 2)
inline constexpr int kBatchRunNoOutputs = 1;  // the run stopped, or could not start, without outputs
inline constexpr int kBatchRunNoDatabase = 2; // the register database could not be reached

// Connects to the register database, runs the model for the field in silent mode (no question is
// asked), waits for the report compiler it started to end and disconnects. Leaves the run's files in
// the Sites folder. Writes one line to `errors` when the run produced no outputs or no report (the
// compiler could not be started or failed). Returns a kBatchRun* code.
int runModelInBatch(const std::string& modelStem, const std::string& fieldKey, std::ostream& errors);
// The same run, with the reason for a code other than kBatchRunOutputs in `problem` (the line's text
// after "TILMA32: <model> for field <field key>: ", or the database's message).
int runModelInBatch(const std::string& modelStem, const std::string& fieldKey, std::string& problem);

} // namespace tilma::host
