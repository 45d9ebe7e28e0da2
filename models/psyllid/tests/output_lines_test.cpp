// The texts of the pear psyllid model's data files, checked against lines written out by hand.
#include "output_lines.h"

#include <gtest/gtest.h>

using namespace tilma::psyllid;

// graphLine writes four columns, the recorded pair first and the backup pair second, each value in
// a 23-character scientific form with a sign or a space, 14 decimals and a signed four-digit
// exponent. A column a source does not fill holds the -99 marker, and kSourceChanges writes the
// same values into both pairs.
TEST(PsyllidOutputLines, GraphValuesGoToTheColumnOfTheirSource) {
    const std::vector<double> values = {12.5, -3};
    const std::string a = " 1.25000000000000e+0001", b = "-3.00000000000000e+0000",
                      none = "-9.90000000000000e+0001";
    EXPECT_EQ(graphLine(values, kRecorded), a + "," + b + "," + none + "," + none);
    EXPECT_EQ(graphLine(values, kBackup), none + "," + none + "," + a + "," + b);
    EXPECT_EQ(graphLine(values, kSourceChanges), a + "," + b + "," + a + "," + b);
    // With a single value each pair still has two columns, so the line has four fields in all, and
    // a zero still gets the leading space where a sign would go.
    EXPECT_EQ(graphLine({0}, kRecorded), " 0.00000000000000e+0000," + none);
}

// sprayLine has two columns, broad spectrum first and selective spray second, each 1 only for its
// own code. Day 270 is the last day that can show anything; from day 271 on every code gives
// "0,0".
TEST(PsyllidOutputLines, SprayGraphShowsNothingAfterDay270) {
    const struct {
        int day, code;
        const char* line;
    } cases[] = {{100, kBroadSpectrum, "1,0"},  {100, kSelectiveSpray, "0,1"}, {100, kNoSpray, "0,0"},
                 {270, kSelectiveSpray, "0,1"}, {271, kSelectiveSpray, "0,0"}, {271, kBroadSpectrum, "0,0"}};
    for (const auto& c : cases)
        EXPECT_EQ(sprayLine(c.day, c.code), c.line) << c.day << " " << c.code;
}

// Each run is {code, first day, end day}: code 1 is named Broad Spectrum and code 2 Selective
// Spray. Both days become dates of the given year, so day 5 becomes 5 Jan and day 101 becomes 11
// Apr in 2013. Earlier runs carry 3 in both number fields and the last run carries 11.
TEST(PsyllidOutputLines, RecommendationsListEachRunWithTheLastHighlighted) {
    const std::vector<SprayRun> runs = {{1, 5, 21}, {2, 100, 101}, {2, 360, 365}};
    EXPECT_EQ(recommendationLines(runs, 2013),
              (std::vector<std::string>{"Recommendations,31,Dates,31",
                                        "Broad Spectrum,3,5 Jan 2013 To 21 Jan 2013,3",
                                        "Selective Spray,3,10 Apr 2013 To 11 Apr 2013,3",
                                        "Selective Spray,11,26 Dec 2013 To 31 Dec 2013,11"}));
    // Day 100 of a leap year is 9 April.
    EXPECT_EQ(recommendationLines({{2, 100, 101}}, 2012).back(),
              "Selective Spray,11,9 Apr 2012 To 10 Apr 2012,11");
    // With no runs only the heading line is left.
    EXPECT_EQ(recommendationLines({}, 2013), std::vector<std::string>{"Recommendations,31,Dates,31"});
}

// Each line holds the recorded maximum, minimum and mean, then the backup maximum, minimum and
// smoothed mean. Recorded columns show -99.00 on days with no recorded values, whether the presets
// stayed or -999 was served, and day 2's "B" reply fills the backup series.
TEST(PsyllidOutputLines, TemperatureGraphHidesDaysWithoutValuesAndSmoothsOverThem) {
    TemperatureSeries s;
    for (int day = 1; day <= kDaysInYear; ++day) {
        if (day == 2) {
            s.setReply(day, "B", "2", "10"); // the recorded series keeps its presets
        } else if (day == 3) {
            s.setReply(day, "D", "-999", "-999"); // nothing served the recorded day
            s.setBackup(day, "1", "9");
        } else {
            s.setReply(day, "D", "5", "15");
            s.setBackup(day, "4", "14");
        }
    }
    s.finish();
    const std::vector<std::string> lines = temperatureLines(s);
    ASSERT_EQ(lines.size(), 365u);
    // Smoothed means: recorded 10 throughout its days; backup 9, then 0.2 x 6 + 0.8 x 9 = 8.4,
    // 0.2 x 5 + 0.8 x 8.4 = 7.72, 0.2 x 9 + 0.8 x 7.72 = 7.976.
    EXPECT_EQ(lines[0], "  15.00,   5.00,  10.00,  14.00,   4.00,   9.00");
    EXPECT_EQ(lines[1], " -99.00, -99.00, -99.00,  10.00,   2.00,   8.40");
    EXPECT_EQ(lines[2], " -99.00, -99.00, -99.00,   9.00,   1.00,   7.72");
    EXPECT_EQ(lines[3], "  15.00,   5.00,  10.00,  14.00,   4.00,   7.98");
}

// After a four-character day come fields 12 characters wide with four decimals, so 12.34567 prints
// as 12.3457. A four-character spray code ends the line.
TEST(PsyllidOutputLines, DiagnosticLineHasFixedFields) {
    StageCurves curves;
    curves.eggs[0][7] = 1.5;
    curves.summerAdults[1][7] = 12.34567;
    curves.winterAdults[7] = 100;
    const std::string zero = "      0.0000";
    EXPECT_EQ(diagnosticLine(7, curves, kSelectiveSpray),
              "   7      1.5000" + zero + zero + zero + zero + zero + zero + "     12.3457    100.0000   2");
}
