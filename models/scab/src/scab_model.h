#pragma once

#include "infection_records.h"
#include "tilma/orchard/weather_buffer.h"

#include <array>
#include <optional>

// The apple scab model proper: three spore sources (conidia, ascospores by day, ascospores by
// night) each pass through three development compartments while the leaves are wet and die back
// while they dry; what leaves the third compartment accumulates as an infection percentage. Fruit
// scab follows a simpler index of warm wet hours. The model is stepped every three minutes.
//
// Times are days on the model's axis: 1.0 is 1 January 00:00 of the run's start year.
namespace tilma::scab {

// Fixed parameters.
inline constexpr double kLatitude = 52.0;
inline constexpr double kReleaseRain = 0.2; // mm in a step for a spore release
inline constexpr double kDryHoursBeforeAscospores = 1.0;
inline constexpr double kDaylightDelay = 0.0833;   // 2 hours after sunrise, in days, four decimals
inline constexpr double kReleaseInterval = 0.2917; // 7 hours between two releases of a type
inline constexpr double kStepScale = 0.05;
inline constexpr double kSummerTimeShift = 0.0417; // one hour, four decimals
inline constexpr int kAgeClasses = 11;

// The whole part plus the fraction times 10000 rounded to an integer and divided by 10000.
double roundToFourDecimals(double value);

// A type's three compartments, each an array of age classes of the released spores (percent).
struct Compartment {
    std::array<double, kAgeClasses> classes{};
    double total = 0;
    double drying = 0;
    double rate = 0;
    double inflow = 0;
    double outflow = 0;
};

struct SporeState {
    std::array<Compartment, 3> compartments{};
    double sum = 0;            // spores still developing: the three totals
    double infection = 0;      // percent, from the third compartment's outflow
    double wetAccumulator = 0; // development while a second release is followed
    double inflow = 0;         // what enters the first compartment this step
    double nextRelease = 0;    // earliest time of the next release
    bool running = false;      // the compartments are stepped
    bool fresh = true;         // zero the classes at the next step
    bool pending = false;      // a second release is being followed
    bool on = true;            // switched on by the spore selection
};

struct FruitState {
    bool open = false;
    double drying = 0;
    double nextRelease = 0;
};

// The weather of one step: a sample of the one-minute buffer.
using StepWeather = orchard::Sample;

// Which spore types an answer to "ScabSpore" keeps: "C..." conidia only, "A..." ascospores only,
// anything else all three. Fruit scab is always on.
struct SporeSelection {
    bool conidia = true;
    bool ascospores = true;
    static SporeSelection fromAnswer(const char* answer);
};

// Days on the model axis of the first and last day of summer time (whole days).
struct SummerWindow {
    double firstDay = 0;
    double lastDay = 0;
};

struct SunTimes {
    double sunrise = 0; // the start of the day's release window: sunrise plus two hours
    double sunset = 0;
};

class ScabModel {
public:
    // `startYear` is the calendar year of the model axis' 1 January; a missing summer window means
    // no summer time.
    ScabModel(int startYear, SporeSelection selection, std::optional<SummerWindow> summer);

    // One three-minute step at time t.
    void step(double t, const StepWeather& weather);
    // Ends the run: settles the periods still open.
    void close();

    // Sunrise (with the daylight delay) and sunset of t's day, on the model axis.
    SunTimes sunTimes(double t) const;

    const SporeState& spore(int type) const { return spores_[static_cast<std::size_t>(type)]; }
    const FruitState& fruit() const { return fruit_; }
    const InfectionRecords& records() const { return records_; }
    bool dryWindow() const { return drySpell_; }
    bool night() const { return night_; }
    int dryMinutes() const { return dryMinutes_; }
    double lastStepTime() const { return lastStep_; }

private:
    SporeState& state(int type) { return spores_[static_cast<std::size_t>(type)]; }
    void releaseLogic(double t, const StepWeather& weather);
    void release(int type, double t, bool movesNextRelease);
    void stepSpores(int type, double t, bool wet, const StepWeather& weather);
    void endPeriod(int type);
    void stepFruit(double t, bool wet, const StepWeather& weather);
    double yearOffset(double t) const;

    int startYear_;
    std::optional<SummerWindow> summer_;
    std::array<SporeState, kSporeTypes> spores_{}; // index 1-3 used
    FruitState fruit_;
    InfectionRecords records_;
    int dryMinutes_ = 0;
    bool drySpell_ = true;
    bool night_ = false;
    SunTimes sun_;
    double lastStep_ = 0;
};

} // namespace tilma::scab
