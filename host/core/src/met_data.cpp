// Met data supply: the archives a model call reads and the callback through which it reads them.

#include "tilma/host/met_data.h"

#include "host_support.h"
#include "tilma/host/host_state.h"

#include "MODSVC32.h"
#include "SMFIO32.h"

#include "tilma/platform/guarded.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace tilma::host {

namespace {

constexpr int kConfigurationError = -100;
constexpr std::size_t kDateTextLength = 19; // "YYYY/MM/DD HH:MM:SS"; a day request may add a span
constexpr std::size_t kDayMinimumOffset = 40;

struct OpenArchives {
    int field = -1;
    int backup = -1;
    ModelConfig config;
    WeatherReads reads;
};

OpenArchives& archives() {
    static OpenArchives open;
    return open;
}

void tallyRead(WeatherReads& reads, std::string_view column, std::string_view date, bool recorded) {
    auto found = std::find_if(reads.columns.begin(), reads.columns.end(),
                              [&](const ColumnReads& read) { return read.column == column; });
    if (found == reads.columns.end())
        found = reads.columns.insert(found, ColumnReads{std::string(column)});
    ++found->asked;
    found->recorded += recorded ? 1 : 0;
    if (reads.firstDate.empty() || date < reads.firstDate)
        reads.firstDate = date;
    if (date > reads.lastDate)
        reads.lastDate = date;
}

const char* openFailureReason(int code) {
    switch (code) {
    case kConfigurationError:
        return "Model Configuration Error";
    case SMF_WRONG_VERSION:
        return "Bad SMF file version";
    case SMF_OUT_OF_MEMORY:
        return kOutOfMemory;
    default:
        return "File Error (No Data?)";
    }
}

} // namespace

int openArchiveForRun(const std::string& archivePath, int openFlag) {
    OpenArchives& open = archives();
    open.backup = SMFReadOpen(platform::joinPath(tilmaDirectory(TRH_DIR_SITES), "~BACKUP.SMF").c_str(), 1);
    if (loadModelConfig(hostState().selection.modelStem, open.config) == 0) {
        closeArchive(); // the backup archive must not stay open behind a failed open
        return kConfigurationError;
    }
    open.field = SMFReadOpen(archivePath.c_str(), openFlag);
    open.reads = WeatherReads();
    if (open.field >= 0)
        return 0;
    const int code = open.field;
    const std::string text = "Can't open '" + archivePath + "'\n" + openFailureReason(code);
    closeArchive();
    TRH_MessageBox(TRH_GetMainWindow(), text.c_str(), kHostTitle, static_cast<int>(platform::MB_ICONHAND));
    return code;
}

int closeArchive() {
    OpenArchives& open = archives();
    if (open.backup >= 0) {
        SMFReadClose(open.backup);
        open.backup = -1;
    }
    SMFReadClose(open.field);
    open.field = -1;
    open.config.clear();
    return 1;
}

const ModelConfig& runModelConfig() {
    return archives().config;
}

const WeatherReads& weatherReads() {
    return archives().reads;
}

namespace {

// A column name as a person would read it: case, underscores and hyphens do not count.
std::string looseName(std::string_view name) {
    std::string loose;
    for (const char c : name)
        loose += c == '_' || c == '-' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
    return loose;
}

std::string quotedList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + ("'" + names[i] + "'");
    return list;
}

} // namespace

std::string weatherProblem(const WeatherReads& reads, const std::string& archivePath,
                           const std::vector<std::string>& archiveColumns) {
    if (reads.columns.empty())
        return "The season has no weather data: the model read none from the weather archive '" +
               archivePath + "'.\n";
    std::string problem;
    std::vector<std::string> unrecorded;
    bool anyRecorded = false;
    for (const ColumnReads& read : reads.columns) {
        anyRecorded = anyRecorded || read.recorded > 0;
        if (read.recorded == 0)
            unrecorded.push_back(read.column);
        // The archive reader takes a column whose name differs only in case or surrounding blanks.
        const bool held =
            std::any_of(archiveColumns.begin(), archiveColumns.end(), [&](const std::string& name) {
                return platform::equalsNoCase(platform::trimmed(name), platform::trimmed(read.column));
            });
        if (held)
            continue;
        problem += "The weather archive '" + archivePath + "' has no column '" + read.column + "'";
        // A column merged in under another spelling is the likely cause; naming it shows the way out.
        for (const std::string& held : archiveColumns)
            if (looseName(held) == looseName(read.column)) {
                problem += " (it has '" + held + "')";
                break;
            }
        problem += ".\n";
    }
    const std::string span = " from " + reads.firstDate + " to " + reads.lastDate;
    if (!anyRecorded)
        problem += "The season has no weather data: the archive holds no recorded value of " +
                   quotedList(unrecorded) + span + ".\n";
    else if (!unrecorded.empty())
        problem += "The archive holds no recorded value of " + quotedList(unrecorded) + span + ".\n";
    return problem;
}

} // namespace tilma::host

extern "C" int SMF2GetDayData(char* dateTime, const char* column, const char* third, char* value,
                              char* status) {
    using tilma::host::archives;
    auto& open = archives();
    if (open.field < 0) {
        if (status)
            std::strcpy(status, "XC");
        return 1;
    }
    int first = -1;
    for (const tilma::host::ModelColumn& known : open.config.columns)
        if (column && known.name == column) {
            first = known.firstRule;
            break;
        }
    // Reads of values and of days are tallied, so that a run over no weather at all is told apart
    // from a run over weather that caused nothing.
    const bool byValue = status && std::strcmp(status, "S") == 0;
    const bool byDay = status && std::strcmp(status, "D") == 0;
    const int answered = SMFReadData(open.field, open.backup, open.config.rules.data(), first, dateTime,
                                     column, third, value, status);
    if ((byValue || byDay) && column && dateTime) {
        // A day nothing could serve answers -999 as its minimum (at offset 40 of the value buffer); a day
        // the backup archive served counts, since a season may rest on long-term data by design.
        const bool dayServed =
            answered == 1 && value && std::strtod(value + tilma::host::kDayMinimumOffset, nullptr) != -999;
        const bool recorded = byValue ? std::strcmp(status, "XC") != 0 : dayServed;
        tilma::platform::guarded(0, [&] {
            tilma::host::tallyRead(open.reads, column,
                                   std::string_view(dateTime).substr(0, tilma::host::kDateTextLength),
                                   recorded);
            return 0;
        });
    }
    return 1;
}
