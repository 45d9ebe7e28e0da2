#pragma once

#include "fire_model.h"
#include "tilma/orchard/weather_buffer.h"

#include <functional>

// A run of the fireblight model over the weather of a season: readings go into the one-minute buffer,
// and each finished day of the buffer condenses the 24 hours that end at 09:00 on it into the day's
// values for the model's daily step.
namespace tilma::fireblight {

// The values of one window of 24 hours from 09:00. Temperatures, rain and humidity come from the
// minutes of actual readings (a reading carries the rain since the one before), wet and rainy minutes
// from every minute that holds data.
struct WindowValues {
    double maximum = -9999;
    double minimum = 9999;
    double temperatureSum = 0;
    double rainfall = 0;
    double humiditySum = 0;
    int readings = 0;
    int wetMinutes = 0;
    int rainMinutes = 0;

    // The mean temperature; 0 without a reading.
    double mean() const { return readings > 0 ? temperatureSum / readings : 0; }
    double wetHours() const { return wetMinutes / 60.0; }
};

// The window that ends at 09:00 on day `day` (date-time day count), sampled minute by minute from the
// buffer, which must hold that day or the day before.
WindowValues condenseWindow(const orchard::WeatherBuffer& buffer, int day);

class FireSeason {
public:
    // Called after each daily step with the day's record and the values of its window.
    using DaySink = std::function<void(const DayRecord& record, const WindowValues& values)>;

    // `firstDay`: the date-time day count of the season's start, the graphs' first point; the days
    // from it to the archive's first reading are stepped as days without readings.
    FireSeason(FireModel& model, int firstDay, DaySink sink);
    FireSeason(const FireSeason&) = delete;
    FireSeason& operator=(const FireSeason&) = delete;

    // Stores one reading (its time a date-time day count); every day it completes is stepped.
    void store(const orchard::Reading& reading) { buffer_.store(reading); }
    // Steps the partly filled last day.
    void finish() { buffer_.finish(); }

private:
    void handOver(const orchard::WeatherBuffer& buffer, int day);
    void stepDay(const orchard::WeatherBuffer& buffer, int day);

    FireModel& model_;
    DaySink sink_;
    orchard::WeatherBuffer buffer_;
    int lastDay_; // the last day stepped
};

} // namespace tilma::fireblight
