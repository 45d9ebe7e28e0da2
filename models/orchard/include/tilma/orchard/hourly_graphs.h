#pragma once

#include "tilma/orchard/season_run.h"
#include "tilma/orchard/text_file.h"
#include "tilma/orchard/weather_buffer.h"

#include <array>
#include <functional>
#include <span>

// The three graphs of an orchard run (infection, temperature, wetness), hourly or daily, and the
// three-minute steps through each day that write the hourly lines.
namespace tilma::orchard {

// One of the three hourly graphs.
struct HourlyGraph {
    const char* name; // data set and data file
    const char* title;
    int sets;
    int yAxisStyle;
};
// A daily graph is described alike.
using DailyGraph = HourlyGraph;
// A legend text of the first graph, in the colour of its set.
struct Legend {
    const char* text;
    int set;
};

// Resets the run's output records, then for each graph creates its data file (left open in `files`
// for the hourly lines) and writes its description and output record: 24 points a day from the start
// day at 00:00 up to the end day, hourly, the x axes following each other; the first graph from 0 to
// 100 with its sets red, green and blue in thick lines and the legends, the others teal.
void setUpHourlyGraphs(const char* stem, const SeasonDates& season, const std::array<HourlyGraph, 3>& graphs,
                       std::span<const Legend> legends, std::array<TextFile, 3>& files);

// The parts of a graph's setting up, for graphs of other steps: openGraph creates the data file of
// graph i (0 to 2) in `file`, left open for the lines, and opens its data set with `pointsPerDay`
// points a day (24 hourly, 1 daily) from the start day at 00:00 up to the end day, the x axes
// following each other, for the caller's colours and legends; closeGraph then writes the data set and
// its output record. The run's output records must have been reset first (ODM_Reset).
void openGraph(const char* stem, const SeasonDates& season, int pointsPerDay, std::size_t i,
               const HourlyGraph& graph, TextFile& file);
void closeGraph(const char* stem, const HourlyGraph& graph);

// The day routine's steps: each day handed over by the weather buffer is sampled every three minutes
// from 00:00; `step` runs for each sample that holds data, then `hour` for those on the hour, told
// whether the sample before failed. That flag carries over from one day to the next.
class DaySteps {
public:
    using Step = std::function<void(double t, const Sample& sample)>;
    using Hour = std::function<void(const Sample& sample, bool afterMissing)>;

    void run(const WeatherBuffer& buffer, int day, const Step& step, const Hour& hour);

private:
    bool missing_ = false; // the sample three minutes earlier failed
};

} // namespace tilma::orchard
