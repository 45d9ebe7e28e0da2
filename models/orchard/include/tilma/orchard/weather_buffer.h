#pragma once

#include <array>
#include <functional>
#include <memory>

// The orchard models' weather, one minute at a time. Readings arrive every few minutes (12 in a
// run); the buffer fills the minutes between two readings by linear interpolation when they lie
// less than an hour apart, keeps today's and the previous day's minutes, and hands each finished day
// to the model's day routine, which samples it in steps of three minutes.
//
// Times are days on the model's axis: the whole part counts days, the fraction is the time of day.
namespace tilma::orchard {

// The width of one minute in days as the models step it. Slightly more than 1/1440, so that whole
// numbers of minutes computed from a difference of times never fall just short of themselves.
inline constexpr double kMinuteStep = 0.00069445;
inline constexpr int kMinutesPerDay = 1440;

// One reading of the four columns. Leaf wetness is already the wet flag (1.0 wet, 0.0 dry).
struct Reading {
    double time = 0;
    double temperature = 0;
    double humidity = 0;
    double rainfall = 0;
    double leafWetness = 0;
};

struct MinuteSlot {
    int present = 0; // 1 data, 0 none
    double temperature = 0;
    double humidity = 0;
    double rainfall = 0;
    double leafWetness = 0;
    int reading = 0; // 1 for the minute of an actual reading, 0 for an interpolated one
};

struct DayBuffer {
    int day = 0;
    int firstMinute = -1; // both -1 while the day holds nothing
    int lastMinute = -1;
    double lastReadingTime = 0;
    std::array<MinuteSlot, kMinutesPerDay> minutes{};

    bool empty() const { return lastMinute < 0; }
    void clear() {
        firstMinute = -1;
        lastMinute = -1;
    }
};

// What the sampler answers for one time: the minute's weather and its vapour-pressure deficit.
struct Sample {
    double temperature = 0;
    double humidity = 0;
    double rainfall = 0;
    double leafWetness = 0;
    int reading = 0;
    double vapourPressureDeficit = 0;
};

// Day number and minute of a time: the minute is rounded with 0.8 added before truncation, and a
// time in the last half minute of a day (minute 1440) is minute 0 of the next day.
struct DayMinute {
    int day;
    int minute;
};
DayMinute dayMinuteOf(double time);

// Vapour-pressure deficit in mm of mercury of a temperature (deg C) and relative humidity (%).
double vapourPressureDeficit(double temperature, double humidity);

class WeatherBuffer {
public:
    // Called with the buffer and the day number of each finished day; samples of that day are
    // answered from the buffer while the routine runs.
    using DayRoutine = std::function<void(const WeatherBuffer& buffer, int day)>;

    explicit WeatherBuffer(DayRoutine routine);

    // Stores one reading; readings come in time order. Completing a day runs the day routine.
    void store(const Reading& reading);
    // Hands the partly filled day to the day routine, if it holds anything. Call once, after the
    // last reading.
    void finish();

    // The weather at a time: true with the minute's values when it holds data, false (and all values
    // 0) when the minute lies outside both days or in a gap.
    bool sample(double time, Sample& out) const;

    const DayBuffer& today() const { return *today_; }
    const DayBuffer& previousDay() const { return *previous_; }

private:
    // Fills the minutes between the last reading and this one (day, minute), handing over a finished day.
    void fillSinceLastReading(int day, int minute, const Reading& reading);
    void fill(DayBuffer& buffer, int fromMinute, int toMinute, int gapMinutes, long long newAbsolute,
              const Reading& reading);
    static const MinuteSlot* slotFor(const DayBuffer& buffer, int day, int minute);

    DayRoutine routine_;
    std::unique_ptr<DayBuffer> today_;
    std::unique_ptr<DayBuffer> previous_;
    bool haveLast_ = false;
    Reading last_;
    int lastDay_ = 0;
    int lastMinute_ = 0;
};

} // namespace tilma::orchard
