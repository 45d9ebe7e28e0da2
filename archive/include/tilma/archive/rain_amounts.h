#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Rainfall is an amount per record, not a level: a logger writes the rain that fell since its previous
// record. A model reads at its own steps, which need not meet the records, so each record's amount is
// spread evenly over the time it covers, and a read takes what fell between two times. Times are
// seconds on the civil time line of stamp.h.
namespace tilma::archive {

// True for the archive column that holds amounts: "Rainfall", whatever its case or surrounding blanks.
bool isAmountColumn(std::string_view name);

// A stretch of time between two readings that neither covers (the readings lie further apart than
// the archive's usual interval): the rain in it is unknown unless a missing-data rule fills it.
struct AmountGap {
    std::int64_t before = 0; // time of the reading before the gap
    std::int64_t after = 0;  // time of the reading after it
    std::int64_t from = 0;   // the stretch no record covers: from `from` ...
    std::int64_t to = 0;     // ... to `to` (where the reading after starts to cover)
    double rateBefore = 0;   // the two readings' rain per second
    double rateAfter = 0;
};

// The amount a gap holds between `from` and `to` (within the gap) when the rain rate runs in a
// straight line from the reading before to the reading after.
double interpolatedAmount(const AmountGap& gap, std::int64_t from, std::int64_t to);

// The amount a gap holds between two times within it; 0 when nothing fills the gap. It refers
// to the caller's function (a read asks this for every amount, and nothing is copied for it).
class AmountGapFill {
public:
    AmountGapFill() = default;
    template <typename F>
    AmountGapFill(const F& fill)
        : fill_(&fill), call_([](const void* f, const AmountGap& gap, std::int64_t from, std::int64_t to) {
              return (*static_cast<const F*>(f))(gap, from, to);
          }) {}
    explicit operator bool() const { return call_ != nullptr; }
    double operator()(const AmountGap& gap, std::int64_t from, std::int64_t to) const {
        return call_(fill_, gap, from, to);
    }

private:
    const void* fill_ = nullptr;
    double (*call_)(const void*, const AmountGap&, std::int64_t, std::int64_t) = nullptr;
};

// The present readings of an amount column. Reading i covers the time since the reading before it,
// at most `usualInterval` (so that the first reading after a gap is not spread over the gap); the
// first reading covers `usualInterval`. With a usual interval of 0 (a single time) a reading is an
// instant.
class AmountSeries {
public:
    using GapFill = AmountGapFill;

    // `times` ascending, one amount each.
    AmountSeries(std::vector<std::int64_t> times, std::vector<double> amounts, std::int64_t usualInterval);

    // The rain that fell after `from` up to and including `to`: each reading's share of the time
    // it covers that lies in that span (its whole amount when the span holds all of it), and what
    // `fill` gives for the gaps in the span. 0 when `to` is not after `from`.
    double amountBetween(std::int64_t from, std::int64_t to, const GapFill& fill = {}) const;

    std::int64_t usualInterval() const { return usual_; }

    // Adds readings after the last one (`times` ascending from there).
    void append(const std::vector<std::int64_t>& times, const std::vector<double>& amounts);

private:
    // The position of the first reading after `time`.
    std::size_t firstAfter(std::int64_t time) const;

    std::vector<std::int64_t> times_;
    std::vector<double> amounts_;
    std::int64_t usual_ = 0;
    mutable std::size_t lastFound_ = 0; // the position firstAfter found last
};

} // namespace tilma::archive
