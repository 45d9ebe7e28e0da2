#pragma once

#include "run_files.h"
#include "tilma/advice/model_advice.h"

#include <string>
#include <vector>

// One reader per model: from the run's files it fills the level, the sentence, the last reading the
// run used (the end of the last hour or day it covered) and the periods. It returns false with the
// reason in `advice.problem` when a file the model always writes is missing, cut or not as the model
// writes it; the caller then shows no level.
namespace tilma::advice::readers {

struct Run {
    const RunContext& context;
    std::vector<std::string> dataSets; // the names in the output record file, in the order written
    std::int32_t seam = -1;            // where the run's weather turns to forecast; -1: no forecast
    bool has(const std::string& name) const;
};

bool scab(const Run& run, ModelAdvice& advice);
bool fireblight(const Run& run, ModelAdvice& advice);
bool nectria(const Run& run, ModelAdvice& advice);
bool mildew(const Run& run, ModelAdvice& advice);
bool psyllid(const Run& run, ModelAdvice& advice);
bool beet(const Run& run, ModelAdvice& advice);

// From an hourly or daily graph: the last reading (the end of its last line with data: that line's time
// plus one interval less a minute) and the season's end (the end of the graph's time axis). False (the
// reason in `error`) when the graph cannot be read.
bool lastReadingOf(const std::string& folder, const std::string& graph, ModelAdvice& advice,
                   std::string& error);

// Where the run's weather turned to forecast: the time of the "Forecast from <time>" words the host
// writes at the seam of the run's graphs (their annotation files), or -1 when no graph has them.
std::int32_t forecastSeam(const Run& run);

// True when a period of `model` starting at `start` rests on forecast weather: an hourly period that
// starts at or after the seam, a day that reaches past it. False without a seam (-1).
bool onForecast(std::string_view model, std::int32_t start, std::int32_t seam);

// The end of the recorded weather a run read: its last reading, or the minute before the seam.
std::int32_t recordedEnd(const ModelAdvice& advice, std::int32_t seam);

// Keeps the lines of a graph (first line at `start`, one every `interval` minutes) that end before the
// seam: the lines that rest on recorded weather only. Without a seam or a time step it keeps them all.
void cutAtSeam(std::vector<std::string>& lines, std::int32_t start, std::int32_t interval, std::int32_t seam);

// The level of a figure in the model's own table.
Level levelFor(std::string_view model, double figure);

// "1 period", "3 periods".
std::string counted(std::size_t count, const std::string& noun);

// A figure with two decimals, as the tables print it.
std::string figure(double value);

// The latest spray up to `before` (minute count), or nullptr.
const Spray* lastSprayBefore(const std::vector<Spray>& sprays, std::int32_t before);

} // namespace tilma::advice::readers

namespace tilma::advice::readers {

// The lines of a table the model wrote (<name>.ODD), checked against the row count of its description:
// fewer lines than rows means the file was cut. False with the reason (and `damaged`) otherwise.
bool readTable(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
               ModelAdvice& advice);

// Marks `advice` as not run with `problem`; returns false for the reader to pass on.
bool notRun(ModelAdvice& advice, std::string problem, bool damaged = false);

// Marks `advice` as not run because a file of the run could not be read (`error` says why); a file
// that is cut short counts as damaged. Returns false for the reader to pass on.
bool notRead(ModelAdvice& advice, const std::string& error);

// The lines of a graph the model wrote and its time axis. False (the reason in `error`) when either
// cannot be read.
bool readGraph(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
               files::TimeAxis& axis, std::string& error);

} // namespace tilma::advice::readers
