// The nectria model's steps on hand-made weather, and its hourly graph lines. The percentages in the
// tables were worked out by hand from the model's formulas (checked with a separate script): 10 wet
// hours give x = 1.483 sqrt(10) - 5.217 - 1.11 = -1.6373 and 100 e^x / (e^x + 1) = 16.28 % of rot; at a
// mean of 15 deg C, x = 0.325 sqrt(1.5 * 10) - 3.581 + 2.25 (0.361 - 0.213) = -1.9893 and 12.03 % of canker
// (at 10 deg C x = -2.3343, 8.83 %; at 0 deg C x = -3.581, 2.71 %).
#include "nectria_model.h"
#include "nectria_season.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tilma::nectria;
using tilma::orchard::Sample;

namespace {

constexpr double kStep = 3 * tilma::orchard::kMinuteStep;
constexpr double kStart = 283.25; // 10 October 2005 06:00

Sample weather(double temperature, double humidity, double rainfall, double leafWetness) {
    return {temperature, humidity, rainfall,
            leafWetness, 0,        tilma::orchard::vapourPressureDeficit(temperature, humidity)};
}
Sample wet(double temperature = 15, double rainfall = 0) {
    return weather(temperature, 95, rainfall, 1);
}
Sample dry(double temperature, double humidity) {
    return weather(temperature, humidity, 0, 0);
}

struct Orchard {
    NectriaModel model;
    double t = kStart;
    // Steps `count` times with the same weather.
    void steps(int count, const Sample& w) {
        for (int i = 0; i < count; ++i, t += kStep)
            model.step(t, w);
    }
    // A period opened by rain, then wet steps until `wetSteps` steps of it have been wet.
    void period(int wetSteps, double temperature = 15) {
        steps(1, wet(temperature, 1));
        steps(wetSteps - 1, wet(temperature));
    }
    RotRecord rot() const { return model.rots().read(model.rots().count()); }
    CankerRecord canker() const { return model.cankers().read(model.cankers().count()); }
};

} // namespace

TEST(NectriaPeriod, RainOfTwoTenthsOnAWetStepOpensBothKindsAndLessOrWetLeavesDoNot) {
    struct Case {
        Sample weather;
        int periods;
    } cases[] = {{wet(15, 0.2), 1}, {wet(15, 0.19), 0}, {wet(15, 0), 0}, {weather(15, 50, 0.2, 0), 1}};
    for (const Case& c : cases) {
        Orchard run;
        run.steps(1, c.weather);
        EXPECT_EQ(run.model.rots().count(), c.periods) << c.weather.rainfall;
        EXPECT_EQ(run.model.cankers().count(), c.periods) << c.weather.rainfall;
        EXPECT_EQ(run.model.rotPeriod().open, c.periods == 1);
        EXPECT_EQ(run.model.cankerPeriod().open, c.periods == 1);
    }
    Orchard run;
    run.steps(1, wet(12, 0.4));
    EXPECT_DOUBLE_EQ(run.rot().landing, kStart);
    EXPECT_DOUBLE_EQ(run.rot().wetHours, 0.05);
    EXPECT_DOUBLE_EQ(run.canker().temperatureSum, 1.2);
    EXPECT_DOUBLE_EQ(run.canker().wetHours, 0.05);
}

TEST(NectriaPeriod, TheTwentiethWetStepIsTheFirstWithAPercentage) {
    Orchard run;
    run.period(19);
    EXPECT_EQ(run.rot().current, 0);
    EXPECT_EQ(run.canker().current, 0);
    run.steps(1, wet());
    // Twenty additions of 0.05 make 1.0000000000000002, which exceeds 1.
    EXPECT_GT(run.rot().wetHours, 1);
    EXPECT_NEAR(run.rot().current, 2.0939, 1e-4);
    EXPECT_GT(run.canker().current, 0);
}

TEST(NectriaPeriod, WorkedPercentagesAfterTenWetHours) {
    struct Case {
        double temperature;
        double rot, canker;
    } cases[] = {{15, 16.2827, 12.0333}, {10, 16.2827, 8.8325}, {0, 16.2827, 2.7093}};
    for (const Case& c : cases) {
        Orchard run;
        run.period(200, c.temperature);
        EXPECT_NEAR(run.rot().wetHours, 10, 1e-9);
        EXPECT_NEAR(run.rot().current, c.rot, 1e-4) << c.temperature;
        EXPECT_NEAR(run.canker().current, c.canker, 1e-4) << c.temperature;
    }
    EXPECT_NEAR(cankerLogit(1.5, 10), -1.9893, 1e-4);
}

TEST(NectriaPeriod, RotPeaksAfterAbout44Point6WetHours) {
    Orchard run;
    run.period(2);
    double best = 0, bestHours = 0;
    for (int i = 0; i < 1500; ++i) {
        run.steps(1, wet());
        if (run.rot().current > best) {
            best = run.rot().current;
            bestHours = run.rot().wetHours;
        }
    }
    EXPECT_NEAR(bestHours, 44.6, 0.05);
    EXPECT_LT(run.rot().current, best);
}

