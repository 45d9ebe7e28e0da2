#include "mildew_model.h"

#include <cmath>
#include <numeric>

namespace tilma::mildew {

namespace {

constexpr double kZeroCelsius = 273.2; // K
// Entries are averaged over the day: each adds a 24th of its chance of infection.
constexpr double kEntryShare = 24;

// The blossom-period logit: the vapour-pressure deficit and a warmth term made of the mean
// temperature of the day (and of the day before).
double bloomLogit(double v, double warmth) {
    return 0.1278 * v - 3.808 + warmth;
}

} // namespace

double entryLogit(double t, double h) {
    return 3.213 / (0.02526 * t - 1) + 0.4284 * t - 0.03535 * (100 - h);
}

double chance(double x) {
    const double e = std::exp(x);
    return std::isinf(e) ? 1 : e / (e + 1);
}

double chancePercent(double x) {
    const double e = std::exp(x);
    return std::isinf(e) ? 100 : 100 * e / (e + 1);
}

double entryInfection(double t, double h) {
    const double e = std::exp(entryLogit(t, h));
    if (std::isinf(e))
        return 1 / kEntryShare;
    return e / (kEntryShare * (e + 1));
}

double entryLatentRate(double t) {
    const double k = t + kZeroCelsius;
    return 0.014304 * (k / 298) * std::exp(24.66 * (1 - 298 / k)) / (1 + std::exp(168.7 * (1 - 297 / k)));
}

bool takesPart(double t) {
    return t >= kLowestTemperature && t < kHighestTemperature;
}

void MildewModel::day(int q, const DayWeather& weather) {
    if (last_ != 0 && q <= last_)
        return;
    // Days without weather keep their place in the list as records of zeros; the day after them
    // has no yesterday to weigh.
    bool afterGap = false;
    if (last_ != 0 && q - last_ > 1) {
        for (int missing = last_ + 1; missing < q; ++missing)
            records_.append(missing, DayRecord{});
        afterGap = true;
    }

    const double meanT =
        std::accumulate(weather.temperature.begin(), weather.temperature.begin() + 12, 0.0) / 12;
    const double v = weather.vapourPressureDeficit;
    DayRecord record;
    if (last_ == 0) {
        first_ = q;
        latentStart_ = q;
    }
    if (last_ == 0 || afterGap) {
        record.bloomLogit = bloomLogit(v, 0.3 * meanT);
        record.nonBloomLogit = 0.3993 * v - 1.147;
    } else if (q == first_ + 1) {
        record.bloomLogit = bloomLogit(v, 0.15 * (meanT + previousMeanT_));
        record.nonBloomLogit = 0.1997 * (v + previousV_) - 1.147 - 0.2719 * std::sqrt(previousRain_);
    } else {
        record.bloomLogit = bloomLogit(v, 0.15 * (meanT + previousMeanT_));
        record.nonBloomLogit =
            0.1997 * (v + previousV_) - 1.147 - 0.2719 * std::sqrt(previousRain_ + previousRain2_);
    }

    for (int k = 0; k < kEntries; ++k) {
        const double t = weather.temperature[static_cast<std::size_t>(k)];
        if (!takesPart(t))
            continue;
        record.infection += entryInfection(t, weather.humidity[static_cast<std::size_t>(k)]);
        record.latentRate += entryLatentRate(t);
    }

    // The latent window: once the rates since its start add up to a whole latent period, the days
    // at its start sporulate and the window moves past them.
    latentSum_ += record.latentRate;
    if (latentSum_ >= 1) {
        record.sporeStart = latentStart_;
        while (latentSum_ >= 1 && latentStart_ <= q) {
            latentSum_ -= latentStart_ == q ? record.latentRate : records_.get(latentStart_).latentRate;
            ++latentStart_;
        }
        record.sporeDays = latentStart_ - record.sporeStart;
    }

    records_.append(q, record);
    last_ = q;
    previousMeanT_ = meanT;
    previousV_ = v;
    previousRain2_ = previousRain_;
    previousRain_ = weather.rainHours;
}

} // namespace tilma::mildew
