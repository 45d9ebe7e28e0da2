#pragma once

#include "MODSVC32.h"

#include <array>
#include <functional>

// The daily temperatures of a model year: what the field's archive recorded, and the long-term data
// (the following year's, which the archive does not hold yet, so that the archive library answers it
// from the backup archive) that stands in for days the archive lacks.
namespace tilma::psyllid {

// Where a day's temperatures came from.
enum DaySource { kRecorded = 0, kBackup = 1, kSourceChanges = 2 };

// The presets of a day that could not be read, and the value the archive library answers for a day
// that nothing serves.
inline constexpr double kUnreadMaximum = -999.5;
inline constexpr double kUnreadMinimum = 999.5;
inline constexpr double kNoData = -999;

inline constexpr int kDaysInYear = 365;

// The series by day of the year, 1 to 366 (index 0 is unused); day 366 repeats day 365.
struct TemperatureSeries {
    std::array<double, 367> recordedMaximum;
    std::array<double, 367> recordedMinimum;
    std::array<double, 367> backupMaximum;
    std::array<double, 367> backupMinimum;
    std::array<int, 367> source{};

    TemperatureSeries();

    // Files the answer to day d's request: its status ("B" or "I" for values not recorded) and the
    // minimum and maximum texts (null when the reply held none). For a recorded day the caller then
    // hands in the following year's answer with setBackup. Days must come in order from 1. True when
    // the values were recorded ones.
    bool setReply(int day, const char* status, const char* minimum, const char* maximum);
    void setBackup(int day, const char* minimum, const char* maximum);
    // Copies day 365 into day 366.
    void finish();
};

// Reads days 1 to 365 of `year` with the "D" request of column "Air Temp", and each recorded day again
// one year later for its backup values. `progress` is told each day read.
TemperatureSeries readTemperatures(int year, TRH_MetDataCallback callback,
                                   const std::function<void(int day)>& progress);

// The temperatures the model runs on for day n (0 stands for 365 and 367 for 1): the recorded ones
// unless either is missing (-999, or a preset of a day not read), then the backup ones. A day that
// neither source could read gets -999 for both, so that it adds no development.
struct DayTemperatures {
    double minimum;
    double maximum;
    double mean;
};
DayTemperatures modelTemperatures(const TemperatureSeries& series, int day);

} // namespace tilma::psyllid
