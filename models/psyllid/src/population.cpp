#include "population.h"

#include "degree_days.h"

#include <memory>

namespace tilma::psyllid {

namespace {

// The base temperatures (deg C) of the day's degree-day sums.
enum Base {
    kWinterFemaleBase,
    kWinterMaleBase,
    kEggBase,
    kInstar1Base,
    kInstar2Base,
    kInstar3Base,
    kInstar4Base,
    kInstar5Base,
    kSummerFemaleBase,
    kSummerMaleBase,
    kWinterLayingBase,
    kSummerLayingBase,
    kBaseCount
};
constexpr double kBases[kBaseCount] = {13.8,   11.93, 0.07, 2.6,  -2.17, -6.59,
                                       -11.55, -4.4,  9.7,  9.36, -0.24, 9.55};

// A stage's base temperature, and the degree-days above it after which a cohort leaves the stage.
struct StageRule {
    Base base;
    double leavesAbove;
};
constexpr StageRule kWinterFemales{kWinterFemaleBase, 213.41};
constexpr StageRule kWinterMales{kWinterMaleBase, 275.87};
constexpr StageRule kSummerFemales{kSummerFemaleBase, 515.12};
constexpr StageRule kSummerMales{kSummerMaleBase, 424.03};
constexpr StageRule kYoungRules[Population::kYoungStages] = {{kEggBase, 163.66},     {kInstar1Base, 91.48},
                                                             {kInstar2Base, 81.78},  {kInstar3Base, 106.32},
                                                             {kInstar4Base, 137.94}, {kInstar5Base, 230.25}};
// Mature females lay once past these degree-days.
constexpr double kWinterLayingAbove = 50.06;
constexpr double kSummerLayingAbove = 70.24;
constexpr double kNeverLays = 1e300;

constexpr double kSurvival = 0.95; // of every cohort from one day to the next

// Eggs a laying female lays per degree-day above the laying base.
constexpr double kWinterFecundity = 0.455;
constexpr double kSummerFecundity = 0.673;
constexpr double kLayingMean = 10; // deg C, on the day and the day before

// Males of the overwintered population, percent; the females start part-way to maturity.
constexpr double kInitialMales = 43.478260869565219;
constexpr double kInitialFemaleDegreeDays = 71;

// Ages every cohort of a stage by one day, from the oldest to the youngest: it survives, develops by
// the day's degree-days and, past the stage's requirement, leaves. Recounts the stage's total and
// laying females from what stays; returns the number that left.
double age(Population::Stage& stage, double degreeDays, double leavesAbove, double laysAbove) {
    double leaving = 0;
    stage.total = 0;
    stage.laying = 0;
    // The oldest possible cohort is a year old at the end of the last day, so none ages past the array.
    for (std::size_t a = stage.cohorts.size() - 1; a-- > 0;) {
        Population::Cohort cohort = stage.cohorts[a];
        stage.cohorts[a] = {};
        cohort.number *= kSurvival;
        cohort.degreeDays += degreeDays;
        if (cohort.degreeDays > leavesAbove) {
            leaving += cohort.number;
            continue;
        }
        stage.cohorts[a + 1] = cohort;
        stage.total += cohort.number;
        if (cohort.degreeDays > laysAbove)
            stage.laying += cohort.number;
    }
    return leaving;
}

void arrive(Population::Stage& stage, double number) {
    stage.cohorts[0].number += number;
}

} // namespace

std::array<DaySeries*, 9> StageCurves::all() {
    return {&eggs[0],   &eggs[1],         &eggs[2],         &larvae[0],   &larvae[1],
            &larvae[2], &summerAdults[0], &summerAdults[1], &winterAdults};
}

std::array<const DaySeries*, 9> StageCurves::all() const {
    return {&eggs[0],   &eggs[1],         &eggs[2],         &larvae[0],   &larvae[1],
            &larvae[2], &summerAdults[0], &summerAdults[1], &winterAdults};
}

Population::Population() {
    winterMales_.cohorts[0] = {kInitialMales, 0};
    winterFemales_.cohorts[0] = {100 - kInitialMales, kInitialFemaleDegreeDays};
}

void Population::step(int day, const TemperatureSeries& temperatures) {
    const DayTemperatures today = modelTemperatures(temperatures, day);
    const DayTemperatures tomorrow = modelTemperatures(temperatures, day + 1);
    double degreeDays[kBaseCount];
    for (int b = 0; b < kBaseCount; ++b)
        degreeDays[b] = dayDegreeDays(today.minimum, today.maximum, tomorrow.minimum, kBases[b]);
    const auto ageStage = [&degreeDays](Stage& stage, const StageRule& rule, double laysAbove = kNeverLays) {
        return age(stage, degreeDays[rule.base], rule.leavesAbove, laysAbove);
    };

    // Each stage passes its leavers to a stage that has already aged today, so nobody develops twice
    // in a day: adults first, then the instars from the fifth back to the eggs.
    ageStage(winterFemales_, kWinterFemales, kWinterLayingAbove);
    for (Stage& females : summerFemales_)
        ageStage(females, kSummerFemales, kSummerLayingAbove);
    ageStage(winterMales_, kWinterMales);
    for (Stage& males : summerMales_)
        ageStage(males, kSummerMales);
    for (int g = 0; g < kGenerations; ++g) {
        const double adults = ageStage(young_[g][kInstar5], kYoungRules[kInstar5]);
        // The third generation overwinters.
        Stage& females = g < kSummerGenerations ? summerFemales_[g] : winterFemales_;
        Stage& males = g < kSummerGenerations ? summerMales_[g] : winterMales_;
        arrive(females, adults / 2);
        arrive(males, adults / 2);
    }
    for (auto& generation : young_)
        for (int s = kInstar4; s >= kEggs; --s)
            arrive(generation[s + 1], ageStage(generation[s], kYoungRules[s]));

    // The day's newcomers count from today.
    for (Stage* stage : {&winterFemales_, &winterMales_, &summerFemales_[0], &summerFemales_[1],
                         &summerMales_[0], &summerMales_[1]})
        stage->total += stage->cohorts[0].number;
    for (auto& generation : young_)
        for (Stage& stage : generation)
            stage.total += stage.cohorts[0].number;

    // Overwintered females lay once spring has come; summer females whenever it is warm enough.
    const DayTemperatures yesterday = modelTemperatures(temperatures, day - 1);
    if (day > 1 && today.mean > kLayingMean && yesterday.mean > kLayingMean &&
        dayLength(day, kLayingLatitude) >= kLayingDayLength) {
        arrive(young_[0][kEggs], winterFemales_.laying * kWinterFecundity * degreeDays[kWinterLayingBase]);
        if (firstLayingDay_ == 0)
            firstLayingDay_ = day;
    }
    for (int g = 0; g < kSummerGenerations; ++g)
        arrive(young_[g + 1][kEggs],
               summerFemales_[g].laying * kSummerFecundity * degreeDays[kSummerLayingBase]);

    curves_.winterAdults[day] = winterFemales_.total;
    for (int g = 0; g < kGenerations; ++g) {
        curves_.eggs[g][day] = young_[g][kEggs].total;
        double larvae = 0;
        for (int s = kInstar1; s <= kInstar5; ++s)
            larvae += young_[g][s].total;
        curves_.larvae[g][day] = larvae;
    }
    for (int g = 0; g < kSummerGenerations; ++g)
        curves_.summerAdults[g][day] = summerFemales_[g].total;
}

YearRun simulateYear(const TemperatureSeries& temperatures) {
    // A year of cohorts is too large for the stack of a plug-in call.
    const auto population = std::make_unique<Population>();
    for (int day = 1; day <= kDaysInYear; ++day)
        population->step(day, temperatures);
    return {population->curves(), population->firstLayingDay()};
}

} // namespace tilma::psyllid
