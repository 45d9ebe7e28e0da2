/*
 * Checks how axes get their steps, ranges and marks. Each test feeds chosen values or small graphs
 * through OutputPainter::setUp, then reads back the steps and ends of the painter's x and y axes.
 * The mark tests then pass those axes to xAxisMarks and yAxisMarks and compare line positions and
 * label texts. One painter is set up again and again, so each case depends only on its latest
 * setUp.
 */
#include "test_reports.h"

#include "MODSVC32.h"
#include "tilma/outview/axis_steps.h"
#include "tilma/outview/output_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace outview_test;

namespace {

// The label texts in axis order, so whole label lists can be compared at once.
std::vector<std::string> texts(const AxisMarks& marks) {
    std::vector<std::string> out;
    for (const auto& label : marks.labels)
        out.push_back(label.text);
    return out;
}

// The label positions in axis units, kept apart from the grid lines in marks.lines.
std::vector<double> positions(const AxisMarks& marks) {
    std::vector<double> out;
    for (const auto& label : marks.labels)
        out.push_back(label.at);
    return out;
}

// A graph of `points` rows starting at `start` with `interval` minutes between points, on a date axis.
COutput dateSeries(int points, const char* start, int interval) {
    // Each row holds the single value 1; only the row count and the date fields matter to the x
    // axis.
    COutput out = graphOutput(kLineGraph, std::vector<std::vector<double>>(std::size_t(points), {1.0}), 1);
    out.xStyle = kStyleDateAxis;
    out.startMinutes = TRH_DateToMinutes(start);
    out.intervalMinutes = interval;
    return out;
}

} // namespace

TEST(AxisSteps, LinearRule) {
    const struct {
        double range, major, minor;
    } cases[] = {
        {7, 1, 1},
        {15, 5, 2.5},
        {25, 10, 5},
        {0.8, 0.1, 0.1},
        {1, 0.5, 0.25},
        {100, 50, 25},
        {300, 100, 100},
        {0.25, 0.1, 0.05},
        {0, 1, 1},
        {-3, 1, 1},
        {std::numeric_limits<double>::infinity(), 1, 1},
        {std::nan(""), 1, 1},
        {5e-324, 1, 1}, // too small for its decade to be a number
        {1e-300, 5e-301, 2.5e-301},
    };
    // Each range maps to a major and a minor step. Zero, negative, infinite, NaN and denormal
    // ranges all fall back to steps of 1.
    for (const auto& c : cases) {
        const AxisSteps steps = linearSteps(c.range);
        EXPECT_DOUBLE_EQ(steps.major, c.major) << c.range;
        EXPECT_DOUBLE_EQ(steps.minor, c.minor) << c.range;
    }
}

