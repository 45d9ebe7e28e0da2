// Storing a forecast as an archive's forecast archive, and the URL of an archive's forecast.

#include "tilma/loggers/forecast_source.h"

#include "tilma/archive/forecast_join.h"
#include "tilma/archive/forecast_json.h"
#include "tilma/archive/stamp.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/settings_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tilma::loggers {
namespace {

// Settings file read by forecastUrl; the section is the service's plugin name and the key is
// "URL".
constexpr const char* kSettingsFile = "TILMA.INI";

// Used both in error messages and when filling URL placeholders, so a place prints the same way in
// both; the tests expect 47.62 to come out as "47.6200".
std::string degrees(double value) {
    return archive::degreesText(value);
}

// Formats the stamp as a date when it parses, and otherwise falls back to the raw stamp text, so a
// message can still show a stamp that does not parse.
std::string dateText(const archive::Stamp& stamp) {
    const auto time = archive::parseStamp(archive::stampText(stamp));
    return time ? archive::formatDateText(*time) : std::string(archive::stampText(stamp));
}

// The search resumes just past the inserted text, so a replacement that itself contains `what` is
// not expanded again. For example, "{latitude}" becomes "47.6200" once, and the search continues
// after it.
void replaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

// The checks run in order: time zone, JSON, place, then age against the recorded archive. Only
// after all of them pass is the forecast archive written, and `hours` is set only on success. Any
// failure returns false with `error` filled and writes no file.
bool storeForecast(std::string_view json, const std::string& archiveKey, const ArchivePlace& place,
                   const std::string& sitesFolder, std::size_t& hours, std::string& error) {
    archive::TimeZone zone;
    // The zone must parse first because readForecastJson uses it to read the forecast's times.
    if (!archive::TimeZone::fromSetting(place.timeZone, zone, error)) {
        error = "the archive's time zone: " + error;
        return false;
    }
    archive::Forecast forecast;
    if (!archive::readForecastJson(json, zone, forecast, error))
        return false;
    // The place check runs only when both the forecast and the archive give both coordinates; if
    // either lacks one, the check is skipped. A difference beyond kPlaceTolerance in either
    // coordinate rejects the forecast.
    if (forecast.latitude && forecast.longitude && place.latitude && place.longitude &&
        (std::fabs(*forecast.latitude - *place.latitude) > kPlaceTolerance ||
         std::fabs(*forecast.longitude - *place.longitude) > kPlaceTolerance)) {
        error = "the forecast is for another place (" + degrees(*forecast.latitude) + ", " +
                degrees(*forecast.longitude) + ") than the archive's (" + degrees(*place.latitude) + ", " +
                degrees(*place.longitude) + ")";
        return false;
    }
    // Looks up the recorded archive without regard to case. When it is absent, unreadable or
    // empty, the age check is skipped and the forecast is stored anyway.
    const std::string archivePath =
        platform::findPathNoCase(platform::joinPath(sitesFolder, archiveKey + ".SMF"));
    archive::ArchiveHeader header;
    if (!archivePath.empty() && archive::readArchiveHeader(archivePath, header) == archive::kArchiveOk &&
        header.recordCount > 0) {
        archive::Stamp last{};
        std::copy_n(header.lastStamp.begin(), archive::kStampLength, last.begin());
        const archive::Stamp& ends = forecast.archive.stamp(forecast.archive.recordCount() - 1);
        // The forecast must end strictly after the archive's last reading. If the archive ends at
        // 13 Dec 04:00 and the forecast also ends at 04:00, `last < ends` is false and the
        // forecast is rejected. A last stamp that does not parse skips this check.
        if (archive::parseStamp(archive::stampText(last)) && !(last < ends)) {
            error = "the forecast is older than the archive's last reading: it ends at " + dateText(ends) +
                    ", the archive's last reading is of " + dateText(last);
            return false;
        }
    }
    // Only the "~FC" archive beside the recorded one is written; the recorded archive itself is
    // only read.
    const std::string target = platform::joinPath(sitesFolder, archiveKey + "~FC.SMF");
    if (!forecast.archive.save(target, &error))
        return false;
    hours = forecast.archive.recordCount();
    return true;
}

// Returns nullopt when the place lacks either coordinate. The URL comes from the settings file
// when set there, and otherwise from the service's built-in template. For example,
// "lat={latitude}&lon={longitude}" with 47.62, -122.34 becomes "lat=47.6200&lon=-122.3400".
std::optional<std::string> forecastUrl(const ForecastService& service, const ArchivePlace& place) {
    if (!place.latitude || !place.longitude)
        return std::nullopt;
    std::string url = platform::readProfileString(kSettingsFile, service.plugin, "URL", service.urlTemplate);
    replaceAll(url, "{latitude}", degrees(*place.latitude));
    replaceAll(url, "{longitude}", degrees(*place.longitude));
    return url;
}

} // namespace tilma::loggers
