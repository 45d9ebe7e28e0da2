// The nectria forecasts of one block and the summary table. Expected values were worked out by hand
// from the forecast formulas: 50 days after full bloom and 10 wet hours, b = 5 and
// x = 0.396 sqrt(50) - 5.217 - 10 (0.025 + 0.041) = -3.0769, a rot forecast of 4.41 %.
#include "forecasts.h"
#include "summary.h"

#include "MODSVC32.h"

#include <gtest/gtest.h>

using namespace tilma::nectria;

namespace {

// Sets only what rotForecast reads here; forecast and the other fields keep RotRecord's defaults.
RotRecord rot(double landing, double wetHours, double final) {
    RotRecord r;
    r.landing = landing;
    r.wetHours = wetHours;
    r.final = final;
    return r;
}

// Only the landing and the fresh-leaf-scar percentage matter to the canker forecasts tested here.
CankerRecord canker(double landing, double freshLeafScar) {
    CankerRecord c;
    c.landing = landing;
    c.freshLeafScar = freshLeafScar;
    return c;
}

} // namespace

// Each case changes one condition of the 50-days case. A landing at or before full bloom, a full
// bloom of 0 and a final of 0.01 each give 0, while a landing half a day into the bloom day still
// gives a forecast.
TEST(NectriaForecast, RotByTheAgeOfTheFruit) {
    struct Case {
        const char* what;
        RotRecord record;
        int fullBloom;
        double forecast;
    } cases[] = {
        {"50 days after bloom", rot(160, 10, 16.28), 110, 4.4072},
        {"on the bloom day, after its whole number", rot(110.5, 2, 2.5), 110, 0.5628},
        {"at the bloom day's start", rot(110, 2, 2.5), 110, 0},
        {"before bloom", rot(100, 10, 16.28), 110, 0},
        {"no full bloom recorded", rot(160, 10, 16.28), 0, 0},
        {"a period that ended without infection", rot(160, 10, 0.01), 110, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rotForecast(c.record, c.fullBloom), c.forecast, 1e-4) << c.what;
}

// With leaf fall on day 300 and 14 % on fresh leaf scars, the cases trace the share. Up to 3 days
// it is nothing; after that it is (17 - days) / 14, so 3.5 days gives 13.5 / 14 and 16 days gives
// 1 / 14. Beyond 16 days it is a flat 0.04.
TEST(NectriaForecast, CankerByTheDaysSinceLeafFall) {
    struct Case {
        double daysAfter;
        double share; // of the fresh-leaf-scar percentage
    } cases[] = {{3, 0},       {3.5, 13.5 / 14}, {10, 7.0 / 14}, {16, 1.0 / 14},
                 {16.5, 0.04}, {20, 0.04},       {0.5, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(cankerForecast(canker(300 + c.daysAfter, 14), 300), 14 * c.share, 1e-9) << c.daysAfter;
    EXPECT_EQ(cankerForecast(canker(310, 14), 0), 0) << "no leaf fall recorded";
    EXPECT_EQ(cankerForecast(canker(310, 14), 311), 0) << "leaf fall after the landing";

    std::vector<RotRecord> rots = {rot(160, 10, 16.28)};
    std::vector<CankerRecord> cankers = {canker(320, 14)};
    // Landing on day 320, the stages on days 300 and 316 are 20 and 4 days back, giving 0.04 × 14
    // = 0.56 and (17 - 4) / 14 × 14 = 13. The third stage, 0, has no leaf fall.
    computeForecasts(rots, cankers, PhenologyDays{110, {300, 316, 0}});
    EXPECT_NEAR(rots[0].forecast, 4.4072, 1e-4);
    EXPECT_NEAR(cankers[0].leafFall[0], 0.56, 1e-9);
    EXPECT_NEAR(cankers[0].leafFall[1], 13, 1e-9);
    EXPECT_EQ(cankers[0].leafFall[2], 0);
}

// A zero forecast leaves the accumulated value unchanged but must still hold its place, since the
// table looks accumulated up by record index.
TEST(NectriaSummary, AccumulatedRotTakesEveryRecord) {
    std::vector<RotRecord> rots = {rot(0, 0, 0), rot(0, 0, 0), rot(0, 0, 0)};
    rots[0].forecast = 10;
    rots[1].forecast = 0; // not written, but part of the product
    rots[2].forecast = 20;
    const std::vector<double> accumulated = accumulatedForecasts(rots);
    ASSERT_EQ(accumulated.size(), 3u);
    EXPECT_NEAR(accumulated[0], 10, 1e-12);
    EXPECT_NEAR(accumulated[1], 10, 1e-12);
    EXPECT_NEAR(accumulated[2], 28, 1e-12); // 100 (1 - 0.9 * 0.8)
}

TEST(NectriaSummary, TablePerBlockAndTheDebugFileOfTheLastCankerPass) {
    // Two periods of 10 wet hours at 15 deg C landing on 9 June 2005 (day 160) 06:00 and on 21 October
    // (day 294) 06:00; 200 dry steps close each.
    NectriaModel model;
    // One rain step and 199 wet steps, 0.002 days apart, make each period's wet steps; its dry
    // steps begin half a day after the landing.
    const auto period = [&model](double t) {
        model.step(t, {15, 95, 1, 1, 0, 0});
        for (int i = 1; i < 200; ++i)
            model.step(t + i * 0.002, {15, 95, 0, 1, 0, 0});
        for (int i = 0; i < 200; ++i)
            model.step(t + 0.5 + i * 0.002, {15, 95, 0, 0, 0, 1});
    };
    period(160.25);
    period(294.25);
    ASSERT_EQ(model.rots().count(), 2);

    SummaryInput input;
    input.fieldName = "North Block";
    // Landing days are written as dates counted from this one, with 1 January as day 1: 160.25
    // becomes 9 Jun 2005 06:00.
    input.januaryFirstMinutes = TRH_DateToMinutes("2005/01/01 00:00:00");
    // Cox bloomed on 20 April (day 110) and lost its leaves from 1, 10 and 18 October (274, 283, 291);
    // Gala has no phenology recorded.
    input.blocks = {{"Cox", {110, {274, 283, 291}}}, {"Gala", {}}};
    // Gala's all-zero days give no rot forecast above the threshold, so its rot part is only its
    // block line, while its canker rows still appear.
    const SummaryTable table = buildSummary(input, model);
    // Rot: b = 5.025 and 18.425 with d = 10 give 4.43 and 23.63 %, accumulated 100 (1 - 0.9557 * 0.7637);
    // canker: 12.03 % on fresh leaf scars, landing 20.25, 11.25 and 3.25 days after the three leaf-fall
    // stages, gives 0.04, 5.75 / 14 and 13.75 / 14 of it.
    const std::vector<std::string> expected = {
        "North Block - Nectria Rots,1037,,12,,12,,14,,0",
        "Time When,135,Rot,135,Mature Fruit,135,Accumulated,135,,0",
        "Spores Landed,139,Forecast,139,Rot Forecast,139,Rot Forecast,139,,0",
        "Cox,1037,,12,,12,,14,,0",
        "21 Oct 2005 06:00,3,       23.63,131,       16.28,131,       27.02,131,,0",
        "9 Jun 2005 06:00,3,        4.43,131,       16.28,131,        4.43,131,,0",
        "Gala,1037,,12,,12,,14,,0",
        ",4,,4,,4,,4,,0",
        "North Block - Nectria Canker,1037,,12,,12,,12,,14",
        "Time When,135,10%,135,50%,135,90%,135,Fresh Leaf Scar,135",
        "Spores Landed,139,Leaf Fall,139,Leaf Fall,139,Leaf Fall,139,Scar,139",
        "Cox,1037,,12,,12,,12,,14",
        "21 Oct 2005 06:00,3,      0.48,131,      4.94,131,     11.82,131,       12.03,131",
        "9 Jun 2005 06:00,3,      0.00,131,      0.00,131,      0.00,131,       12.03,131",
        "Gala,1037,,12,,12,,12,,14",
        "21 Oct 2005 06:00,3,      0.00,131,      0.00,131,      0.00,131,       12.03,131",
        "9 Jun 2005 06:00,3,      0.00,131,      0.00,131,      0.00,131,       12.03,131",
        ",4,,4,,4,,4,,4",
    };
    EXPECT_EQ(table.lines, expected);
    // Every line added counts, titles and headings included, so the count equals the 18 lines.
    EXPECT_EQ(table.rowCount, 18);
    // Every phenology day reads 0 because the debug lines come from the last pass, Gala's canker
    // pass, where each period's forecasts are 0.
    const std::vector<std::string> debug = {
        "Full bloom day is:             0",
        "10% leaf fall day is:          0",
        "50% leaf fall day is:          0",
        "90% leaf fall day is:          0",
        "",
        "Fruit rot forecast",
        "TempArray[i,1],[i,2],[i,3]",
        "",
        "    160.25      0.00     16.28      0.00",
        "    294.25      0.00     16.28      0.00",
        "",
        "",
        "Canker on leaf scar",
        "TempArray[i,1],[i,2],[i,3],[i,4],[i,5]",
        "",
        "    160.25      0.00      0.00      0.00     12.03      0.00",
        "    294.25      0.00      0.00      0.00     12.03      0.00",
    };
    EXPECT_EQ(table.debug, debug);
}
