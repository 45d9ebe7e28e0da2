#pragma once

#include "tilma/host/model_config.h"

#include <string>
#include <string_view>
#include <vector>

// The weather archive of a model call and the host's answer to the model's weather reads. One archive
// at a time: the handles and the model configuration are single instances, open from
// openArchiveForRun until closeArchive.
namespace tilma::host {

// Opens <Sites>/~BACKUP.SMF (a missing backup is no error), loads the current model's configuration
// and opens the field's archive. 0 on success; -100 when the configuration cannot be loaded; else the
// archive library's negative code, after "Can't open '<path>'" and the reason (through the model
// services' message box, so that silent runs stay quiet). A failed open leaves everything closed.
// With `useForecast`, the archive's forecast archive (<key>~FC.SMF beside it) continues it after its
// last reading: the run reads both as one archive (a copy in <key>~RUN.TMP beside them, removed on
// closing), so that every request, the missing-data rules and the rain counted once hold across the
// seam. A forecast that cannot serve is left out, and forecastUse() says why.
int openArchiveForRun(const std::string& archivePath, int openFlag, bool useForecast = false);

// The forecast of the open archive: the date text of its first hour that the run reads (empty when
// the run reads no forecast) and why a forecast archive beside the archive was not used (empty when
// it was, or when there is none).
struct ForecastUse {
    std::string from;
    std::string problem;
};
const ForecastUse& forecastUse();

// True for a column that holds leaf wetness ("Leaf wet", "Leaf Wetness"): its forecast hours are
// always estimated from humidity, since no forecast gives leaf wetness.
bool isLeafWetnessColumn(std::string_view name);

// Closes both archives and releases the model configuration. 1.
int closeArchive();

// The configuration of the open archive state (empty while closed).
const ModelConfig& runModelConfig();

// What a model call has read from the open archive so far: each column asked for by value ("S") or
// by day ("D"), how many of those reads found data (recorded, filled by a missing-data rule or served
// by the backup archive), and the first and last date asked for. Cleared when an archive opens.
struct ColumnReads {
    std::string column;
    int asked = 0;
    int recorded = 0;
    int estimated = 0; // of those, leaf wetness estimated from humidity
};
struct WeatherReads {
    std::vector<ColumnReads> columns; // in the order first asked for
    std::string firstDate, lastDate;  // date texts; empty before the first read
};
const WeatherReads& weatherReads();

// Why a run's weather cannot be trusted, or the empty text: a column the model read that the archive
// `archivePath` (with `archiveColumns`) does not hold (unless its reads were estimated from humidity),
// a column without a single recorded value in the dates asked for, or no weather read at all. One sentence
// per finding, each ending in a line end.
std::string weatherProblem(const WeatherReads& reads, const std::string& archivePath,
                           const std::vector<std::string>& archiveColumns);

} // namespace tilma::host

extern "C" {
// The met-data callback handed to a model's Process: answers every request from the open archive
// with the column's missing-data rules, or with status "XC" when no archive is open. Always 1.
// Exported by name from the host program.
__attribute__((visibility("default"))) int SMF2GetDayData(char* dateTime, const char* column,
                                                          const char* third, char* value, char* status);
}
