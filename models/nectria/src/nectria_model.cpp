#include "nectria_model.h"

#include <cmath>

namespace tilma::nectria {

namespace {

// A step counts as wet with this little evaporative demand, this much rain or a wet leaf.
constexpr double kWetDeficit = 0.09;
constexpr double kWetRain = 0.1;
constexpr double kWetLeaf = 0.5;

// A period shows a percentage once it has been wet for more than an hour.
constexpr double kFirstWetHour = 1;
// Drying that ends a period.
constexpr double kDried = 100;

// Drying per hour: warm (15 deg C and above) or cool, humid (90 % and above) or not.
constexpr double kWarm = 1.5;
constexpr double kHumid = 90;
constexpr double kDryingRates[2][2] = {
    // humid, not humid
    {10, 16}, // warm
    {7, 10},  // cool
};

} // namespace

double percentOfLogit(double x) {
    const double e = std::exp(x);
    if (std::isinf(e))
        return 100;
    return 100 * e / (e + 1);
}

double rotPercentage(double wetHours) {
    if (!(wetHours > kFirstWetHour))
        return 0;
    const double x = 1.483 * std::sqrt(wetHours) - 5.217 - 0.111 * wetHours;
    return percentOfLogit(x);
}

double cankerLogit(double meanT10, double wetHours) {
    return 0.325 * std::sqrt(meanT10 * wetHours) - 3.581 + meanT10 * meanT10 * (0.361 - 0.142 * meanT10);
}

double dryingRate(double t10, double humidity) {
    return kDryingRates[t10 >= kWarm ? 0 : 1][humidity >= kHumid ? 0 : 1];
}

void NectriaModel::step(double t, const orchard::Sample& weather) {
    const bool wet = weather.vapourPressureDeficit <= kWetDeficit || weather.rainfall >= kWetRain ||
                     weather.leafWetness > kWetLeaf;
    if (wet) {
        wetRot(t, weather);
        wetCanker(t, weather);
        return;
    }
    // Drying adds up over every dry step of an open period; wet steps in between do not undo it.
    const double drying = dryingRate(weather.temperature / 10, weather.humidity) * kStepHours;
    if (rot_.open) {
        rot_.drying += drying;
        if (rot_.drying >= kDried)
            closeRot();
    }
    if (canker_.open) {
        canker_.drying += drying;
        if (canker_.drying >= kDried)
            closeCanker();
    }
}

void NectriaModel::wetRot(double t, const orchard::Sample& weather) {
    if (!rot_.open) {
        if (weather.rainfall >= kOpeningRain) {
            rot_.open = true;
            RotRecord record;
            record.landing = t;
            record.wetHours = kStepHours;
            rots_.write(rots_.count() + 1, record);
        }
        return;
    }
    RotRecord record = rots_.read(rots_.count());
    record.wetHours += kStepHours;
    record.current = rotPercentage(record.wetHours);
    rots_.write(rots_.count(), record);
}

void NectriaModel::wetCanker(double t, const orchard::Sample& weather) {
    const double t10 = weather.temperature / 10;
    if (!canker_.open) {
        if (weather.rainfall >= kOpeningRain) {
            canker_.open = true;
            CankerRecord record;
            record.landing = t;
            record.temperatureSum = t10;
            record.wetHours = kStepHours;
            cankers_.write(cankers_.count() + 1, record);
        }
        return;
    }
    CankerRecord record = cankers_.read(cankers_.count());
    record.wetHours += kStepHours;
    record.temperatureSum += t10;
    record.current = 0;
    if (record.wetHours > kFirstWetHour) {
        const double steps = std::round(record.wetHours / kStepHours);
        const double mean = record.temperatureSum / steps;
        // Below 0 deg C the infection stands still at the last logit reached.
        const double x = mean >= 0 ? cankerLogit(mean, record.wetHours) : lastCankerLogit_;
        lastCankerLogit_ = x;
        record.current = percentOfLogit(x);
    }
    cankers_.write(cankers_.count(), record);
}

void NectriaModel::closeRot() {
    RotRecord record = rots_.read(rots_.count());
    record.final = record.current;
    record.current = 0;
    rots_.write(rots_.count(), record);
    rot_ = Period{};
}

void NectriaModel::closeCanker() {
    CankerRecord record = cankers_.read(cankers_.count());
    record.freshLeafScar = record.current;
    record.current = 0;
    cankers_.write(cankers_.count(), record);
    canker_ = Period{};
}

void NectriaModel::close() {
    if (rot_.open)
        closeRot();
    if (canker_.open)
        closeCanker();
}

} // namespace tilma::nectria
