// Reading a run's output files. Descriptions are read through the model services' own reader, so
// that the report sees exactly what the model set.

#include "tilma/reports/run_outputs.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_reading.h"
#include "tilma/platform/little_endian.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tilma::reports {

namespace {

constexpr std::size_t kRecordSize = 36;
constexpr std::size_t kRecordNameArea = 20;
constexpr std::size_t kAnnotationHeader = 4;
constexpr std::size_t kAnnotationBlockLimit = 0xFFFF; // the report holds at most this many bytes
// No output file of a run comes near this; a larger one is not one.
constexpr std::uintmax_t kLargestInputFile = 256u * 1024 * 1024;

bool readWholeFile(const std::string& path, std::string& bytes) {
    return platform::readWholeFileUpTo(path, kLargestInputFile, bytes);
}

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string stemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::string extensionOf(const std::string& path) {
    return std::filesystem::path(path).extension().string();
}

// The whole records at the front of an annotation file that the report can carry; a damaged or
// oversized tail is left out and noted.
std::vector<std::uint8_t> wholeAnnotationRecords(const std::string& bytes, const std::string& name,
                                                 std::vector<std::string>& notes) {
    std::size_t end = 0;
    while (end + kAnnotationHeader <= bytes.size()) {
        const std::size_t length = platform::getLittleEndian<std::uint16_t>(bytes.data() + end + 2);
        if (length < kAnnotationHeader || end + length > bytes.size() || end + length > kAnnotationBlockLimit)
            break;
        end += length;
    }
    if (end < bytes.size())
        notes.push_back("annotations of " + name + ": " + std::to_string(bytes.size() - end) +
                        " bytes after the last whole record left out");
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(end)};
}

std::string titleText(int (*get)(char*), std::size_t capacity) {
    std::string text(capacity, '\0');
    text.resize(std::size_t(get(text.data())));
    return text;
}

double doubleField(double* (*get)(double*)) {
    double value = 0;
    get(&value);
    return value;
}

} // namespace

bool readOutputRecords(const std::string& path, std::vector<OutputRecord>& records, std::string& error) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        error = "cannot read the output record file " + path;
        return false;
    }
    if (bytes.empty() || bytes.size() % kRecordSize != 0) {
        error = "the output record file " + path + " is not a whole number of records";
        return false;
    }
    records.clear();
    for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
        OutputRecord record;
        record.dataSet.assign(bytes.data() + at, ::strnlen(bytes.data() + at, kRecordNameArea));
        for (std::size_t i = 0; i < record.values.size(); ++i)
            record.values[i] =
                platform::getLittleEndian<std::int32_t>(bytes.data() + at + kRecordNameArea + 4 * i);
        records.push_back(std::move(record));
    }
    return true;
}

bool readDataSet(const std::string& folder, const std::string& name, DataSet& dataSet, std::string& error,
                 std::vector<std::string>& notes) {
    const std::string stem = platform::joinPath(folder, name);
    if (name.empty() || ODS_ReadFile(stem.c_str()) != 1) {
        error = "cannot read the output data set " + stem + ".ODS";
        return false;
    }
    dataSet.name = name;
    dataSet.graphTitle = titleText(ODS_GetGraphTitle, 100);
    dataSet.bottomTitle = titleText(ODS_GetBottomTitle, 100);
    dataSet.leftTitle = titleText(ODS_GetLeftTitle, 100);
    dataSet.links = titleText(ODS_GetLinks, 514);
    dataSet.points = ODS_GetNumPoints();
    dataSet.xStyle = ODS_GetXAxisStyle();
    dataSet.yStyle = ODS_GetYAxisStyle();
    dataSet.xMinimum = doubleField(ODS_GetXAxisMin);
    dataSet.xMaximum = doubleField(ODS_GetXAxisMax);
    dataSet.xMajor = doubleField(ODS_GetXAxisMajor);
    dataSet.xMinor = doubleField(ODS_GetXAxisMinor);
    dataSet.yMinimum = doubleField(ODS_GetYAxisMin);
    dataSet.yMaximum = doubleField(ODS_GetYAxisMax);
    dataSet.yMajor = doubleField(ODS_GetYAxisMajor);
    dataSet.yMinor = doubleField(ODS_GetYAxisMinor);
    dataSet.startMinutes = ODS_GetStartDate();
    dataSet.intervalMinutes = ODS_GetStartDateInterval();
    dataSet.attachXAxis = ODS_GetAttachXAxis();
    dataSet.columns.clear();
    for (int set = 0; set < ODS_GetNumSets(); ++set)
        dataSet.columns.push_back(
            {std::uint32_t(ODS_GetColumnColour(set)), ODS_GetColumnPattern(set), ODS_GetColumnFlags(set)});

    const std::string dataFile = platform::findPathNoCase(stem + ".ODD");
    std::string text;
    if (dataFile.empty() || !readWholeFile(dataFile, text)) {
        error = "cannot read the data file " + stem + ".ODD";
        return false;
    }
    // Models write whole lines: a data file cut in a line was left by a run that was killed or ran out
    // of disk, and a report of it would show part of a season as the whole.
    if (!text.empty() && text.back() != '\n') {
        error = "the data file " + dataFile +
                " ends in the middle of a line: the run that wrote it did not finish";
        return false;
    }
    dataSet.dataLines = platform::splitLines(text);

    dataSet.annotations.clear();
    if (ODS_GetGraphicAnnotations() == 1) {
        const std::string annotationFile = platform::findPathNoCase(stem + ".ODA");
        std::string bytes;
        // A graph whose annotations were all left out is still a graph worth showing.
        if (!annotationFile.empty() && readWholeFile(annotationFile, bytes))
            dataSet.annotations = wholeAnnotationRecords(bytes, name, notes);
    }
    return true;
}

bool readRunOutputs(const std::string& outputFile, RunOutputs& run, std::string& error) {
    run = RunOutputs();
    run.outputFile = outputFile;
    run.fieldKey = stemOf(outputFile);
    const std::string folder = folderOf(outputFile);
    if (platform::equalsNoCase(extensionOf(outputFile), ".ODS")) {
        DataSet dataSet;
        if (!readDataSet(folder, run.fieldKey, dataSet, error, run.notes))
            return false;
        dataSet.record.dataSet = run.fieldKey;
        run.dataSets.push_back(std::move(dataSet));
        return true;
    }
    std::vector<OutputRecord> records;
    if (!readOutputRecords(outputFile, records, error))
        return false;
    for (const OutputRecord& record : records) {
        // A record names a data set beside the record file, never a file elsewhere.
        if (!platform::isPlainFileName(record.dataSet)) {
            error = "the output record file " + outputFile + " names the data set '" +
                    platform::printable(record.dataSet) + "', which is not a plain file name";
            return false;
        }
        DataSet dataSet;
        if (!readDataSet(folder, record.dataSet, dataSet, error, run.notes))
            return false;
        dataSet.record = record;
        run.dataSets.push_back(std::move(dataSet));
    }
    return true;
}

} // namespace tilma::reports
