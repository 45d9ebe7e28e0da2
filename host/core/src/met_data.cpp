// Met data supply: the archives a model call reads and the callback through which it reads them.

#include "tilma/host/met_data.h"

#include "host_support.h"
#include "tilma/host/host_state.h"

#include "MODSVC32.h"
#include "SMFIO32.h"

#include "tilma/archive/forecast_join.h"
#include "tilma/archive/stamp.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/guarded.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tilma::host {

namespace {

constexpr int kConfigurationError = -100;
constexpr std::size_t kDateTextLength = 19; // "YYYY/MM/DD HH:MM:SS"; a day request may add a span
constexpr std::size_t kDayMinimumOffset = 40;

// A column a model call has asked for, resolved once: its missing-data rules and its tally.
struct RunColumn {
    std::string name;
    int firstRule = -1; // the column's first rule in the configuration, -1 for none
    int tally = -1;     // its entry in WeatherReads::columns once read by value or by day
};

struct OpenArchives {
    int field = -1;
    int backup = -1;
    ModelConfig config;
    WeatherReads reads;
    std::vector<RunColumn> columns; // in the order first asked for
    std::size_t lastColumn = 0;
    char lastDate[kDateTextLength + 1] = ""; // the date of the last tallied read
    ForecastUse forecast;
};

OpenArchives& archives() {
    static OpenArchives open;
    return open;
}

// The column `name` of this call. A model reads the same few columns in the same order at every
// step, so the search starts after the column asked for last (and comes round to it); a name asked
// for the first time is looked up in the configuration (exact, case-sensitive, the first match).
RunColumn& runColumn(OpenArchives& open, const char* name) {
    const std::size_t count = open.columns.size();
    for (std::size_t k = 0, i = open.lastColumn; k < count; ++k) {
        i = i + 1 < count ? i + 1 : 0;
        if (std::strcmp(open.columns[i].name.c_str(), name) == 0) {
            open.lastColumn = i;
            return open.columns[i];
        }
    }
    RunColumn column{name};
    for (const ModelColumn& known : open.config.columns)
        if (known.name == name) {
            column.firstRule = known.firstRule;
            break;
        }
    open.columns.push_back(std::move(column));
    open.lastColumn = count;
    return open.columns.back();
}

void tallyRead(OpenArchives& open, RunColumn& column, const char* dateTime, bool recorded, bool estimated) {
    WeatherReads& reads = open.reads;
    if (column.tally < 0) {
        reads.columns.push_back(ColumnReads{column.name});
        column.tally = static_cast<int>(reads.columns.size() - 1);
    }
    ColumnReads& tally = reads.columns[static_cast<std::size_t>(column.tally)];
    ++tally.asked;
    tally.recorded += recorded ? 1 : 0;
    tally.estimated += estimated ? 1 : 0;
    // The columns of one time step share its date: the span moves only when the date does.
    if (std::strncmp(open.lastDate, dateTime, kDateTextLength) == 0)
        return;
    const std::size_t length = ::strnlen(dateTime, kDateTextLength);
    std::memcpy(open.lastDate, dateTime, length);
    open.lastDate[length] = '\0';
    const std::string_view date(dateTime, length);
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

// Why the forecast archive at `forecastPath` cannot be read, or the empty text when it can.
std::string forecastUnreadable(const std::string& forecastPath) {
    archive::Archive forecast;
    const int code = archive::Archive::load(forecastPath, forecast);
    if (code == archive::kArchiveOk)
        return {};
    return "the forecast archive '" + forecastPath + "' cannot be read (" +
           openFailureReason(code == archive::kArchiveWrongVersion ? SMF_WRONG_VERSION : 0) + ")";
}

// Opens the field's archive for the run, read on into the forecast beside it when `useForecast` and
// there is one: a handle of the archive library, or its code. A forecast that continues nothing
// gives the reason in `open.forecast.problem`.
int openFieldArchive(const std::string& archivePath, bool useForecast, int openFlag, OpenArchives& open) {
    const std::string forecastPath =
        useForecast ? platform::findPathNoCase(archive::forecastPathFor(archivePath)) : std::string();
    if (forecastPath.empty())
        return SMFReadOpen(archivePath.c_str(), openFlag);
    char seam[kDateTextLength + 1] = "";
    const int handle = SMFReadOpenWithForecast(archivePath.c_str(), forecastPath.c_str(), seam, sizeof seam);
    open.forecast.from = seam;
    if (seam[0] != '\0')
        return handle;
    // The forecast is read again only to tell why it continued nothing.
    open.forecast.problem = forecastUnreadable(forecastPath);
    if (open.forecast.problem.empty() && handle >= 0)
        open.forecast.problem =
            "the forecast archive '" + forecastPath + "' holds no hour after the last reading";
    return handle;
}

} // namespace

const ForecastUse& forecastUse() {
    return archives().forecast;
}

bool isLeafWetnessColumn(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("wet") != std::string::npos;
}

int openArchiveForRun(const std::string& archivePath, int openFlag, bool useForecast) {
    OpenArchives& open = archives();
    open.forecast = ForecastUse();
    open.backup = SMFReadOpen(platform::joinPath(tilmaDirectory(TRH_DIR_SITES), "~BACKUP.SMF").c_str(), 1);
    if (loadModelConfig(hostState().selection.modelStem, open.config) == 0) {
        closeArchive(); // the backup archive must not stay open behind a failed open
        return kConfigurationError;
    }
    open.field = openFieldArchive(archivePath, useForecast, openFlag, open);
    open.reads = WeatherReads();
    open.columns.clear();
    open.lastDate[0] = '\0';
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
    open.columns.clear();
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
        // A leaf-wetness column the archive lacks may be estimated from humidity throughout.
        if (held || read.estimated > 0)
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
    tilma::host::RunColumn* asked = nullptr;
    if (column)
        tilma::platform::guarded(0, [&] {
            asked = &tilma::host::runColumn(open, column);
            return 0;
        });
    int first = asked ? asked->firstRule : -1;
    MissingDataRule* rules = open.config.rules.data();
    // No forecast gives leaf wetness: its hours are estimated from humidity, at the threshold of the
    // column's own estimate rule where it has one.
    MissingDataRule estimate = {SMF_WET_HUMIDITY_DEFAULT, SMF_RULE_ESTIMATE_FROM_HUMIDITY, -1, 0};
    if (!open.forecast.from.empty() && status && status[0] == 'S' && status[1] == '\0' && dateTime &&
        column && std::strncmp(dateTime, open.forecast.from.c_str(), tilma::host::kDateTextLength) >= 0 &&
        tilma::host::isLeafWetnessColumn(column)) {
        for (int i = first, hops = 0; i >= 0 && hops < 1000; i = rules[i].next, ++hops)
            if (rules[i].action == SMF_RULE_ESTIMATE_FROM_HUMIDITY)
                estimate.tolerance = rules[i].tolerance;
        rules = &estimate;
        first = 0;
    }
    // Reads of values and of days are tallied, so that a run over no weather at all is told apart
    // from a run over weather that caused nothing.
    const bool byValue = status && status[0] == 'S' && status[1] == '\0';
    const bool byDay = status && status[0] == 'D' && status[1] == '\0';
    const int answered =
        SMFReadData(open.field, open.backup, rules, first, dateTime, column, third, value, status);
    if ((byValue || byDay) && asked && dateTime) {
        // A day nothing could serve answers -999 as its minimum (at offset 40 of the value buffer); a day
        // the backup archive served counts, since a season may rest on long-term data by design.
        const bool recorded = byValue
                                  ? std::strcmp(status, "XC") != 0
                                  : answered == 1 && value &&
                                        std::strtod(value + tilma::host::kDayMinimumOffset, nullptr) != -999;
        tilma::platform::guarded(0, [&] {
            tilma::host::tallyRead(open, *asked, dateTime, recorded,
                                   byValue && std::strcmp(status, "E") == 0);
            return 0;
        });
    }
    return 1;
}
