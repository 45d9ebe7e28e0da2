#pragma once

#include "tilma/archive/archive_file.h"

#include <optional>
#include <span>
#include <string>

// A weather archive continued by its forecast: the forecast archive of an archive "<key>.SMF" is
// "<key>~FC.SMF" beside it, with the same column names; a run reads the recorded readings up to the
// last one and the forecast's after it, as one archive.
namespace tilma::archive {

// The forecast archive's path for the archive at `archivePath` ("X/KEY.SMF" -> "X/KEY~FC.SMF").
std::string forecastPathFor(const std::string& archivePath);

// The records a forecast continues an archive with, as appendForecast adds them (in the forecast's
// columns), and the stamp of the first of them (nullopt: the forecast has none to add).
struct ForecastTail {
    Archive records;
    std::optional<Stamp> first;
};

// What the join needs to know of an archive: its last kForecastSeamStamps stamps in time order (all
// of them when it has fewer), which give its last reading and its usual record interval.
inline constexpr std::size_t kForecastSeamStamps = 101;

// The records of `forecast` that continue an archive whose last stamps are `lastStamps`.
ForecastTail forecastTail(const Archive& forecast, std::span<const Stamp> lastStamps);

// Adds to `recorded` the records of `forecast` stamped after its last record, each value into the column
// of the same name (without regard to case), adding the columns `recorded` lacks. Where the forecast's
// records lie further apart than the archive's usual record interval (and a whole number of intervals),
// each becomes records at that interval: levels interpolated from the record before (missing where
// either is), the "Rainfall" amount shared evenly, so that rain read across the seam counts once.
// The stamp of the first record added, or nullopt when the forecast has none after the last reading
// (or the columns would not fit the layout), leaving `recorded` as it was.
std::optional<Stamp> appendForecast(Archive& recorded, const Archive& forecast);

} // namespace tilma::archive
