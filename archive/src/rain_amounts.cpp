#include "tilma/archive/rain_amounts.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <utility>

namespace tilma::archive {

bool isAmountColumn(std::string_view name) {
    return platform::equalsNoCase(platform::trimmed(name), "Rainfall");
}

double interpolatedAmount(const AmountGap& gap, std::int64_t from, std::int64_t to) {
    from = std::max(from, gap.from);
    to = std::min(to, gap.to);
    if (to <= from)
        return 0;
    // The rate runs from the reading before at the gap's start to the reading after at its end, so a
    // single missing record between two equal ones carries their rate.
    const double span = static_cast<double>(gap.to - gap.from);
    const auto rateAt = [&](std::int64_t t) {
        return gap.rateBefore + (gap.rateAfter - gap.rateBefore) * static_cast<double>(t - gap.from) / span;
    };
    return (rateAt(from) + rateAt(to)) / 2 * static_cast<double>(to - from);
}

AmountSeries::AmountSeries(std::vector<std::int64_t> times, std::vector<double> amounts,
                           std::int64_t usualInterval)
    : times_(std::move(times)), amounts_(std::move(amounts)),
      usual_(std::max<std::int64_t>(usualInterval, 0)) {
    amounts_.resize(times_.size());
}

void AmountSeries::append(const std::vector<std::int64_t>& times, const std::vector<double>& amounts) {
    times_.insert(times_.end(), times.begin(), times.end());
    amounts_.insert(amounts_.end(), amounts.begin(), amounts.end());
    amounts_.resize(times_.size());
}

std::size_t AmountSeries::firstAfter(std::int64_t time) const {
    // Reads go forward through a season, each from where the one before ended: a few steps on from
    // the place found last find the next place without a search.
    const std::size_t n = times_.size();
    std::size_t i = std::min(lastFound_, n);
    if (i == 0 || times_[i - 1] <= time) {
        for (int step = 0; step < 4; ++step) {
            if (i == n || times_[i] > time)
                return lastFound_ = i;
            ++i;
        }
    }
    i = static_cast<std::size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin());
    return lastFound_ = i;
}

double AmountSeries::amountBetween(std::int64_t from, std::int64_t to, const GapFill& fill) const {
    if (to <= from)
        return 0;
    const auto covered = [this](std::size_t i) {
        return i > 0 ? std::min(times_[i] - times_[i - 1], usual_) : usual_;
    };
    const auto rate = [&](std::size_t i) {
        const std::int64_t d = covered(i);
        return d > 0 ? amounts_[i] / static_cast<double>(d) : 0.0;
    };
    double total = 0;
    // Readings at or before `from` cover nothing after it; the first one after it may, and the gap
    // before it may reach into the span.
    std::size_t i = firstAfter(from);
    for (; i < times_.size(); ++i) {
        const std::int64_t end = times_[i];
        const std::int64_t d = covered(i);
        const std::int64_t start = end - d;
        if (d == 0) {
            if (end <= to)
                total += amounts_[i];
        } else {
            const std::int64_t overlap = std::min(end, to) - std::max(start, from);
            // A span that holds the whole record gets its amount exactly, not a product that rounds.
            if (overlap >= d)
                total += amounts_[i];
            else if (overlap > 0)
                total += amounts_[i] * static_cast<double>(overlap) / static_cast<double>(d);
        }
        if (fill && i > 0 && start > times_[i - 1]) {
            const AmountGap gap{times_[i - 1], end, times_[i - 1], start, rate(i - 1), rate(i)};
            const std::int64_t low = std::max(gap.from, from);
            const std::int64_t high = std::min(gap.to, to);
            if (high > low)
                total += fill(gap, low, high);
        }
        if (end >= to)
            break;
    }
    return total;
}

} // namespace tilma::archive
