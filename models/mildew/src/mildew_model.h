#pragma once

#include "day_records.h"

#include <array>

// The powdery mildew model proper, one model day at a time. A model day runs from 09:00 to 09:00;
// its weather is summed up as 24 running means of temperature and humidity, the rain hours and the
// vapour-pressure deficit of its first half. From them the day gets an infection index, a share of
// the latent period, and two logits of disease (in and outside the blossom period) that also weigh
// the one or two days before.
//
// Day numbers count from 1 January of the run's start year (day 1).
namespace tilma::mildew {

inline constexpr int kEntries = 24;

// Entries take part in the infection index and the latent rate from this temperature up to, not
// including, the upper one (deg C).
inline constexpr double kLowestTemperature = 3.5;
inline constexpr double kHighestTemperature = 32.5;

// The logit of infection of one entry at temperature t (deg C) and relative humidity h (%).
double entryLogit(double t, double h);
// What one entry adds to the day's infection index: a 24th of its chance of infection.
double entryInfection(double t, double h);
// What one entry adds to the day's latent rate.
double entryLatentRate(double t);
// Whether an entry at temperature t takes part in the infection index and the latent rate.
bool takesPart(double t);
// The chance of a logit x: e^x / (e^x + 1), and the same in percent, 100 e^x / (e^x + 1); the
// whole chance when e^x overflows.
double chance(double x);
double chancePercent(double x);

// The weather of one model day, as the day routine derives it from the one-minute buffer.
struct DayWeather {
    std::array<double, kEntries> temperature{}; // T[1..24], 0 where a window had no reading
    std::array<double, kEntries> humidity{};    // RH[1..24]
    double rainHours = 0;                       // R: minutes with rain / 60
    double vapourPressureDeficit = 0;           // V: of the mean temperature and humidity 09:00-21:00
    double wetHours = 0;                        // W: minutes of wet leaves / 60
};

class MildewModel {
public:
    // Computes model day q and appends its record; days missing since the last one get records of
    // zeros first. Days must come in rising order; an earlier or repeated day is ignored.
    void day(int q, const DayWeather& weather);

    const DayRecords& records() const { return records_; }
    double latentSum() const { return latentSum_; }
    int latentStart() const { return latentStart_; }
    int lastDay() const { return last_; }

private:
    DayRecords records_;
    int last_ = 0;        // the last processed day, 0 = none yet
    int first_ = 0;       // the run's first model day
    int latentStart_ = 0; // the first day of the latent window
    double latentSum_ = 0;
    double previousMeanT_ = 0; // T1 of the day before
    double previousV_ = 0;
    double previousRain_ = 0;  // R of the day before
    double previousRain2_ = 0; // R of the day before that
};

} // namespace tilma::mildew
