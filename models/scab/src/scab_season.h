#pragma once

#include "scab_model.h"
#include "tilma/orchard/hourly_graphs.h"
#include "tilma/orchard/weather_buffer.h"

#include <array>
#include <functional>
#include <string>

// A run of the scab model over the weather of a season: readings go into the one-minute buffer,
// each finished day is stepped every three minutes, and every hour the model's state becomes one
// line of each of the three graphs.
namespace tilma::scab {

// The value written for an hour without data, and for an infection percentage that fell since the
// hour before.
inline constexpr double kMissingValue = -99;
inline constexpr double kFallenValue = -98;

// One hour's lines of the graphs "ScabA" (infection percentage of the three spore types), "ScabB"
// (temperature) and "ScabC" (leaf wetness).
struct GraphLines {
    std::string leafScab;
    std::string temperature;
    std::string wetness;
};

class HourlyGraphs {
public:
    explicit HourlyGraphs(SporeSelection selection);

    // The lines of an hour whose previous sample failed.
    static GraphLines missing();
    // The lines of an hour from the model's state after the hour's step and the hour's weather.
    GraphLines hour(const ScabModel& model, const StepWeather& weather);

private:
    std::array<bool, 3> on_;
    std::array<double, 3> previous_{}; // the value written for each type at the hour before
};

class ScabSeason {
public:
    using LineSink = std::function<void(const GraphLines&)>;

    // `firstDay`: the day on the model's axis whose 00:00 is the graphs' first point (the start day).
    ScabSeason(ScabModel& model, SporeSelection selection, int firstDay, LineSink sink);
    ScabSeason(const ScabSeason&) = delete;
    ScabSeason& operator=(const ScabSeason&) = delete;

    // Stores one reading; every day it completes is stepped.
    void store(const orchard::Reading& reading) { buffer_.store(reading); }
    // Steps the partly filled last day.
    void finish() { buffer_.finish(); }

private:
    ScabModel& model_;
    HourlyGraphs graphs_;
    LineSink sink_;
    orchard::DaySteps steps_;
    orchard::WeatherBuffer buffer_;
};

} // namespace tilma::scab
