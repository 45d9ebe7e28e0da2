#pragma once

#include "tilma/archive/archive_file.h"

#include <optional>
#include <string>

// A weather archive continued by its forecast: the forecast archive of an archive "<key>.SMF" is
// "<key>~FC.SMF" beside it, with the same column names; a run reads the recorded readings up to the
// last one and the forecast's after it, as one archive.
namespace tilma::archive {

// The forecast archive's path for the archive at `archivePath` ("X/KEY.SMF" -> "X/KEY~FC.SMF").
std::string forecastPathFor(const std::string& archivePath);

// Adds to `recorded` the records of `forecast` stamped after its last record, each value into the column
// of the same name (without regard to case), adding the columns `recorded` lacks. Where the forecast's
// records lie further apart than the archive's usual record interval (and a whole number of intervals),
// each becomes records at that interval: levels interpolated from the record before (missing where
// either is), the "Rainfall" amount shared evenly, so that rain read across the seam counts once.
// The stamp of the first record added, or nullopt when the forecast has none after the last reading
// (or the columns would not fit the layout), leaving `recorded` as it was.
std::optional<Stamp> appendForecast(Archive& recorded, const Archive& forecast);

} // namespace tilma::archive
