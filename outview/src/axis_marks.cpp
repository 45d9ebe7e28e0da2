// Where an axis puts its grid lines or ticks and its labels.

#include "MODSVC32.h"
#include "tilma/outview/axis_steps.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace tilma::outview {

namespace {

// No sensible axis has more marks; the cap ends loops whose steps no longer move in floating point.
constexpr int kMaxMarks = 10000;
constexpr double kMinutesPerDay = 1440;

// Calls f(v) for v = ceil(from / step) * step, stepping by step, while v < to (or v <= to).
template <class F> void forEachMultiple(double from, double to, double step, bool inclusive, F f) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(from) || !std::isfinite(to))
        return;
    const double first = std::ceil(from / step);
    double previous = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < kMaxMarks; ++i) {
        // Each position from its index, so that long runs of steps gather no rounding error.
        const double v = (first + i) * step + 0.0; // + 0.0 turns -0 into 0
        if (inclusive ? !(v <= to) : !(v < to))
            break;
        if (!(v > previous))
            break;
        previous = v;
        f(v);
    }
}

std::string formatFixed(double v, int decimals) {
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, v);
    std::string text(std::size_t(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, v);
    return text;
}

std::string shortDate(const char* dateText) {
    char out[32] = {};
    TRH_GetShortFormattedDate(out, dateText);
    return out;
}

// The label of a date position: hour and minute, or the short date at midnight.
bool dateLabel(const COutput& output, double v, std::string& label) {
    const std::int64_t t =
        std::int64_t(output.startMinutes) + std::int64_t(std::trunc(output.intervalMinutes * v));
    if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max())
        return false;
    char date[32] = {};
    TRH_MinutesToDate(date, int(t));
    if (date[11] == '0' && date[12] == '0')
        label = shortDate(date);
    else
        label.assign(date + 11, 5);
    return true;
}

// Marks at the start of every month from the month of the first point up to the axis maximum.
void monthStarts(const COutput& output, const AxisRange& x, AxisMarks& marks) {
    char date[32] = {};
    TRH_MinutesToDate(date, output.startMinutes);
    int year = 0, month = 0;
    TRH_GetDate(date, &year, &month, nullptr, nullptr, nullptr, nullptr);
    const bool labels = (output.xStyle & kStyleHideLabels) == 0;
    for (int i = 0; i < kMaxMarks; ++i) {
        TRH_SetDate(date, year, month, 1, 0, 0, 0);
        const int minutes = TRH_DateToMinutes(date);
        if (minutes == -1 && year > 1980)
            break; // beyond the minute count's years
        const double v = double(std::int64_t(minutes) - output.startMinutes) / output.intervalMinutes;
        if (!(v < x.maximum))
            break;
        if (x.minimum <= v) {
            marks.lines.push_back(v);
            if (labels)
                marks.labels.push_back({v, shortDate(date)});
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

} // namespace

AxisMarks xAxisMarks(const COutput& output, const AxisRange& x) {
    AxisMarks marks;
    const bool labels = (output.xStyle & kStyleHideLabels) == 0;
    if (output.xStyle & kStyleDateAxis) {
        if (output.intervalMinutes <= 0)
            return marks; // points without a time step have no dates
        if (x.minor == 30) {
            monthStarts(output, x, marks);
            return marks;
        }
        const double pointsPerDay = kMinutesPerDay / output.intervalMinutes;
        forEachMultiple(x.minimum, x.maximum, pointsPerDay * x.minor, false,
                        [&](double v) { marks.lines.push_back(v); });
        if (labels)
            forEachMultiple(x.minimum, x.maximum, pointsPerDay * x.major, false, [&](double v) {
                std::string text;
                if (dateLabel(output, v, text))
                    marks.labels.push_back({v, text});
            });
        return marks;
    }
    if ((output.xStyle & kStyleHideGrid) == 0)
        forEachMultiple(x.minimum, x.maximum, x.minor, false, [&](double v) { marks.lines.push_back(v); });
    if (labels)
        forEachMultiple(x.minimum, x.maximum, x.major, false, [&](double v) {
            if (!output.hasRowLabels()) {
                marks.labels.push_back({v, formatFixed(v, 0)});
                return;
            }
            // Positions without a row (before the first, beyond the last) have no label.
            const double row = std::trunc(v);
            if (row >= 0 && row < double(output.rowLabels.size()))
                marks.labels.push_back({v + 0.5, output.rowLabels[std::size_t(row)]});
        });
    return marks;
}

AxisMarks yAxisMarks(const COutput& output, const AxisRange& y) {
    AxisMarks marks;
    if ((output.yStyle & kStyleHideGrid) == 0)
        forEachMultiple(y.minimum, y.maximum, y.minor, true, [&](double v) { marks.lines.push_back(v); });
    if ((output.yStyle & kStyleHideLabels) == 0) {
        const int decimals = y.major >= 1 ? 0 : 1;
        forEachMultiple(y.minimum, y.maximum, y.major, true, [&](double v) {
            marks.labels.push_back({v, formatFixed(v, decimals)});
        });
    }
    return marks;
}

} // namespace tilma::outview
