#include "fire_season.h"

#include <algorithm>

namespace tilma::fireblight {

namespace {

// The window of a day starts half a minute before 09:00 on the day before, so that its first sample
// falls on the minute of 09:00, and takes one sample a minute for a day.
constexpr double kWindowStart = 0.3746527;
constexpr int kSamplesPerWindow = 1440;
// A sampled leaf is wet from this share of the wet flag (interpolated minutes lie between 0 and 1).
constexpr double kWetLeaf = 0.499;

} // namespace

WindowValues condenseWindow(const orchard::WeatherBuffer& buffer, int day) {
    WindowValues values;
    const double start = (day - 1) + kWindowStart;
    for (int i = 0; i < kSamplesPerWindow; ++i) {
        orchard::Sample sample;
        if (!buffer.sample(start + i * orchard::kMinuteStep, sample))
            continue;
        if (sample.leafWetness > kWetLeaf)
            ++values.wetMinutes;
        if (sample.rainfall > 0)
            ++values.rainMinutes;
        if (sample.reading != 1)
            continue;
        values.maximum = std::max(values.maximum, sample.temperature);
        values.minimum = std::min(values.minimum, sample.temperature);
        values.temperatureSum += sample.temperature;
        values.rainfall += sample.rainfall;
        values.humiditySum += sample.humidity;
        ++values.readings;
    }
    return values;
}

FireSeason::FireSeason(FireModel& model, int firstDay, DaySink sink)
    : model_(model), sink_(std::move(sink)),
      buffer_([this](const orchard::WeatherBuffer& buffer, int day) { handOver(buffer, day); }),
      lastDay_(firstDay - 1) {}

void FireSeason::handOver(const orchard::WeatherBuffer& buffer, int day) {
    // The buffer hands over only days that hold readings. A day without any still gets its step (the
    // days of the season before the archive's first reading too), so that every row and label keeps
    // its day; its window still holds the readings after 09:00 of the day before, which no other
    // window has.
    for (int missing = lastDay_ + 1; missing < day; ++missing)
        stepDay(buffer, missing);
    stepDay(buffer, day);
}

void FireSeason::stepDay(const orchard::WeatherBuffer& buffer, int day) {
    lastDay_ = day;
    const WindowValues values = condenseWindow(buffer, day);
    DayWeather weather;
    weather.rainfall = values.rainfall;
    weather.mean = values.mean();
    weather.minimum = values.minimum;
    weather.maximum = values.maximum;
    // No severe weather is dated into a run: the diary's events stay out of the daily step.
    sink_(model_.step(day - 1, weather), values);
}

} // namespace tilma::fireblight
