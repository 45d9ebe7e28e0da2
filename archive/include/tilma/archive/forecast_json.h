#pragma once

#include "tilma/archive/archive_file.h"
#include "tilma/archive/time_zone.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Hourly weather forecasts as two public forecast services deliver them in JSON, read into archive
// records: columns "Air Temp" (°C), "Humidity" (%) and "Rainfall" (mm), stamped in the archive's local
// time. Rain goes on the record that ends its hour, as archive records hold the rain since the record
// before.
//
// - Open-Meteo: the arrays of `hourly` (`time`, `temperature_2m`, `relative_humidity_2m`,
//   `precipitation`, the last being the hour before its time), units in `hourly_units`, times in
//   ISO form at `utc_offset_seconds` or as Unix seconds.
// - MET Norway "locationforecast": `properties.timeseries`, each `time` (UTC, or with its stated
//   offset) with `data.instant.details` (`air_temperature`, `relative_humidity`) and the rain of the
//   hour after it (`next_1_hours`), or, where the next time lies further ahead, of the six hours after
//   it (`next_6_hours`) spread evenly over them; units in `properties.meta.units`.
namespace tilma::archive {

inline constexpr const char* kForecastTemperature = "Air Temp";
inline constexpr const char* kForecastHumidity = "Humidity";
inline constexpr const char* kForecastRainfall = "Rainfall";

// The most forecast hours a file may give (a year: no service comes near it).
constexpr std::size_t kLongestForecast = 366 * 24;

struct Forecast {
    Archive archive;                // the three columns above, one record per hour with data
    std::optional<double> latitude; // the place the file states, when it does
    std::optional<double> longitude;
    std::string service; // "Open-Meteo" or "MET Norway"
};

// Reads a forecast file. `zone` turns its UTC times into the archive's clock. False, with a message
// naming the cause, when the text is no JSON, is neither service's layout, lacks a series, gives a
// unit other than those above, holds a time that cannot be read, or has no hour at all.
bool readForecastJson(std::string_view json, const TimeZone& zone, Forecast& forecast, std::string& error);

} // namespace tilma::archive
