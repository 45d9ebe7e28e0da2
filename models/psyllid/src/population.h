#pragma once

#include "temperatures.h"

#include <array>

// The pear psyllid population through one year: overwintered adults, three generations of eggs and
// five larval instars, and two summer generations of adults. Each stage is a set of daily cohorts,
// indexed by age in days, that survive from day to day and develop by degree-days above the stage's
// base temperature until they pass on to the next stage. Numbers are percent of the initial winter
// population.
namespace tilma::psyllid {

inline constexpr int kGenerations = 3;
inline constexpr int kSummerGenerations = 2;

// A value per day of the year, 1 to 365 (indices 0 and 366 are not used).
using DaySeries = std::array<double, 367>;

// The stage curves the outputs show.
struct StageCurves {
    DaySeries winterAdults{};                                 // overwintered (and third-generation) females
    std::array<DaySeries, kGenerations> eggs{};               // per generation
    std::array<DaySeries, kGenerations> larvae{};             // the five instars together
    std::array<DaySeries, kSummerGenerations> summerAdults{}; // females of generations 1 and 2

    // All nine, in the order of the diagnostic file: eggs, larvae, summer adults, winter adults.
    std::array<DaySeries*, 9> all();
    std::array<const DaySeries*, 9> all() const;
};

// Overwintered females start laying on the first day that follows two days of mean temperature above
// 10 deg C, when the day is at least this long (hours) at the orchard's latitude (radians).
inline constexpr double kLayingLatitude = 0.8944809218127682;
inline constexpr double kLayingDayLength = 9.045;

class Population {
public:
    // The population of 1 January: the overwintered adults.
    Population();

    // Day n (1 to 365): development and survival of every cohort, egg laying, and the day's values
    // of the stage curves.
    void step(int day, const TemperatureSeries& temperatures);

    const StageCurves& curves() const { return curves_; }
    // The first day on which overwintered females laid; 0 when none did.
    int firstLayingDay() const { return firstLayingDay_; }

    struct Cohort {
        double number = 0;
        double degreeDays = 0;
    };
    struct Stage {
        std::array<Cohort, 366> cohorts{};
        double total = 0;
        double laying = 0; // mature females: the number above the laying threshold
    };
    // Stages of one generation in the order they pass through.
    enum Young { kEggs, kInstar1, kInstar2, kInstar3, kInstar4, kInstar5, kYoungStages };

private:
    Stage winterFemales_;
    Stage winterMales_;
    std::array<Stage, kSummerGenerations> summerFemales_;
    std::array<Stage, kSummerGenerations> summerMales_;
    std::array<std::array<Stage, kYoungStages>, kGenerations> young_;
    StageCurves curves_;
    int firstLayingDay_ = 0;
};

// A whole year: the population stepped through days 1 to 365.
struct YearRun {
    StageCurves curves;
    int firstLayingDay = 0;
};
YearRun simulateYear(const TemperatureSeries& temperatures);

} // namespace tilma::psyllid
