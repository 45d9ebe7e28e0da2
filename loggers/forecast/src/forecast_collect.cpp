// Forecast transfers: a file dropped into the collection folder, else the service's answer for the
// archive's place; the export bodies of the forecast plug-ins.

#include "tilma/loggers/forecast_source.h"

#include "MODSVC32.h"

#include "tilma/archive/forecast_json.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tilma::loggers {
namespace {

namespace fs = std::filesystem;

// The settings file supplies the plug-in section's Timeout and the "Archive <key>" sections that
// collectForecasts walks through.
constexpr const char* kSettingsFile = "TILMA.INI";
constexpr const char* kArchiveSectionPrefix = "Archive ";
constexpr const char* kDoneFolder = "done";
constexpr const char* kRejectedFolder = "rejected";
// This is used when the plug-in's settings section has no Timeout entry.
constexpr int kDefaultTimeoutSeconds = 30;
// 32u << 20 is 32 MiB, the same figure as FetchOptions::largestBody. A dropped file and a fetched
// answer are therefore bounded alike.
constexpr std::uintmax_t kLargestForecastFile = 32u << 20;
constexpr int kInformationIcon = 0x40;
constexpr int kExclamationIcon = 0x30;

std::string directory(int code) {
    char buffer[512];
    return TRH_GetTILMADir(code, buffer, sizeof buffer);
}

// The newest .json file of a collection folder, or an empty path.
fs::path droppedFile(const fs::path& folder) {
    // A collection folder that is missing or cannot be listed gives an empty path. The caller then
    // fetches from the service instead.
    std::error_code failed;
    fs::path newest;
    fs::file_time_type newestTime{};
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const fs::path& file = it->path();
        std::string suffix = file.extension().string();
        // The extension is compared without regard to case, so "x.JSON" counts. Directories and
        // other non-regular entries are skipped.
        if (!it->is_regular_file(failed) || !platform::equalsNoCase(suffix, ".json"))
            continue;
        const auto time = fs::last_write_time(file, failed);
        // The latest write time wins: with a.json written at 10:00 and b.json at 11:00, b.json is
        // chosen. On a tie, the file found first stays, and the files not chosen are left in the
        // folder.
        if (!failed && (newest.empty() || time > newestTime)) {
            newest = file;
            newestTime = time;
        }
    }
    return newest;
}

