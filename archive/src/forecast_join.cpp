#include "tilma/archive/forecast_join.h"

#include <algorithm>
#include <map>
#include <span>

namespace tilma::archive {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr const char* kRainColumn = "Rainfall";

// The usual record interval in seconds of records with these last stamps (the most frequent distance
// between them), 0 when there are fewer than two.
std::int64_t usualInterval(std::span<const Stamp> stamps) {
    std::map<std::int64_t, int> counts;
    for (std::size_t r = 1; r < stamps.size(); ++r) {
        const auto a = stampSeconds(stamps[r - 1]);
        const auto b = stampSeconds(stamps[r]);
        if (a && b && *b > *a)
            ++counts[*b - *a];
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& x, const auto& y) { return x.second < y.second; });
    return most == counts.end() ? 0 : most->first;
}

bool present(double value) {
    return value != kMissingValue && value == value;
}

} // namespace

std::string forecastPathFor(const std::string& archivePath) {
    const std::size_t slash = archivePath.find_last_of('/');
    const std::size_t dot = archivePath.find_last_of('.');
    const bool suffix = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return suffix ? archivePath.substr(0, dot) + "~FC" + archivePath.substr(dot) : archivePath + "~FC.SMF";
}

ForecastTail forecastTail(const Archive& forecast, std::span<const Stamp> lastStamps) {
    const std::optional<std::int64_t> last =
        lastStamps.empty() ? std::optional<std::int64_t>(INT64_MIN) : stampSeconds(lastStamps.back());
    const std::int64_t step = usualInterval(lastStamps);
    const int rain = forecast.findColumnNoCase(kRainColumn);
    const int columnCount = forecast.columnCount();
    std::vector<int> columns(static_cast<std::size_t>(columnCount));
    for (int c = 0; c < columnCount; ++c)
        columns[static_cast<std::size_t>(c)] = c;

    // Forecast hours are longer than most archives' records, and an archive read between records
    // takes a longer distance for a gap: each hour becomes records at the archive's interval, the
    // levels interpolated from the hour before, its rain shared evenly among them. Only those after
    // the last reading continue the archive (all of them after a last stamp that names no time).
    ForecastTail tail{Archive(forecast.columnNames()), std::nullopt};
    std::vector<double> values(columns.size());
    const std::size_t hours = forecast.recordCount();
    for (std::size_t r = 0; r < hours; ++r) {
        const auto time = stampSeconds(forecast.stamp(r));
        if (!time)
            continue;
        const auto previous = r > 0 ? stampSeconds(forecast.stamp(r - 1)) : std::nullopt;
        const auto next = r + 1 < hours ? stampSeconds(forecast.stamp(r + 1)) : std::nullopt;
        const std::int64_t span = previous ? *time - *previous : next ? *next - *time : kHour;
        const std::int64_t parts = step > 0 && span > step && span % step == 0 ? span / step : 1;
        for (std::int64_t k = 1; k <= parts; ++k) {
            const std::int64_t at = *time - (parts - k) * step;
            if (at <= last.value_or(INT64_MIN))
                continue;
            for (int c = 0; c < columnCount; ++c) {
                const double value = forecast.value(r, c);
                double& out = values[static_cast<std::size_t>(c)];
                if (k == parts || c == rain) {
                    out = c == rain && present(value) ? value / static_cast<double>(parts) : value;
                } else {
                    const double before = previous ? forecast.value(r - 1, c) : kMissingValue;
                    const double share = static_cast<double>(k) / static_cast<double>(parts);
                    out =
                        present(before) && present(value) ? before + (value - before) * share : kMissingValue;
                }
            }
            const Stamp stamp = makeStamp(fromSeconds(at));
            tail.records.putRecord(stamp, columns, values);
            if (!tail.first)
                tail.first = stamp;
        }
    }
    return tail;
}

std::optional<Stamp> appendForecast(Archive& recorded, const Archive& forecast) {
    std::vector<Stamp> last;
    const std::size_t count = recorded.recordCount();
    for (std::size_t r = count > kForecastSeamStamps ? count - kForecastSeamStamps : 0; r < count; ++r)
        last.push_back(recorded.stamp(r));
    const ForecastTail tail = forecastTail(forecast, last);
    if (!tail.first || !recorded.merge(tail.records))
        return std::nullopt;
    return tail.first;
}

} // namespace tilma::archive
