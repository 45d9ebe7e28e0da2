#pragma once

#include <string>

// A run's files kept beside its report, so that the advice of every field and model can be read after
// the next run has cleared the Sites folder: <Reports>/<report number>.RUN holds the run's output record
// file and every data set it names (description, data file, annotations).
namespace tilma::advice {

// Copies the run of `outputRecordFile` (a .ODM file) into the folder `destination`, replacing what an
// earlier run kept there; the folder is made whole in a temporary one first, so a reader sees the old
// run or the new one. False with the reason in `error` (the old copy then stays).
bool keepRunOutputs(const std::string& outputRecordFile, const std::string& destination, std::string& error);

} // namespace tilma::advice
