#pragma once

#include "nectria_model.h"
#include "tilma/orchard/hourly_graphs.h"
#include "tilma/orchard/weather_buffer.h"

#include <array>
#include <functional>
#include <string>

// A run of the nectria model over the weather of a season: readings go into the one-minute buffer,
// each finished day is stepped every three minutes, and every hour the model's state becomes one
// line of each of the three graphs.
namespace tilma::nectria {

// The value written for an hour without data, and for a percentage that fell since the hour before.
inline constexpr double kMissingValue = -99;
inline constexpr double kFallenValue = -98;

// One hour's lines of the graphs "NectA" (fruit-rot and canker percentages), "NectB" (temperature)
// and "NectC" (leaf wetness).
struct GraphLines {
    std::string infection;
    std::string temperature;
    std::string wetness;
};

class HourlyGraphs {
public:
    // The lines of an hour whose previous sample failed.
    static GraphLines missing();
    // The lines of an hour from the model's state after the hour's step and the hour's weather. The
    // graph holds the highest percentage a period reached; one that drops to 0 as its period closes
    // is written -98 for that hour.
    GraphLines hour(const NectriaModel& model, const orchard::Sample& weather);

private:
    std::array<double, 2> previous_{}; // the values written for rot and canker at the hour before
};

class NectriaSeason {
public:
    using LineSink = std::function<void(const GraphLines&)>;

    // `firstDay`: the day on the model's axis whose 00:00 is the graphs' first point (the start day).
    NectriaSeason(NectriaModel& model, int firstDay, LineSink sink);
    NectriaSeason(const NectriaSeason&) = delete;
    NectriaSeason& operator=(const NectriaSeason&) = delete;

    // Stores one reading; every day it completes is stepped.
    void store(const orchard::Reading& reading) { buffer_.store(reading); }
    // Steps the partly filled last day.
    void finish() { buffer_.finish(); }

private:
    NectriaModel& model_;
    HourlyGraphs graphs_;
    LineSink sink_;
    orchard::DaySteps steps_;
    orchard::WeatherBuffer buffer_;
};

} // namespace tilma::nectria
