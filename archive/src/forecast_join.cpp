#include "tilma/archive/forecast_join.h"

#include <algorithm>
#include <map>

namespace tilma::archive {
namespace {

constexpr std::size_t kIntervalSample = 100; // the last records tell the archive's record interval
constexpr std::int64_t kHour = 3600;
constexpr const char* kRainColumn = "Rainfall";

// The archive's usual record interval in seconds (the most frequent distance between its last
// records), 0 when it has fewer than two records.
std::int64_t recordInterval(const Archive& archive) {
    std::map<std::int64_t, int> counts;
    const std::size_t n = archive.recordCount();
    for (std::size_t r = n > kIntervalSample ? n - kIntervalSample : 1; r < n; ++r) {
        const auto a = stampSeconds(archive.stamp(r - 1));
        const auto b = stampSeconds(archive.stamp(r));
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

std::optional<Stamp> appendForecast(Archive& recorded, const Archive& forecast) {
    const std::size_t count = recorded.recordCount();
    const std::optional<std::int64_t> last =
        count > 0 ? stampSeconds(recorded.stamp(count - 1)) : std::optional<std::int64_t>(INT64_MIN);
    const std::int64_t step = recordInterval(recorded);
    const int rain = forecast.findColumnNoCase(kRainColumn);
    const int columnCount = forecast.columnCount();
    std::vector<int> columns(static_cast<std::size_t>(columnCount));
    for (int c = 0; c < columnCount; ++c)
        columns[static_cast<std::size_t>(c)] = c;

    // Forecast hours are longer than most archives' records, and an archive read between records
    // takes a longer distance for a gap: each hour becomes records at the archive's interval, the
    // levels interpolated from the hour before, its rain shared evenly among them. Only those after
    // the last reading continue the archive.
    Archive ahead(forecast.columnNames());
    std::optional<Stamp> first;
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
            if (at <= *last)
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
            ahead.putRecord(stamp, columns, values);
            if (!first)
                first = stamp;
        }
    }
    if (!first || !recorded.merge(ahead))
        return std::nullopt;
    return first;
}

} // namespace tilma::archive
