// Rainfall reads of MetReader: each answer is the rain recorded since the column's previous read.
#include "tilma/archive/met_reader.h"

#include "missing_data.h"

#include <algorithm>

namespace tilma::archive {

namespace {

// The seconds from `time` to the start of its next calendar year.
std::int64_t toYearEnd(std::int64_t time) {
    const CivilTime t = fromSeconds(time);
    return toSeconds(CivilTime{t.year + 1, 1, 1, 0, 0, 0}) - time;
}

} // namespace

double MetReader::rainSinceLastRead(int c, std::int64_t time, const MetReader* backup,
                                    const MissingDataRule* rules, int firstRule) const {
    Column& column = columns_[static_cast<std::size_t>(c)];
    // A read at the time of the previous one has nothing new; a first read, or one that goes back,
    // takes what the usual record interval before it brought (at least the instant itself).
    const bool fresh = !column.lastRead || *column.lastRead > time;
    const std::int64_t from = fresh ? time - std::max<std::int64_t>(usualInterval(), 1) : *column.lastRead;
    column.lastRead = time;
    // The readings from the two before `from` (the rate of the one before the span depends on the one
    // before it) to the first at or after `time`.
    cover({from, time, c, 2, false, false});
    if (!column.series) {
        std::vector<std::int64_t> times;
        std::vector<double> amounts;
        for (std::size_t i = 0; i < times_.size(); ++i)
            if (detail::isPresent(column.values[i])) {
                times.push_back(times_[i]);
                amounts.push_back(column.values[i]);
            }
        column.series.emplace(std::move(times), std::move(amounts), usualInterval());
    }

    const auto fill = [&](const AmountGap& gap, std::int64_t low, std::int64_t high) {
        const MissingDataRule* rule = detail::ruleForGap(rules, firstRule, gap.after - gap.before);
        if (!rule)
            return 0.0;
        if (rule->action == SMF_RULE_INTERPOLATE)
            return interpolatedAmount(gap, low, high);
        if (rule->action == SMF_RULE_USE_MEAN_DATA && backup)
            return backup->meanRain(column.name, low, high);
        return 0.0;
    };
    return column.series->amountBetween(from, time, fill);
}

double MetReader::meanRain(std::string_view name, std::int64_t from, std::int64_t to) const {
    if (file_)
        readWhole();
    const int c = columnIndex(name);
    if (c < 0)
        return 0;
    Column& column = columns_[static_cast<std::size_t>(c)];
    indexByYear(column);
    if (!column.yearSeries)
        column.yearSeries.emplace(column.yearKeys, column.yearValues, usualInterval());
    // Within one calendar year the position in the year runs with the time; a span over the turn of
    // the year is taken a year at a time.
    double total = 0;
    while (from < to) {
        const std::int64_t step = std::min(to - from, toYearEnd(from));
        const std::int64_t key = detail::yearKey(from);
        total += column.yearSeries->amountBetween(key, key + step);
        from += step;
    }
    return total;
}

} // namespace tilma::archive