// Ranges and steps are in days. Short spans get quarter-day steps, that is 6 hours. Long spans get
// steps of a week, a fortnight or 30 days.
TEST(AxisSteps, DateRuleInDays) {
    const struct {
        double days, major, minor;
    } cases[] = {{2, 0.25, 0.25}, {3, 1, 1},   {6.9, 1, 1}, {7, 2, 1},     {10, 2, 1},   {14, 7, 7},
                 {49, 7, 7},      {50, 14, 7}, {99, 14, 7}, {100, 30, 30}, {365, 30, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(dateSteps(c.days), (AxisSteps{c.major, c.minor})) << c.days;
}

// chooseSteps leaves a positive range in every case. For 1e17, adding 1 is lost in double
// rounding, so the expected maximum is 1e17 + 1e8.
TEST(AxisSteps, EndsAreMadeAscending) {
    const struct {
        double low, high, wantLow, wantHigh;
    } cases[] = {
        {0, 0, 0, 1}, // an empty range gets 1 added
        {5, 2, 5, 6}, // a maximum far below the minimum still ends above it
        {1e17, 1e17, 1e17, 1e17 + 1e8},
        {std::nan(""), std::numeric_limits<double>::infinity(), 0, 1},
    };
    for (const auto& c : cases) {
        AxisRange axis{c.low, c.high};
        chooseSteps(axis, false, 0);
        EXPECT_EQ(axis.minimum, c.wantLow);
        EXPECT_EQ(axis.maximum, c.wantHigh);
        EXPECT_GT(axis.range, 0);
    }
}

// A line graph of 3 rows gives x from 0 to 3, one unit per row. The y axis leaves out the stored
// -99 and -98, so it runs from -4 to 30.
TEST(DefaultRanges, FollowTheStyleWordsAndTheGraphKind) {
    OutputPainter painter;
    COutput lines = graphOutput(kLineGraph, {{5, -99}, {2, 30}, {-4, -98}}, 2);
    painter.setUp(lines, 0);
    EXPECT_EQ(painter.x().minimum, 0);
    EXPECT_EQ(painter.x().maximum, 3);
    EXPECT_EQ(painter.y().minimum, -4);
    EXPECT_EQ(painter.y().maximum, 30);

    // Stacked bars: 0 up to the largest row sum, the missing-value codes summed as stored.
    COutput stacked = graphOutput(kStackedBarGraph, {{5, 3}, {20, -99}, {4, 4}}, 2);
    painter.setUp(stacked, 0);
    EXPECT_EQ(painter.y().minimum, 0);
    EXPECT_EQ(painter.y().maximum, 8);

    // Fixed ends replace the derived ones: x from 1 to 2 and a y maximum of 50. The stacked
    // minimum stays 0.
    fixX(stacked, 1, 2);
    stacked.yStyle = kStyleFixedMaximum;
    stacked.yMaximum = 50;
    painter.setUp(stacked, 0);
    EXPECT_EQ(painter.x().minimum, 1);
    EXPECT_EQ(painter.x().maximum, 2);
    EXPECT_EQ(painter.y().minimum, 0);
    EXPECT_EQ(painter.y().maximum, 50);

    // Without any value the y axis runs from 0 to 1; without rows x does too.
    COutput missing = graphOutput(kLineGraph, {{-99}, {-99}}, 1);
    painter.setUp(missing, 0);
    EXPECT_EQ(painter.y().minimum, 0);
    EXPECT_EQ(painter.y().maximum, 1);
    COutput empty = graphOutput(kLineGraph, {}, 0);
    painter.setUp(empty, 0);
    EXPECT_EQ(painter.x().maximum, 1);
    EXPECT_EQ(painter.y().maximum, 1);
}

// With row labels, grid lines fall on the row boundaries 0 to 3 and each label sits at its row's
// centre, 0.5 to 3.5.
TEST(AxisMarks, NumericAxesAndRowLabels) {
    COutput out = graphOutput(kLineGraph, {{0}, {0.3}, {0.8}, {0.5}}, 1);
    out.xStyle = kStyleRowLabels;
    out.rowLabels = {"w14", "w15", "w16", "w17"};
    OutputPainter painter;
    painter.setUp(out, 0);
    const AxisMarks x = xAxisMarks(out, painter.x());
    EXPECT_EQ(x.lines, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(positions(x), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(texts(x), out.rowLabels);

    // y 0 to 0.8: steps 0.1, one decimal, the maximum included.
    const AxisMarks y = yAxisMarks(out, painter.y());
    EXPECT_EQ(y.lines.size(), 9u);
    EXPECT_EQ(texts(y),
              (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8"}));

    // Plain numbers; hidden labels and hidden grid.
    out.xStyle = 0;
    // Over -0.4 to 3, only 0, 1 and 2 are labelled. Setting the hide flags afterwards removes both
    // the lines and the labels.
    fixX(out, -0.4, 3);
    painter.setUp(out, 0);
    EXPECT_EQ(texts(xAxisMarks(out, painter.x())), (std::vector<std::string>{"0", "1", "2"}));
    out.xStyle |= kStyleHideLabels | kStyleHideGrid;
    const AxisMarks hidden = xAxisMarks(out, painter.x());
    EXPECT_TRUE(hidden.lines.empty());
    EXPECT_TRUE(hidden.labels.empty());
}

// The x axis counts points, not days, so line positions are point indices.
TEST(AxisMarks, DateAxes) {
    OutputPainter painter;
    {
        // Ten daily points: steps of 2 and 1 days.
        const COutput out = dateSeries(10, "2005/04/20 00:00:00", 1440);
        // Ten daily points have major steps of 2 days and minor steps of 1 day. That gives a line
        // at each of the 10 points and a label at every second one.
        painter.setUp(out, 0);
        EXPECT_EQ(painter.x().major, 2);
        EXPECT_EQ(painter.x().minor, 1);
        const AxisMarks x = xAxisMarks(out, painter.x());
        EXPECT_EQ(x.lines.size(), 10u);
        EXPECT_EQ(texts(x),
                  (std::vector<std::string>{"20Apr05", "22Apr05", "24Apr05", "26Apr05", "28Apr05"}));
    }
    {
        // 48 hourly points from midnight: every 6 points, hours between the midnights.
        const COutput out = dateSeries(48, "2005/04/20 00:00:00", 60);
        // A major step of 0.25 days is 6 hourly points. Labels show the date at each midnight and
        // the time in between.
        painter.setUp(out, 0);
        EXPECT_EQ(painter.x().major, 0.25);
        const AxisMarks x = xAxisMarks(out, painter.x());
        EXPECT_EQ(x.lines, (std::vector<double>{0, 6, 12, 18, 24, 30, 36, 42}));
        EXPECT_EQ(texts(x), (std::vector<std::string>{"20Apr05", "06:00", "12:00", "18:00", "21Apr05",
                                                      "06:00", "12:00", "18:00"}));
    }
    {
        // 365 daily points: steps of 30 days switch to the starts of the months.
        const COutput out = dateSeries(365, "2005/01/15 00:00:00", 1440);
        // With 30-day steps, marks move to the first day of each month. The first line is at point
        // 17, the first month start after the first point, and the last is at point 351.
        painter.setUp(out, 0);
        EXPECT_EQ(painter.x().minor, 30);
        const AxisMarks x = xAxisMarks(out, painter.x());
        EXPECT_EQ(texts(x),
                  (std::vector<std::string>{"1Feb05", "1Mar05", "1Apr05", "1May05", "1Jun05", "1Jul05",
                                            "1Aug05", "1Sep05", "1Oct05", "1Nov05", "1Dec05", "1Jan06"}));
        EXPECT_EQ(x.lines.front(), 17);
        EXPECT_EQ(x.lines.back(), 351);
    }
    {
        // A date axis whose points have no time step has nothing to mark.
        const COutput out = dateSeries(10, "2005/04/20 00:00:00", 0);
        painter.setUp(out, 0);
        const AxisMarks x = xAxisMarks(out, painter.x());
        EXPECT_TRUE(x.lines.empty());
        EXPECT_TRUE(x.labels.empty());
    }
}
