#include "nectria_season.h"

#include "tilma/orchard/text_file.h"

namespace tilma::nectria {

namespace {

constexpr int kStepsPerDay = 480;
constexpr int kStepsPerHour = 20;

} // namespace

GraphLines HourlyGraphs::missing() {
    return {"-99,-99", "-99", "-99"};
}

GraphLines HourlyGraphs::hour(const NectriaModel& model, const orchard::Sample& weather) {
    GraphLines lines;
    // Before the first period there is no infection yet.
    std::array<double, 2> values{};
    if (model.anyPeriod())
        values = {model.rots().read(model.rots().count()).current,
                  model.cankers().read(model.cankers().count()).current};
    for (std::size_t i = 0; i < values.size(); ++i) {
        double value = values[i];
        if (value != 0 && value < previous_[i])
            value = previous_[i];
        if (value < previous_[i])
            value = kFallenValue;
        previous_[i] = value;
        lines.infection += orchard::format(i == 0 ? "%8.2f" : ",%8.2f", value);
    }
    lines.temperature = orchard::scientific(weather.temperature, 23, 14, 4);
    lines.wetness = weather.leafWetness != 0 ? "1" : "0";
    return lines;
}

NectriaSeason::NectriaSeason(NectriaModel& model, LineSink sink)
    : model_(model), sink_(std::move(sink)),
      buffer_([this](const orchard::WeatherBuffer& buffer, int day) { stepDay(buffer, day); }) {}

void NectriaSeason::stepDay(const orchard::WeatherBuffer& buffer, int day) {
    for (int i = 0; i < kStepsPerDay; ++i) {
        const double t = day + i * 3 * orchard::kMinuteStep;
        orchard::Sample sample;
        if (!buffer.sample(t, sample)) {
            missing_ = true;
            continue;
        }
        model_.step(t, sample);
        if (i % kStepsPerHour == 0)
            sink_(missing_ ? HourlyGraphs::missing() : graphs_.hour(model_, sample));
        missing_ = false;
    }
}

} // namespace tilma::nectria
