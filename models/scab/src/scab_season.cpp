/*
 * Turns the model's state into hourly graph lines and joins the day buffer, the day stepper and
 * the model for a season run.
 */
#include "scab_season.h"

#include "tilma/orchard/text_file.h"

#include <cmath>

namespace tilma::scab {

namespace {

constexpr double kWetLeaf = 0.5;

} // namespace

// Light and night ascospores share one answer, so one flag turns on both columns.
HourlyGraphs::HourlyGraphs(SporeSelection selection)
    : on_{selection.conidia, selection.ascospores, selection.ascospores} {}

GraphLines HourlyGraphs::missing() {
    return {"-99,-99,-99", "-99", "-99"};
}

GraphLines HourlyGraphs::hour(const ScabModel& model, const StepWeather& weather) {
    GraphLines lines;
    for (int type = kConidia; type <= kAscosporeNight; ++type) {
        const std::size_t i = static_cast<std::size_t>(type - 1);
        double value = kMissingValue;
        if (on_[i]) {
            value = model.spore(type).infection;
            if (type != kConidia)
                value = std::floor(value + 0.5);
            // A fall is written as -98 and kept as the previous value, so only its first hour is
            // marked; the next hour compares against -98.
            if (value < previous_[i])
                value = kFallenValue;
            previous_[i] = value;
        }
        if (type != kConidia)
            lines.leafScab += ',';
        lines.leafScab += orchard::fixed(value, 8, 2);
    }
    lines.temperature = orchard::scientific(weather.temperature, 23, 14, 4);
    lines.wetness = weather.leafWetness > kWetLeaf ? "1" : "0";
    return lines;
}

ScabSeason::ScabSeason(ScabModel& model, SporeSelection selection, int firstDay, LineSink sink)
    : model_(model), graphs_(selection), sink_(std::move(sink)), steps_(firstDay),
      buffer_([this](const orchard::WeatherBuffer& buffer, int day) {
          steps_.run(
              buffer, day, [this](double t, const orchard::Sample& sample) { model_.step(t, sample); },
              [this](const orchard::Sample& sample, bool missing) {
                  sink_(missing ? HourlyGraphs::missing() : graphs_.hour(model_, sample));
              });
      }) {}

} // namespace tilma::scab
