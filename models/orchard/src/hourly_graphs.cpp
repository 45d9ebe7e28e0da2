/*
 * Sets up three hourly graphs for the charting service and steps through each day of weather to
 * produce their hourly points. setUpHourlyGraphs clears the stem's records and then handles each
 * graph in turn. openGraph creates the graph's .ODD data file and sets its points, sets, start
 * date and titles; closeGraph writes the graph and records it under the stem. The first graph gets
 * a 0–100 y axis, coloured sets and legend annotations, and the others get a teal first column.
 * DaySteps::run samples the weather buffer 480 times a day, passes each sample to step, and calls
 * hour on every 20th step.
 */
#include "tilma/orchard/hourly_graphs.h"

#include "MODSVC32.h"

#include <algorithm>
#include <string>

namespace tilma::orchard {

namespace {

constexpr int kStepsPerDay = 480;
constexpr int kStepsPerHour = 20;

// Colours as palette-relative values 0x02BBGGRR: the sets of the infection graph, and the others.
constexpr int kSetColours[] = {0x020000FF, 0x02008000, 0x02FF0000}; // red, green, blue
constexpr int kTeal = 0x02808000;
// Legends stand at the axes' origin; the viewer stacks them by their set.
constexpr double kAxisMinimum = -1E-80;

} // namespace

void openGraph(const char* stem, const SeasonDates& season, int pointsPerDay, std::size_t i,
               const HourlyGraph& graph, TextFile& file) {
    const int startDay = season.startMinutes / kMinutesPerDay;
    const int endDay = season.endMinutes / kMinutesPerDay;
    file.create(std::string(graph.name) + ".ODD");
    ODS_Open(stem);
    // Points cover whole days: endDay - startDay days of pointsPerDay each, so 30 days at 24
    // points gives 720 points.
    ODS_SetNumPoints(pointsPerDay * (endDay - startDay));
    ODS_SetNumSets(graph.sets);
    ODS_SetXAxisStyle(256);
    ODS_SetStartDate(startDay * kMinutesPerDay);
    // This is an integer division, so pointsPerDay should divide kMinutesPerDay evenly.
    ODS_SetStartDateInterval(kMinutesPerDay / pointsPerDay);
    // The mask 7 with bit i cleared: 6, 5 and 3 for graphs 0, 1 and 2.
    ODS_SetAttachXAxis(7 - (1 << i));
    ODS_SetGraphTitle(graph.title);
    ODS_SetLeftTitle(graph.scale);
    ODS_SetYAxisStyle(graph.yAxisStyle);
}

void closeGraph(const char* stem, const HourlyGraph& graph) {
    ODS_WriteFile(graph.name);
    ODM_WriteRecord(stem, graph.name, 0, 0, 100, 100);
}

void setUpHourlyGraphs(const char* stem, const SeasonDates& season, const std::array<HourlyGraph, 3>& graphs,
                       std::span<const Legend> legends, std::array<TextFile, 3>& files) {
    ODM_Reset(stem);
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const HourlyGraph& graph = graphs[i];
        openGraph(stem, season, 24, i, graph, files[i]);
        if (i == 0) {
            ODS_SetYAxisMin(0);
            ODS_SetYAxisMax(100);
            // The bound of 3 keeps set inside kSetColours, which has three entries.
            for (int set = 0; set < graph.sets && set < 3; ++set) {
                ODS_SetColumnColour(set, kSetColours[set]);
                ODS_SetColumnThickLines(set, 1);
                ODS_SetColumnPattern(set, 75);
            }
            ODS_SetGraphicAnnotations(1);
            GSA_Reset(graph.name);
            for (const Legend& legend : legends)
                GSA_Text(graph.name, kAxisMinimum, kAxisMinimum, legend.text, 0, kSetColours[legend.set % 3],
                         legend.set);
        } else {
            ODS_SetColumnColour(0, kTeal);
        }
        closeGraph(stem, graph);
    }
}

void DaySteps::run(const WeatherBuffer& buffer, int day, const Step& step, const Hour& hour) {
    for (int i = 0; i < kStepsPerDay; ++i) {
        // Each step moves 3 * kMinuteStep on from day, for kStepsPerDay steps.
        const double t = day + i * 3 * kMinuteStep;
        Sample sample;
        // A failed sample skips both step and hour. missing_ stays set until the next successful
        // step, so it flags the next hour only if no good sample came in between; it also carries
        // over into the next call.
        if (!buffer.sample(t, sample)) {
            missing_ = true;
            continue;
        }
        step(t, sample);
        if (i % kStepsPerHour == 0) {
            // The hour number counts from firstDay_. Two days on at i = 60, it is 2 * 24 + 3 = 51.
            const long long point = static_cast<long long>(day - firstDay_) * 24 + i / kStepsPerHour;
            // Each hour skipped since the last reported one is sent as an empty sample flagged
            // missing.
            for (; nextHour_ < point; ++nextHour_)
                hour(Sample{}, true);
            hour(sample, missing_);
            // max keeps nextHour_ from moving back if an earlier point comes up again.
            nextHour_ = std::max(nextHour_, point + 1);
        }
        missing_ = false;
    }
}

} // namespace tilma::orchard
