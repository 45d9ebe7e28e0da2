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

// The scale of a temperature axis: degrees Celsius, in the suite's Windows-1252 texts.
inline constexpr char kCelsiusScale[] = "\xB0"
                                        "C";

// One of the three hourly graphs.
struct HourlyGraph {
    const char* name; // data set and data file
    const char* title;
    int sets;
    int yAxisStyle;
    const char* scale; // the y axis's title: what its numbers count (empty for none)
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
// whether the hour's line is the missing one because the sample before failed (that flag carries over
// from one day to the next).
//
// The graphs are drawn by position from 00:00 of their first day, so every hour keeps its place: an
// hour before the next one that has a line gets `hour` with the missing flag and an empty sample, when
// its own sample failed or its day held no reading (days in a gap of the archive, days of the season
// before the archive's first reading). Hours after the last line of the run are not written.
class DaySteps {
public:
    using Step = std::function<void(double t, const Sample& sample)>;
    using Hour = std::function<void(const Sample& sample, bool missing)>;

    // `firstDay`: the day (on the axis of the days handed over) whose 00:00 is the graphs' first point.
    explicit DaySteps(int firstDay) : firstDay_(firstDay) {}

    void run(const WeatherBuffer& buffer, int day, const Step& step, const Hour& hour);

private:
    int firstDay_;
    long long nextHour_ = 0; // the graph point the next line is written for
    bool missing_ = false;   // the sample three minutes earlier failed
};

} // namespace tilma::orchard
