/*
 * Turns the model's state into hourly graph lines. The weather buffer hands each completed day to
 * DaySteps, which steps the model and, every hour, sends the sink either HourlyGraphs' lines or
 * the missing lines. HourlyGraphs keeps last hour's values, so hours must reach it in order.
 */
#include "nectria_season.h"

#include "tilma/orchard/text_file.h"

namespace tilma::nectria {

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
        // A nonzero value below last hour's is held there, so the graph keeps a period's peak. A
        // drop to 0 is written -98 once; the hour after, 0 is not below -98, so 0 is written.
        if (value != 0 && value < previous_[i])
            value = previous_[i];
        if (value < previous_[i])
            value = kFallenValue;
        previous_[i] = value;
        if (i > 0)
            lines.infection += ',';
        lines.infection += orchard::fixed(value, 8, 2);
    }
    lines.temperature = orchard::scientific(weather.temperature, 23, 14, 4);
    lines.wetness = weather.leafWetness != 0 ? "1" : "0";
    return lines;
}

NectriaSeason::NectriaSeason(NectriaModel& model, int firstDay, LineSink sink)
    : model_(model), sink_(std::move(sink)), steps_(firstDay),
      buffer_([this](const orchard::WeatherBuffer& buffer, int day) {
          steps_.run(
              buffer, day, [this](double t, const orchard::Sample& sample) { model_.step(t, sample); },
              [this](const orchard::Sample& sample, bool missing) {
                  sink_(missing ? HourlyGraphs::missing() : graphs_.hour(model_, sample));
              });
      }) {}

} // namespace tilma::nectria
