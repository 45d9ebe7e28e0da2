#pragma once

#include "tilma/orchard/season_run.h"
#include "tilma/orchard/text_file.h"
#include "tilma/orchard/weather_buffer.h"

#include <array>
#include <functional>
#include <span>

// The three hourly graphs of an orchard run (infection, temperature, wetness) and the three-minute
// steps through each day that write their lines.
namespace tilma::orchard {

// One of the three hourly graphs.
struct HourlyGraph {
    const char* name; // data set and data file
    const char* title;
    int sets;
    int yAxisStyle;
};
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
