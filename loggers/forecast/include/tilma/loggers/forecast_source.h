#pragma once

#include "TILMALOG.h"
#include "tilma/archive/archive_place.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the forecast data sources share: an archive's place and clock (its settings), fetching a
// forecast over HTTP(S), and storing it as the archive's forecast archive <Sites>/<key>~FC.SMF,
// replaced whole, never touching the recorded archive.
namespace tilma::loggers {

// One forecast service.
struct ForecastService {
    const char* plugin;      // the plug-in's file stem: its settings section and collection folder
    const char* name;        // the display name and the caption of its messages
    const char* urlTemplate; // where the forecast of a place is, with {latitude} and {longitude}
};

// An archive's place, clock and forecast source (its settings).
using archive::ArchivePlace;
using archive::archivePlace;
using archive::setArchivePlace;

// The longest distance, in degrees of latitude or longitude, between the archive's place and the
// place a forecast states.
constexpr double kPlaceTolerance = 0.1;

// Turns forecast JSON into <sitesFolder>/<archiveKey>~FC.SMF, through a temporary file and a rename.
// False, with a message naming the cause, when the file cannot be read as a forecast, is for another
// place than the archive's, or ends at or before the archive's last reading; the previous forecast
// archive then stays byte for byte. `hours` gets the number of hours written.
bool storeForecast(std::string_view json, const std::string& archiveKey, const ArchivePlace& place,
                   const std::string& sitesFolder, std::size_t& hours, std::string& error);

// How a fetch goes.
struct FetchOptions {
    long timeoutSeconds = 30;
    std::size_t largestBody = 32u << 20; // a forecast is a few hundred kilobytes
};
// The User-Agent the suite's requests carry.
extern const char* const kUserAgent;

// Fetches `url` (http or https only, at most three redirections) into `body`. False, with a message,
// when it cannot be reached, answers with an HTTP error, takes longer than the timeout, ends early or
// is larger than `largestBody`.
bool fetchUrl(const std::string& url, const FetchOptions& options, std::string& body, std::string& error);

// The service's URL for an archive's place: the URL template of the plug-in's settings section
// ("URL", the service's own without one) with {latitude} and {longitude} filled in (four decimals).
// Nullopt without both coordinates.
std::optional<std::string> forecastUrl(const ForecastService& service, const ArchivePlace& place);

// A transfer for one archive: the forecast of a file dropped into <Loggers>/<plugin>/<key>/ (the
// newest .json, moved to its "done" folder when stored, to "rejected" with "<name>.reason" when
// not), else fetched from the service. False with a message when nothing was stored.
bool collectForecast(const ForecastService& service, const std::string& archiveKey, std::size_t& hours,
                     std::string& error);

// The export bodies of a forecast source (see TILMALOG.h).
int describeForecast(const ForecastService& service, char* name);
int writeForecastHeaders(const char* headerFile);
int transferForecast(const ForecastService& service, void* window, const char* archiveKey);
// AutoRunLogger: a transfer for every archive whose settings name this source ("Forecast=<plugin>"),
// quietly; a failure is written to <Loggers>/<plugin>/<key>.reason (removed after a success). 1.
int collectForecasts(const ForecastService& service);

// The service a forecast plug-in serves: each plug-in defines it.
const ForecastService& forecastService();

} // namespace tilma::loggers
