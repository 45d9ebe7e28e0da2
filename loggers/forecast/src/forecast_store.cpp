// Storing a forecast as an archive's forecast archive, and the archive settings it rests on.

#include "tilma/loggers/forecast_source.h"

#include "tilma/archive/forecast_join.h"
#include "tilma/archive/forecast_json.h"
#include "tilma/archive/stamp.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tilma::loggers {
namespace {

constexpr const char* kSettingsFile = "TILMA.INI";

std::string placeSection(const std::string& archiveKey) {
    return "Archive " + archiveKey;
}

std::optional<double> coordinate(const std::string& text, double limit) {
    const std::string_view trimmed(text);
    double value = 0;
    const auto [end, failed] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (failed != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value) ||
        std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

std::string degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::string dateText(const archive::Stamp& stamp) {
    const auto time = archive::parseStamp(archive::stampText(stamp));
    return time ? archive::formatDateText(*time) : std::string(archive::stampText(stamp));
}

void replaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

ArchivePlace archivePlace(const std::string& archiveKey) {
    const std::string section = placeSection(archiveKey);
    ArchivePlace place;
    place.latitude = coordinate(platform::readProfileString(kSettingsFile, section, "Latitude", ""), 90);
    place.longitude = coordinate(platform::readProfileString(kSettingsFile, section, "Longitude", ""), 180);
    place.timeZone = platform::readProfileString(kSettingsFile, section, "TimeZone", "");
    return place;
}

bool setArchivePlace(const std::string& archiveKey, const ArchivePlace& place) {
    const std::string section = placeSection(archiveKey);
    return platform::writeProfileString(kSettingsFile, section, "Latitude",
                                        place.latitude ? degrees(*place.latitude) : "") &&
           platform::writeProfileString(kSettingsFile, section, "Longitude",
                                        place.longitude ? degrees(*place.longitude) : "") &&
           platform::writeProfileString(kSettingsFile, section, "TimeZone", place.timeZone);
}

bool storeForecast(std::string_view json, const std::string& archiveKey, const ArchivePlace& place,
                   const std::string& sitesFolder, std::size_t& hours, std::string& error) {
    archive::TimeZone zone;
    if (!archive::TimeZone::fromSetting(place.timeZone, zone, error)) {
        error = "the archive's time zone: " + error;
        return false;
    }
    archive::Forecast forecast;
    if (!archive::readForecastJson(json, zone, forecast, error))
        return false;
    if (forecast.latitude && forecast.longitude && place.latitude && place.longitude &&
        (std::fabs(*forecast.latitude - *place.latitude) > kPlaceTolerance ||
         std::fabs(*forecast.longitude - *place.longitude) > kPlaceTolerance)) {
        error = "the forecast is for another place (" + degrees(*forecast.latitude) + ", " +
                degrees(*forecast.longitude) + ") than the archive's (" + degrees(*place.latitude) + ", " +
                degrees(*place.longitude) + ")";
        return false;
    }
    const std::string archivePath =
        platform::findPathNoCase(platform::joinPath(sitesFolder, archiveKey + ".SMF"));
    archive::ArchiveHeader header;
    if (!archivePath.empty() && archive::readArchiveHeader(archivePath, header) == archive::kArchiveOk &&
        header.recordCount > 0) {
        archive::Stamp last{};
        std::copy_n(header.lastStamp.begin(), archive::kStampLength, last.begin());
        const archive::Stamp& ends = forecast.archive.stamp(forecast.archive.recordCount() - 1);
        if (archive::parseStamp(archive::stampText(last)) && !(last < ends)) {
            error = "the forecast is older than the archive's last reading: it ends at " + dateText(ends) +
                    ", the archive's last reading is of " + dateText(last);
            return false;
        }
    }
    const std::string target = platform::joinPath(sitesFolder, archiveKey + "~FC.SMF");
    if (!forecast.archive.save(target, &error))
        return false;
    hours = forecast.archive.recordCount();
    return true;
}

std::optional<std::string> forecastUrl(const ForecastService& service, const ArchivePlace& place) {
    if (!place.latitude || !place.longitude)
        return std::nullopt;
    std::string url = platform::readProfileString(kSettingsFile, service.plugin, "URL", service.urlTemplate);
    replaceAll(url, "{latitude}", degrees(*place.latitude));
    replaceAll(url, "{longitude}", degrees(*place.longitude));
    return url;
}

} // namespace tilma::loggers
