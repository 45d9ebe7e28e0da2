/*
 * Keeps each archive's place (latitude, longitude, time zone and forecast source) in the suite's
 * settings file, in a section named after the archive key, and checks what a user enters before it
 * is stored. archivePlace reads the keys and drops coordinates that are not numbers in range.
 * setArchivePlace writes them back with four decimals, writing an absent coordinate as an empty
 * value. parseArchivePlace turns entered text into an ArchivePlace or a message for the user.
 */
#include "tilma/archive/archive_place.h"

#include "tilma/archive/time_zone.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tilma::archive {
namespace {

constexpr const char* kSettingsFile = "TILMA.INI";
constexpr double kLargestLatitude = 90;
constexpr double kLargestLongitude = 180;

std::string section(const std::string& archiveKey) {
    return "Archive " + archiveKey;
}

// Accepts the trimmed text only when all of it parses as a finite number within plus or minus
// `limit`; empty text, trailing characters or a leading '+' (which from_chars does not take) give
// nullopt.
std::optional<double> coordinate(std::string_view text, double limit) {
    text = platform::trimmed(text);
    double value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

// Four decimals, so 47.61 is written as 47.6100.
std::string degreesText(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", degrees);
    return text;
}

ArchivePlace archivePlace(const std::string& archiveKey) {
    const std::string name = section(archiveKey);
    ArchivePlace place;
    place.latitude =
        coordinate(platform::readProfileString(kSettingsFile, name, "Latitude", ""), kLargestLatitude);
    place.longitude =
        coordinate(platform::readProfileString(kSettingsFile, name, "Longitude", ""), kLargestLongitude);
    // The time zone is returned as written, neither trimmed nor checked, while the forecast source
    // is trimmed.
    place.timeZone = platform::readProfileString(kSettingsFile, name, "TimeZone", "");
    place.forecastSource =
        std::string(platform::trimmed(platform::readProfileString(kSettingsFile, name, "Forecast", "")));
    return place;
}

bool setArchivePlace(const std::string& archiveKey, const ArchivePlace& place) {
    const std::string name = section(archiveKey);
    // Writing stops at the first failure, so later keys keep their old values and false is
    // returned.
    return platform::writeProfileString(kSettingsFile, name, "Latitude",
                                        place.latitude ? degreesText(*place.latitude) : "") &&
           platform::writeProfileString(kSettingsFile, name, "Longitude",
                                        place.longitude ? degreesText(*place.longitude) : "") &&
           platform::writeProfileString(kSettingsFile, name, "TimeZone", place.timeZone) &&
           platform::writeProfileString(kSettingsFile, name, "Forecast", place.forecastSource);
}

bool parseArchivePlace(const std::string& latitude, const std::string& longitude, const std::string& timeZone,
                       ArchivePlace& place, std::string& error) {
    // Works on a copy, so `place` is unchanged on any error, and its forecast source is carried
    // over as given.
    ArchivePlace read = place;
    read.latitude.reset();
    read.longitude.reset();
    const bool noLatitude = platform::trimmed(latitude).empty(),
               noLongitude = platform::trimmed(longitude).empty();
    if (!noLatitude && !(read.latitude = coordinate(latitude, kLargestLatitude))) {
        error = "The latitude must be a number of degrees from -90 to 90 (north positive), such as 47.61.";
        return false;
    }
    if (!noLongitude && !(read.longitude = coordinate(longitude, kLargestLongitude))) {
        error =
            "The longitude must be a number of degrees from -180 to 180 (east positive), such as -122.33.";
        return false;
    }
    // Blank coordinates are allowed only together: a place has both or neither.
    if (noLatitude != noLongitude) {
        error = "Give both the latitude and the longitude, or neither.";
        return false;
    }
    TimeZone zone;
    // The setting's own message is folded into the one shown to the user.
    if (!TimeZone::fromSetting(timeZone, zone, error)) {
        error = "The time zone cannot be used: " + error +
                ". Give a zone name such as Europe/Berlin, an offset "
                "such as +01:00, or nothing for the computer's.";
        return false;
    }
    read.timeZone = std::string(platform::trimmed(timeZone));
    place = read;
    return true;
}

} // namespace tilma::archive
