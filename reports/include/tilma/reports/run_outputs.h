#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a model run left in the Sites folder for its report: the output record file (<stem>.ODM)
// naming the run's data sets in the order written, and per data set its description (<name>.ODS),
// its data file (<name>.ODD) and, when the description says so, its annotations (<name>.ODA).
namespace tilma::reports {

// One record of the output record file: a data set's name and the four values the model passed
// (every model passes 0, 0, 100, 100, or four zeros).
struct OutputRecord {
    std::string dataSet;
    std::array<int, 4> values{};
};

struct DataSetColumn {
    std::uint32_t colour = 0;
    int pattern = 0; // fill pattern, bar spacing or table column width
    int flags = 0;   // 1 thick lines, 2 bar border
};

// One output data set as the model described it, with the lines of its data file.
struct DataSet {
    std::string name; // the file stem the model wrote it under
    std::string graphTitle, bottomTitle, leftTitle, links;
    int points = 1; // read as 1 when the description holds 0 or less
    int xStyle = 0, yStyle = 0;
    double xMinimum = 0, xMaximum = 0, xMajor = 0, xMinor = 0;
    double yMinimum = 0, yMaximum = 0, yMajor = 0, yMinor = 0;
    std::int32_t startMinutes = 0;
    int intervalMinutes = 0;
    int attachXAxis = 0;                   // bit n: data set n of the run follows this one's x-axis zoom
    std::vector<DataSetColumn> columns;    // one per set; at least one
    std::vector<std::string> dataLines;    // the data file's lines, line ends removed
    std::vector<std::uint8_t> annotations; // whole annotation records, as the file holds them
    OutputRecord record;
};

struct RunOutputs {
    std::string fieldKey; // the stem of the run's output file
    std::string outputFile;
    std::vector<DataSet> dataSets;  // in the order of the output records
    std::vector<std::string> notes; // what was read with a loss (damaged annotations and the like)
};

// The records of an output record file. False with a reason when it cannot be read or its length is
// not a whole number of 36-byte records.
bool readOutputRecords(const std::string& path, std::vector<OutputRecord>& records, std::string& error);

// Reads the data set `name` from `folder` (file names found without regard to case). False with a
// reason when its description or its data file cannot be read.
bool readDataSet(const std::string& folder, const std::string& name, DataSet& dataSet, std::string& error,
                 std::vector<std::string>& notes);

// Reads a run from its output file: an output record file (.ODM) and every data set it names, or a
// single data set description (.ODS) whose data set is named by the file's stem. False with a reason
// when anything the report needs cannot be read.
bool readRunOutputs(const std::string& outputFile, RunOutputs& run, std::string& error);

} // namespace tilma::reports
