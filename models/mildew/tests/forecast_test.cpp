// The mildew forecasts of a block and the summary table, on day records made by hand. Logits of 0
// give a chance of 1/2 and ln 3 one of 3/4, so the expected forecasts can be worked out by hand.
#include "forecast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tilma::mildew;

namespace {

DayRecord day(double a, double b, double infection) {
    DayRecord record;
    record.bloomLogit = a;
    record.nonBloomLogit = b;
    record.infection = infection;
    return record;
}

} // namespace

TEST(MildewClasses, LettersAndDigitsNameTheClassesAndAnythingElseKeepsTheClassInForce) {
    struct Case {
        const char* text;
        int susceptibility, inoculum;
    } cases[] = {{"High", 3, 0},   {"Moderate", 2, 0},   {"Low", 1, 0},   {"Immune", 4, 0}, {"", 4, 0},
                 {"1.High", 4, 3}, {"2.Moderate", 4, 2}, {"3.Low", 4, 1}, {"4.None", 4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(susceptibilityClass(c.text), c.susceptibility) << c.text;
        EXPECT_EQ(inoculumClass(c.text), c.inoculum) << c.text;
    }
    Classes classes;
    Classes::update(classes.susceptibility, 2);
    Classes::update(classes.susceptibility, 4);
    Classes::update(classes.inoculum, 0);
    EXPECT_EQ(classes.susceptibility, 2);
    EXPECT_EQ(classes.inoculum, 1);
    EXPECT_DOUBLE_EQ(forecastFactor(classes), 0.3);
    EXPECT_DOUBLE_EQ(forecastFactor({3, 3}), 6.5);
    EXPECT_DOUBLE_EQ(forecastFactor({1, 3}), 1.0);
}

TEST(MildewForecast, ChanceFollowsFullBloomAndModerateInoculumTakesTheMiddleColumn) {
    // Days 120 to 122; High susceptibility, "2.Moderate" inoculum: factor 2.5, P = 60 % of 100 p.
    const std::vector<DayRecord> season = {day(0, std::log(3.0), 0.3), day(0, std::log(3.0), 0.6),
                                           day(0.03975, std::log(3.0), 0.9)};
    const Classes classes{3, inoculumClass("2.Moderate")};
    const double beforeBloom = std::exp(0.03975) / (std::exp(0.03975) + 1); // day 122's own A
    struct Case {
        const char* name;
        int fullBloom;
        double p[3]; // the chance of each day
    } cases[] = {
        // Full bloom on day 121: A on days 120 and 121, A - 0.03975 x (122 - 121) = 0 on day 122.
        {"bloom on day 121", 121, {0.5, 0.5, 0.5}},
        // Full bloom after the run: A as it stands.
        {"bloom after the run", 130, {0.5, 0.5, beforeBloom}},
        // No full bloom: B everywhere.
        {"no bloom", 0, {0.75, 0.75, 0.75}},
    };
    for (const Case& c : cases) {
        std::vector<DayRecord> days = season;
        forecastBlock(days, 120, classes, c.fullBloom);
        // F = p (I + 2 I next) / 3 x 2.5; the last day uses only its own infection index.
        const double expected[3] = {c.p[0] * (0.3 + 2 * 0.6) / 3 * 2.5, c.p[1] * (0.6 + 2 * 0.9) / 3 * 2.5,
                                    c.p[2] * 0.9 * 2.5};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(days[i].disease, expected[i], 1e-12) << c.name << " day " << 120 + i;
            EXPECT_NEAR(days[i].probability, 100 * c.p[i] * 0.6, 1e-12) << c.name << " day " << 120 + i;
            EXPECT_EQ(days[i].sporulation, 0) << c.name;
        }
    }
}

