// Checking a run's output files before they are compiled into a report.

#include "tilma/host/output_check.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_reading.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace tilma::host {

namespace {

constexpr std::size_t kRecordSize = 36;
constexpr std::size_t kRecordNameArea = 20;
constexpr int kLargestReportCount = 0xFFFF; // points and rows a report output holds
// The largest record file read: a record for each data set a report could hold.
constexpr std::uintmax_t kLargestRecordFile = kRecordSize * kLargestReportCount;

// The last byte of a file, '\n' for an empty one; nullopt when it cannot be read.
std::optional<char> lastByte(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto size = in ? static_cast<long long>(in.tellg()) : -1;
    if (size <= 0)
        return size == 0 ? std::optional<char>('\n') : std::nullopt;
    char last = '\0';
    if (!in.seekg(-1, std::ios::end) || !in.get(last))
        return std::nullopt;
    return last;
}

// The data-set names of an output record file, or a problem.
std::vector<std::string> recordNames(const std::string& path, std::string& problem) {
    std::string bytes;
    if (!platform::readWholeFileUpTo(path, kLargestRecordFile, bytes) || bytes.empty() ||
        bytes.size() % kRecordSize != 0) {
        problem = "the output record file " + path + " is missing or not a whole number of records";
        return {};
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < bytes.size(); at += kRecordSize)
        names.emplace_back(bytes.data() + at, ::strnlen(bytes.data() + at, kRecordNameArea));
    return names;
}

} // namespace

std::vector<std::string> runDataSets(const std::string& outputFile, std::string& problem) {
    const std::filesystem::path file(outputFile);
    if (platform::equalsNoCase(file.extension().string(), ".ODS"))
        return {file.stem().string()};
    return recordNames(outputFile, problem);
}

OutputCheck checkRunOutputs(const std::string& outputFile) {
    OutputCheck check;
    const std::filesystem::path file(outputFile);
    const std::string folder = file.parent_path().string();
    const std::vector<std::string> names = runDataSets(outputFile, check.problem);
    for (const std::string& name : names) {
        if (!check.problem.empty())
            break;
        if (!platform::isPlainFileName(name)) {
            check.problem = "the output record file " + outputFile + " names the data set '" +
                            platform::printable(name) + "', which is not a plain file name";
            break;
        }
        const std::string stem = platform::joinPath(folder, name);
        if (ODS_ReadFile(stem.c_str()) != 1) {
            check.problem = "the output data set " + stem + ".ODS cannot be read";
            break;
        }
        const int points = ODS_GetNumPoints();
        const std::string dataFile = platform::findPathNoCase(stem + ".ODD");
        const std::optional<char> last = dataFile.empty() ? std::nullopt : lastByte(dataFile);
        if (!last) {
            check.problem = "the data file " + stem + ".ODD is missing";
            break;
        }
        // Models write whole lines; a write stopped by a full disk or a kill leaves a line cut short.
        // (Fewer lines than points is no sign: a season's data sets are described before the run,
        // and the weather may end before the season does.)
        if (*last != '\n') {
            check.problem = "the data file " + dataFile + " ends in the middle of a line";
            break;
        }
        if (points > kLargestReportCount)
            check.warnings.push_back(
                "The report shows only the first " + std::to_string(kLargestReportCount) + " of the " +
                std::to_string(points) + " points of '" + name + "': the rest of the season is left out.");
    }
    return check;
}

} // namespace tilma::host
