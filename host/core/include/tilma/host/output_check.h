#pragma once

#include <string>
#include <vector>

// What a run left in the Sites folder, checked before its report is compiled: a model seldom checks its
// own writes, so a full disk would otherwise give a report of part of a season that looks whole.
namespace tilma::host {

struct OutputCheck {
    std::string problem;               // why the outputs are not whole; empty when they are
    std::vector<std::string> warnings; // what the report will lack although the outputs are whole
};

// Checks the run output file `outputFile` (<field>.ODM, or a lone <field>.ODS): every data set it names
// must read whole, and its data file (.ODD) must end in a line end. A data set of more points than a
// report holds gives a warning.
OutputCheck checkRunOutputs(const std::string& outputFile);

// The data-set names of a run output file (<field>.ODM, or the stem of a lone <field>.ODS); empty, with
// `problem`, when the record file is missing or not a whole number of records.
std::vector<std::string> runDataSets(const std::string& outputFile, std::string& problem);

} // namespace tilma::host
