#pragma once

#include "mildew_model.h"
#include "tilma/orchard/weather_buffer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A run of the mildew model over the weather of a season: readings go into the one-minute buffer,
// and each day the buffer completes gives the model day that ended at 09:00 of it, summed up from
// windows of the buffer, and a line of each of the three daily graphs.
namespace tilma::mildew {

// What a window of the one-minute buffer holds. Rain and wet minutes count every minute with data,
// interpolated ones too; the means take only the minutes of actual readings.
struct WindowStatistics {
    bool found = false; // at least one reading minute: the means are meaningful
    double temperature = 0;
    double humidity = 0;
    int rainMinutes = 0;
    int wetMinutes = 0;
};
// The minutes from `from` to `to` (days on the model axis), one sample a minute.
WindowStatistics windowStatistics(const orchard::WeatherBuffer& buffer, double from, double to);

// The weather of model day D - 1, from 09:00 of that day to 09:00 of day D, once day D has
// completed (both days are in the buffer). Its 24 entries are running means over windows that
// grow from 09:00 and from 21:00 in steps of 0.04666 day.
DayWeather dayWeather(const orchard::WeatherBuffer& buffer, int completedDay);

// One day's lines of the graphs "MildewA" (infection index and chance of disease outside the
// blossom period, in percent), "MildewB" (highest and lowest entry temperature) and "MildewC"
// (hours of wetness).
struct GraphLines {
    std::string infection;
    std::string temperature;
    std::string wetness;
};

// The graphs have one line a day from the run's first day. "MildewA" writes what it received the
// day before, so that it runs one line behind the others and starts with a line of "-99". A day
// without a model day (no weather) gets "-99" in every graph, so that later days keep their place
// on the time axis.
class DailyGraphs {
public:
    explicit DailyGraphs(int firstDay) : nextDay_(firstDay) {}

    // The lines of the days since the last model day and of model day q.
    std::vector<GraphLines> day(int q, const DayRecord& record, const DayWeather& weather);

private:
    // The "MildewA" line and what it passes on to the next; nullopt for a missing value.
    std::string infectionLine(std::optional<double> infection, std::optional<double> chance);

    int nextDay_;
    std::optional<double> previousInfection_;
    std::optional<double> previousChance_;
};

class MildewSeason {
public:
    using LineSink = std::function<void(const GraphLines&)>;

    // `firstDay` is the day of the graphs' first line: the day of the run's start.
    MildewSeason(MildewModel& model, int firstDay, LineSink sink);
    MildewSeason(const MildewSeason&) = delete;
    MildewSeason& operator=(const MildewSeason&) = delete;

    // Stores one reading; every day it completes gives a model day.
    void store(const orchard::Reading& reading) { buffer_.store(reading); }
    // Hands over the partly filled last day.
    void finish() { buffer_.finish(); }

private:
    void completedDay(const orchard::WeatherBuffer& buffer, int day);

    MildewModel& model_;
    DailyGraphs graphs_;
    LineSink sink_;
    orchard::WeatherBuffer buffer_;
};

} // namespace tilma::mildew
