#pragma once

#include <optional>
#include <string>

// The settings of a weather archive that forecasts need, kept in TILMA.INI under "[Archive <key>]":
// Latitude and Longitude (decimal degrees, north and east positive), TimeZone (the archive's clock: a
// zone name, a fixed offset, or empty for the computer's) and Forecast (the data source that brings
// its forecast; empty for none).
namespace tilma::archive {

struct ArchivePlace {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::string timeZone;
    std::string forecastSource;
};

// The archive's settings (missing or unreadable coordinates are left empty).
ArchivePlace archivePlace(const std::string& archiveKey);
// Stores them; a missing coordinate is stored empty. False when the settings file cannot be written.
bool setArchivePlace(const std::string& archiveKey, const ArchivePlace& place);

// Reads settings as a person types them: coordinates as decimal degrees with a point (empty: none;
// both or neither), latitude -90 to 90, longitude -180 to 180, and a time zone TimeZone reads. False,
// with a message naming the field, otherwise.
bool parseArchivePlace(const std::string& latitude, const std::string& longitude, const std::string& timeZone,
                       ArchivePlace& place, std::string& error);

// Degrees as stored and shown: four decimals ("47.6100").
std::string degreesText(double degrees);

} // namespace tilma::archive
