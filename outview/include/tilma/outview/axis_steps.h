#pragma once

#include "tilma/outview/output.h"

#include <string>
#include <vector>

// Axis ranges, their label and grid steps, and the marks (grid lines or ticks, and labels) an axis
// shows, all in axis units.
namespace tilma::outview {

struct AxisSteps {
    double major = 1; // label step
    double minor = 1; // grid line or tick step
    bool operator==(const AxisSteps&) const = default;
};

struct AxisRange {
    double minimum = 0, maximum = 1, range = 1;
    double major = 1, minor = 1;
};

// Steps for a linear axis of range r: p = 10^floor(log10 r) and n = floor(r / p) give p/2 and p/4 for
// n = 1, p and p/2 for n = 2, p and p otherwise; 1 and 1 for a range that is not positive.
AxisSteps linearSteps(double range);

// Steps in days for a date axis that spans `days` days.
AxisSteps dateSteps(double days);

// Makes maximum > minimum: a maximum at or below the minimum gets 1 added. Ends that are not finite
// numbers become 0 and 1 above the minimum, and where adding 1 is not enough (far below the minimum,
// or lost in rounding) the maximum is moved just far enough above the minimum.
void adjustEnds(double& minimum, double& maximum);

// Adjusts the ends of a range, sets its extent and chooses its steps: the date rule for an x axis of a
// date graph (interval in minutes per point), the linear rule otherwise.
void chooseSteps(AxisRange& axis, bool dateAxis, int intervalMinutes);

struct AxisLabel {
    double at = 0; // axis position of the label's centre
    std::string text;
    bool operator==(const AxisLabel&) const = default;
};

struct AxisMarks {
    std::vector<double> lines; // grid lines or tick marks
    std::vector<AxisLabel> labels;
};

// The marks of an output's x axis (numeric, row labels, dates or month starts) and y axis.
AxisMarks xAxisMarks(const COutput& output, const AxisRange& x);
AxisMarks yAxisMarks(const COutput& output, const AxisRange& y);

} // namespace tilma::outview
