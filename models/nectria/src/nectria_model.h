#pragma once

#include "record_list.h"
#include "tilma/orchard/weather_buffer.h"

#include <array>

// The nectria canker model proper. Every wet period that rain starts is followed twice at once: as
// a fruit-rot period, whose infection percentage grows with the hours of wetness, and as a canker
// period, whose percentage grows with wetness and the mean temperature of its wet steps. A period
// ends only when enough drying has added up over its dry steps. The model is stepped every three
// minutes.
//
// Times are days on the model's axis: 1.0 is 1 January 00:00 of the run's start year.
namespace tilma::nectria {

inline constexpr double kOpeningRain = 0.2; // mm in a wet step to start a period
inline constexpr double kStepHours = 0.05;  // one three-minute step

// A fruit-rot period. The layout is the record as the run keeps it: five doubles in this order.
struct RotRecord {
    double landing = 0;  // time of the step that opened the period
    double wetHours = 0; // d
    double current = 0;  // infection percentage while the period is open
    double forecast = 0; // rot forecast percentage, set for one block at a time by the summary
    double final = 0;    // the current percentage when the period closed
};
static_assert(sizeof(RotRecord) == 5 * sizeof(double));

// A canker period: eight doubles in this order.
struct CankerRecord {
    double landing = 0;
    double temperatureSum = 0;        // temperature / 10 summed over the wet steps
    double wetHours = 0;              // g
    double current = 0;               // infection percentage while the period is open
    std::array<double, 3> leafFall{}; // canker forecasts after 10 %, 50 % and 90 % leaf fall
    double freshLeafScar = 0;         // the current percentage when the period closed
};
static_assert(sizeof(CankerRecord) == 8 * sizeof(double));

// An open period of one kind and the drying it has had since it opened.
struct Period {
    bool open = false;
    double drying = 0;
};

// 100 e^x / (e^x + 1): the percentage of a logit.
double percentOfLogit(double x);
// The fruit-rot percentage after d wet hours: 0 up to an hour.
double rotPercentage(double wetHours);
// The canker logit of a mean of temperature / 10 and g wet hours, for a mean of 0 or more.
double cankerLogit(double meanT10, double wetHours);
// Drying per hour of a dry step, by temperature / 10 and relative humidity.
double dryingRate(double t10, double humidity);

class NectriaModel {
public:
    // One three-minute step at time t with the weather sampled from the minute buffer.
    void step(double t, const orchard::Sample& weather);
    // Ends the run: the periods still open keep their current percentages as their final ones.
    void close();

    const RecordList<RotRecord>& rots() const { return rots_; }
    const RecordList<CankerRecord>& cankers() const { return cankers_; }
    const Period& rotPeriod() const { return rot_; }
    const Period& cankerPeriod() const { return canker_; }
    double lastCankerLogit() const { return lastCankerLogit_; }
    // True once a period has opened in the run.
    bool anyPeriod() const { return rots_.count() > 0; }

private:
    void wetRot(double t, const orchard::Sample& weather);
    void wetCanker(double t, const orchard::Sample& weather);
    void closeRot();
    void closeCanker();

    Period rot_;
    Period canker_;
    RecordList<RotRecord> rots_;
    RecordList<CankerRecord> cankers_;
    double lastCankerLogit_ = 0;
};

} // namespace tilma::nectria