// The size is checked before any reading, so an oversized file is refused without being loaded.
// The "too large" wording is added only when the size was read and is over the limit.
bool readFile(const fs::path& file, std::string& text, std::string& error) {
    std::error_code failed;
    const auto size = fs::file_size(file, failed);
    std::ifstream in(file, std::ios::binary);
    if (failed || !in || size > kLargestForecastFile) {
        error = "cannot read " + file.filename().string() +
                (!failed && size > kLargestForecastFile ? ": the file is too large for a forecast" : "");
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// Moves a collected file into the "done" or "rejected" folder beside it (a rejected one with the reason).
void fileAway(const fs::path& file, bool stored, const std::string& reason) {
    // The folder is created before the rename, and errors are ignored. A file that cannot be moved
    // stays in the collection folder.
    const fs::path folder = file.parent_path() / (stored ? kDoneFolder : kRejectedFolder);
    std::error_code failed;
    fs::create_directories(folder, failed);
    fs::rename(file, folder / file.filename(), failed);
    if (!stored)
        std::ofstream(folder / (file.filename().string() + ".reason")) << reason << "\n";
}

} // namespace

bool collectForecast(const ForecastService& service, const std::string& archiveKey, std::size_t& hours,
                     std::string& error) {
    // The key becomes part of paths under Sites and Loggers, so anything other than a plain file
    // name is refused before any path is built.
    if (!platform::isPlainFileName(archiveKey)) {
        error = "the archive key '" + platform::printable(archiveKey) + "' is not a plain file name";
        return false;
    }
    const std::string sites = directory(TRH_DIR_SITES);
    const ArchivePlace place = archivePlace(archiveKey);
    const fs::path dropped = droppedFile(fs::path(directory(TRH_DIR_LOGGERS)) / service.plugin / archiveKey);
    std::string json;
    // A dropped file takes precedence over the service. When there is one, the service is not
    // asked, even if storing the file fails.
    if (!dropped.empty()) {
        const bool stored =
            readFile(dropped, json, error) && storeForecast(json, archiveKey, place, sites, hours, error);
        if (!stored)
            error = dropped.filename().string() + ": " + error;
        fileAway(dropped, stored, error);
        return stored;
    }
    // The service is reached only when no .json file was dropped for this archive.
    const auto url = forecastUrl(service, place);
    if (!url) {
        error = "the archive '" + archiveKey +
                "' has no latitude and longitude: set them in Setup Met Data Archives";
        return false;
    }
    FetchOptions options;
    // The plug-in's settings section can override the fetch timeout. Without an entry, the timeout
    // is 30 seconds.
    options.timeoutSeconds =
        platform::readProfileInt(kSettingsFile, service.plugin, "Timeout", kDefaultTimeoutSeconds);
    // storeForecast runs only on a body that was fetched in full. It refuses a forecast for
    // another place, or one that ends at or before the archive's last reading.
    return fetchUrl(*url, options, json, error) &&
           storeForecast(json, archiveKey, place, sites, hours, error);
}

int describeForecast(const ForecastService& service, char* name) {
    if (!name)
        return 0;
    platform::copyBounded(name, LOGGER_DESCRIBE_BUFFER, service.name);
    return 1;
}

// The three forecast columns are always offered in the same order. Opening an output-only stream
// replaces any existing header file.
int writeForecastHeaders(const char* headerFile) {
    if (!headerFile)
        return 0;
    std::ofstream out(headerFile, std::ios::binary);
    for (const char* column :
         {archive::kForecastTemperature, archive::kForecastHumidity, archive::kForecastRainfall})
        out << column << "\r\n";
    return out.flush() ? 1 : 0;
}

int transferForecast(const ForecastService& service, void* window, const char* archiveKey) {
    try {
        std::size_t hours = 0;
        std::string error;
        const std::string key = archiveKey ? archiveKey : "";
        // The message states that the previous forecast is kept, because storeForecast leaves the
        // forecast archive untouched whenever it fails.
        if (!collectForecast(service, key, hours, error)) {
            const std::string text = "No forecast was stored for the archive '" + key + "': " + error +
                                     ".\nThe previous forecast is kept; runs go on without a new one.";
            TRH_MessageBox(window, text.c_str(), service.name, kExclamationIcon);
            return 0;
        }
        const std::string text =
            std::to_string(hours) + " hours of forecast were stored for the archive '" + key + "'.";
        TRH_MessageBox(window, text.c_str(), service.name, kInformationIcon);
        return 1;
    } catch (...) {
        return 0;
    }
}

int collectForecasts(const ForecastService& service) {
    try {
        const fs::path folder = fs::path(directory(TRH_DIR_LOGGERS)) / service.plugin;
        for (const std::string& section : platform::profileSections(kSettingsFile)) {
            // Only sections longer than the prefix count, so the key is never empty. The prefix is
            // compared without regard to case: "archive Orchard" gives the key "Orchard".
            if (section.size() <= std::strlen(kArchiveSectionPrefix) ||
                !platform::equalsNoCase(section.substr(0, std::strlen(kArchiveSectionPrefix)),
                                        kArchiveSectionPrefix))
                continue;
            const std::string key = section.substr(std::strlen(kArchiveSectionPrefix));
            // The archive's forecast source must name this plug-in, compared without regard to
            // case.
            if (!platform::equalsNoCase(archivePlace(key).forecastSource, service.plugin))
                continue;
            std::size_t hours = 0;
            std::string error;
            const bool stored = collectForecast(service, key, hours, error);
            std::error_code failed;
            const fs::path reason = folder / (key + ".reason");
            // Success removes a reason file left by an earlier failure. A failure's reason is
            // written only for a plain key, because the key forms the file name.
            if (stored) {
                fs::remove(reason, failed);
            } else if (platform::isPlainFileName(key)) {
                fs::create_directories(folder, failed);
                std::ofstream(reason) << error << "\n";
            }
        }
        // The answer is 1 whatever each archive's outcome. Only an exception gives 0.
        return 1;
    } catch (...) {
        return 0;
    }
}

} // namespace tilma::loggers