TEST(NectriaPeriod, BelowFreezingTheCankerLogitStandsStill) {
    // Before any logit has been worked out it is 0: a percentage of 50.
    Orchard cold;
    cold.period(21, -2);
    EXPECT_DOUBLE_EQ(cold.canker().current, 50);

    Orchard run;
    run.period(40, 10);
    // Frost until the mean of the period's wet steps drops below 0 deg C: that step repeats the logit of
    // the step before, and so do the frosty steps after it.
    double before = 0;
    while (run.canker().temperatureSum >= 0) {
        before = run.model.lastCankerLogit();
        run.steps(1, wet(-25));
    }
    EXPECT_DOUBLE_EQ(run.model.lastCankerLogit(), before);
    const double percentage = run.canker().current;
    EXPECT_DOUBLE_EQ(percentage, percentOfLogit(before));
    run.steps(20, wet(-25));
    EXPECT_DOUBLE_EQ(run.model.lastCankerLogit(), before);
    EXPECT_DOUBLE_EQ(run.canker().current, percentage);
}

TEST(NectriaDrying, DryStepsToClose) {
    struct Case {
        double temperature, humidity;
        int steps;
    } cases[] = {{15, 95, 200}, {15, 80, 126}, {10, 95, 286}, {10, 80, 200}};
    for (const Case& c : cases) {
        Orchard run;
        run.period(40);
        const double current = run.rot().current;
        run.steps(c.steps - 1, dry(c.temperature, c.humidity));
        EXPECT_TRUE(run.model.rotPeriod().open) << c.temperature << " " << c.humidity;
        run.steps(1, dry(c.temperature, c.humidity));
        EXPECT_FALSE(run.model.rotPeriod().open) << c.temperature << " " << c.humidity;
        EXPECT_FALSE(run.model.cankerPeriod().open);
        EXPECT_EQ(run.model.rotPeriod().drying, 0);
        EXPECT_DOUBLE_EQ(run.rot().final, current);
        EXPECT_EQ(run.rot().current, 0);
        EXPECT_GT(run.canker().freshLeafScar, 0);
        EXPECT_EQ(run.canker().current, 0);
    }
}

TEST(NectriaDrying, AddsUpOverDryStepsWithWetStepsBetween) {
    Orchard run;
    run.period(40);
    run.steps(150, dry(15, 95));
    run.steps(30, wet()); // wet again without rain: the period goes on and keeps its drying
    EXPECT_DOUBLE_EQ(run.model.rotPeriod().drying, 75);
    EXPECT_NEAR(run.rot().wetHours, 3.5, 1e-9);
    run.steps(49, dry(15, 95));
    EXPECT_TRUE(run.model.rotPeriod().open);
    run.steps(1, dry(15, 95));
    EXPECT_FALSE(run.model.rotPeriod().open);

    // The next rain opens a new period of each kind.
    run.steps(1, wet(15, 0.5));
    EXPECT_EQ(run.model.rots().count(), 2);
    EXPECT_EQ(run.model.cankers().count(), 2);
}

TEST(NectriaPeriod, TheEndOfTheRunClosesOpenPeriods) {
    Orchard run;
    run.period(100);
    const RotRecord rot = run.rot();
    const CankerRecord canker = run.canker();
    run.model.close();
    EXPECT_FALSE(run.model.rotPeriod().open);
    EXPECT_FALSE(run.model.cankerPeriod().open);
    EXPECT_DOUBLE_EQ(run.rot().final, rot.current);
    EXPECT_EQ(run.rot().current, 0);
    EXPECT_DOUBLE_EQ(run.canker().freshLeafScar, canker.current);
    EXPECT_EQ(run.canker().current, 0);
}

TEST(NectriaGraphs, HourLinesBeforeDuringAndAfterAPeriod) {
    Orchard run;
    HourlyGraphs graphs;
    std::vector<std::string> lines;
    const auto hour = [&](int steps, const Sample& w) {
        run.steps(steps, w);
        lines.push_back(graphs.hour(run.model, w).infection);
    };
    hour(20, dry(15, 50)); // no period yet: no infection
    hour(1, wet(15, 1));   // opened, not yet a percentage
    hour(199, wet());      // 10 wet hours
    hour(199, dry(15, 95));
    hour(1, dry(15, 95)); // closed: the percentages drop to 0
    hour(20, dry(15, 95));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"    0.00,    0.00", "    0.00,    0.00", "   16.28,   12.03",
                                        "   16.28,   12.03", "  -98.00,  -98.00", "    0.00,    0.00"}));
    EXPECT_EQ(HourlyGraphs::missing().infection, "-99,-99");
    EXPECT_EQ(HourlyGraphs::missing().temperature, "-99");

    const GraphLines weatherLines = graphs.hour(run.model, weather(12.5, 90, 0, 0.25));
    EXPECT_EQ(weatherLines.temperature, " 1.25000000000000e+0001");
    EXPECT_EQ(weatherLines.wetness, "1"); // any wetness in the minute
    EXPECT_EQ(graphs.hour(run.model, weather(-3, 90, 0, 0)).temperature, "-3.00000000000000e+0000");
    EXPECT_EQ(graphs.hour(run.model, weather(-3, 90, 0, 0)).wetness, "0");
}

TEST(NectriaGraphs, TheGraphHoldsTheHighestRotReached) {
    Orchard run;
    HourlyGraphs graphs;
    run.period(900); // 45 wet hours: just past the peak
    const std::string peak = graphs.hour(run.model, wet()).infection.substr(0, 8);
    run.steps(400, wet());
    const double later = run.rot().current;
    const std::string held = graphs.hour(run.model, wet()).infection.substr(0, 8);
    EXPECT_LT(later, std::stod(peak));
    EXPECT_EQ(held, peak);
}
