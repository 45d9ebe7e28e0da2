/*
 * Turns the buffered one-minute weather into model days and graph lines. The buffer calls
 * completedDay when a day has been read. That call builds a DayWeather from the minute samples and
 * passes it to MildewModel::day for the day before. When the model holds a record for that day,
 * DailyGraphs turns the record and the weather into lines for the sink. DailyGraphs fills skipped
 * days with missing values and writes each day's infection values one line late.
 */
#include "mildew_season.h"

#include "tilma/orchard/text_file.h"

#include <algorithm>

namespace tilma::mildew {

namespace {

// 09:00 of the model day: the sampler rounds this to minute 540.
constexpr double kDayStart = 0.3746527;
constexpr double kHalfDay = 0.5;
// The step of the growing windows: 0.04666 day, 67.19 minutes rather than an hour.
constexpr double kWindowStep = 0.04666;
constexpr int kWindowsPerHalf = 12;
constexpr double kWetLeaf = 0.499;
constexpr double kMinutesPerHour = 60;
// What the graphs write for a missing value.
constexpr char kMissing[] = "-99";

} // namespace

WindowStatistics windowStatistics(const orchard::WeatherBuffer& buffer, double from, double to) {
    WindowStatistics stats;
    // The loop runs from 0 through `minutes`, so a window samples both of its end minutes.
    const int minutes = static_cast<int>((to - from) / orchard::kMinuteStep);
    double temperature = 0;
    double humidity = 0;
    int readings = 0;
    for (int i = 0; i <= minutes; ++i) {
        orchard::Sample sample;
        if (!buffer.sample(from + i * orchard::kMinuteStep, sample))
            continue;
        // Rain and wetness count every sampled minute, but temperature and humidity count only
        // samples with reading 1.
        if (sample.rainfall > 0)
            ++stats.rainMinutes;
        if (sample.leafWetness > kWetLeaf)
            ++stats.wetMinutes;
        if (sample.reading == 1) {
            temperature += sample.temperature;
            humidity += sample.humidity;
            ++readings;
        }
    }
    if (readings > 0) {
        stats.found = true;
        stats.temperature = temperature / readings;
        stats.humidity = humidity / readings;
    }
    return stats;
}

DayWeather dayWeather(const orchard::WeatherBuffer& buffer, int completedDay) {
    DayWeather weather;
    // The model day starts at 09:00 of the day before the completed one. Each half's windows grow
    // from its start: the k-th spans k steps, so the 12th covers about 0.56 day, into the next
    // half.
    const double d0 = completedDay - 1 + kDayStart;
    for (int half = 0; half < 2; ++half) {
        const double from = half == 0 ? d0 : d0 + kHalfDay;
        for (int k = 1; k <= kWindowsPerHalf; ++k) {
            const WindowStatistics stats = windowStatistics(buffer, from, from + k * kWindowStep);
            const auto entry = static_cast<std::size_t>(half * kWindowsPerHalf + k - 1);
            // A window without readings gives 0 deg C, below kLowestTemperature, so the model
            // skips that entry.
            weather.temperature[entry] = stats.found ? stats.temperature : 0;
            weather.humidity[entry] = stats.found ? stats.humidity : 0;
        }
    }
    // The day's first half (09:00 to 20:59) gives the deficit; both halves give rain and wetness.
    const WindowStatistics first = windowStatistics(buffer, d0, d0 + kHalfDay);
    const WindowStatistics second = windowStatistics(buffer, d0 + kHalfDay, d0 + 1.0);
    const double meanT = first.found ? first.temperature : 0;
    const double meanH = first.found ? first.humidity : 0;
    // A half with no temperature reading adds no rain, while both halves' wetness always counts.
    const int rain = (first.found ? first.rainMinutes : 0) + (second.found ? second.rainMinutes : 0);
    weather.vapourPressureDeficit = orchard::vapourPressureDeficit(meanT, meanH);
    weather.rainHours = rain / kMinutesPerHour;
    weather.wetHours = (first.wetMinutes + second.wetMinutes) / kMinutesPerHour;
    return weather;
}

std::string DailyGraphs::infectionLine(std::optional<double> infection, std::optional<double> chance) {
    const auto written = [](const std::optional<double>& value) {
        return value ? orchard::fixed(*value, 8, 2) : std::string(kMissing);
    };
    // The line carries the previous call's values, so the first line holds missing values and each
    // day's values follow one line later.
    std::string line = written(previousInfection_) + "," + written(previousChance_);
    previousInfection_ = infection;
    previousChance_ = chance;
    return line;
}

std::vector<GraphLines> DailyGraphs::day(int q, const DayRecord& record, const DayWeather& weather) {
    std::vector<GraphLines> lines;
    // Skipped days get lines of missing values, so each file keeps one line per day from the first
    // day.
    for (; nextDay_ < q; ++nextDay_)
        lines.push_back(
            {infectionLine(std::nullopt, std::nullopt), std::string(kMissing) + "," + kMissing, kMissing});
    const auto [lowest, highest] =
        std::minmax_element(weather.temperature.begin(), weather.temperature.end());
    // The infection index goes out in percent, beside the non-blossom chance, also in percent.
    lines.push_back({infectionLine(record.infection * 100, chancePercent(record.nonBloomLogit)),
                     orchard::scientific(*highest, 23, 14, 4) + "," + orchard::scientific(*lowest, 23, 14, 4),
                     orchard::scientific(weather.wetHours, 23, 14, 4)});
    nextDay_ = q + 1;
    return lines;
}

MildewSeason::MildewSeason(MildewModel& model, int firstDay, LineSink sink)
    : model_(model), graphs_(firstDay), sink_(std::move(sink)),
      buffer_([this](const orchard::WeatherBuffer& buffer, int day) { completedDay(buffer, day); }) {}

void MildewSeason::completedDay(const orchard::WeatherBuffer& buffer, int day) {
    // The first completed day of a run has no day before it to start a model day on.
    if (buffer.previousDay().empty())
        return;
    // Completed day d closes model day q = d - 1, which runs from 09:00 on day q to 09:00 on day
    // d.
    const int q = day - 1;
    const DayWeather weather = dayWeather(buffer, day);
    model_.day(q, weather);
    // Lines go out only for positive days that the model holds a record of.
    if (q > 0 && model_.records().contains(q))
        for (const GraphLines& lines : graphs_.day(q, model_.records().get(q), weather))
            sink_(lines);
}

} // namespace tilma::mildew