TEST(MildewForecast, CompletedLatentPeriodsReleaseTheirDiseaseOverTheWeekAhead) {
    // Seven days of I = 0.3 at a chance of 1/2 and factor 1: F = 0.15 every day (the last one too).
    std::vector<DayRecord> days(7, day(0, 0, 0.3));
    days[2].sporeStart = 120; // day 122 completes the latent periods of days 120 and 121
    days[2].sporeDays = 2;
    days[5].sporeStart = 122; // day 125 that of day 122
    days[5].sporeDays = 1;
    days[0].sporulation = 99; // left from the block before
    forecastBlock(days, 120, {2, 2}, 0);
    const double expected[7] = {0, 0, 0.3, 0.3, 0.3, 0.45, 0.45};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(days[i].disease, 0.15, 1e-12) << 120 + i;
        EXPECT_NEAR(days[i].sporulation, expected[i], 1e-12) << 120 + i;
    }
}

TEST(MildewSummary, OneTableOfAllBlocksNewestDayFirst) {
    DayRecords records;
    records.append(121, day(0, 0, 0.4)); // 1 May 2011
    records.append(122, day(0, 0, 0.8));
    SummaryInput input;
    input.fieldName = "North Block";
    input.conidiaAnswer = "2.Moderate";
    input.startYear = 2011;
    // Gala is not in the variety table and keeps Cox's class; Discovery is Low.
    input.blocks = {{"Cox", "High", 0, 0}, {"Gala", std::nullopt, 0, 0}, {"Discovery", "Low", 0, 0}};

    // F of 1 May = 0.5 x (0.4 + 1.6) / 3 x factor, of 2 May = 0.5 x 0.8 x factor; the factor is 2.5
    // for High and 0.3 for Low.
    const SummaryTable table = buildSummary(input, records, false);
    const std::vector<std::string> expected = {
        "North Block- Moderate Conidia Level,1037,,12,,12,,14",
        ",131,Disease,131,Sporulation,131,Spray,131",
        "Date,139,Forecast,139,Forecast,139,Coverage,139",
        "Cox - High Susceptibility,1037,,12,,12,,14",
        "2 May 2011,3,          1.00,131,          0.00,131,         ,131",
        "1 May 2011,3,          0.83,131,          0.00,131,         ,131",
        "Gala - Unknown Susceptibility,1037,,12,,12,,14",
        "2 May 2011,3,          1.00,131,          0.00,131,         ,131",
        "1 May 2011,3,          0.83,131,          0.00,131,         ,131",
        "Discovery - Low Susceptibility,1037,,12,,12,,14",
        "2 May 2011,3,          0.12,131,          0.00,131,         ,131",
        "1 May 2011,3,          0.10,131,          0.00,131,         ,131",
        ",4,,4,,4,,4",
    };
    EXPECT_EQ(table.lines, expected);
    EXPECT_EQ(table.rowCount, 13);
    EXPECT_TRUE(table.debugLines.empty());
}

TEST(MildewSummary, DebugLinesOfEachBlock) {
    DayRecords records;
    records.append(121, day(0, 0, 0.4));
    records.append(122, day(0, 0, 0.8));
    SummaryInput input;
    input.fieldName = "North Block";
    input.conidiaAnswer = "2.Moderate";
    input.startYear = 2011;
    input.blocks = {{"Cox", "High", 0, 122}, {"Discovery", "Low", 120, 0}};
    const SummaryTable table = buildSummary(input, records, true);
    const std::vector<std::string> cox = {
        "Full bloom day is:             0",
        "Susceptibility is:             3",
        "Inoculum level is:             2",
        "Shoot_stop day is:           122",
        "",
        "Day,RIP_Bloom,RIP_NBloom,Infection,First_day,No_day,Latent_rate",
        " 121 50.00 50.00  0.40   0   0  0.00",
        " 122 50.00 50.00  0.80   0   0  0.00",
        "",
        "Disease Forecast",
        "    Day, Temp_array[i,1],[i,2],[i,3]",
        "   121 30.00  0.83  0.00",
        "?? 122 30.00  1.00  0.00",
    };
    ASSERT_EQ(table.debugLines.size(), 2 * cox.size());
    EXPECT_EQ(std::vector<std::string>(table.debugLines.begin(), table.debugLines.begin() + 13), cox);
    // Without a shoot-stop day every day is marked; after full bloom on day 120 the chance of day 121
    // is that of A - 0.03975.
    EXPECT_EQ(table.debugLines[13], "Full bloom day is:           120");
    EXPECT_EQ(table.debugLines[24], "?? 121 29.40  0.10  0.00");
}
