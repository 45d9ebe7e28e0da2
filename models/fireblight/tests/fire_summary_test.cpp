// The summary table: its dates in either day count, the flower mark and the rows of fixed-width cells.
#include "fire_summary.h"

#include "MODSVC32.h"

#include <gtest/gtest.h>

using namespace tilma::fireblight;

namespace {

// The date-time day count of a date, and its phenology day count.
int dayOf(const char* date) {
    // Date-time minutes divided by 1440 give the whole-day count that the model's steps and the
    // summary rows use.
    return TRH_DateToMinutes(date) / 1440;
}
double phenologyDayOf(const char* date) {
    // Phenology dates count days from another origin; adding the fixed offset lets each test check
    // that formattedDay gives the same date for either count.
    return dayOf(date) + 722815.0;
}

} // namespace

TEST(FireSummary, DatesInBothDayCounts) {
    EXPECT_EQ(formattedDay(dayOf("2005/04/10 00:00:00")), "10 Apr 2005");
    EXPECT_EQ(formattedDay(phenologyDayOf("2005/04/10 00:00:00")), "10 Apr 2005");
    // A fraction of a day must not move the date, so an event at noon still reads as its own day.
    EXPECT_EQ(formattedDay(phenologyDayOf("2005/04/10 00:00:00") + 0.5), "10 Apr 2005"); // an event at noon
    EXPECT_EQ(formattedDay(dayOf("1980/01/01 00:00:00")), "1 Jan 1980");
}

// The block's full bloom falls at noon on 2 May, yet all of 2 May is marked; petal fall on 6 May
// is marked too, and 7 May is not.
TEST(FireSummary, FlowerFromFullBloomToPetalFallInclusive) {
    const BlockPhenology block{"Conference", phenologyDayOf("2005/05/02 00:00:00") + 0.5,
                               phenologyDayOf("2005/05/06 00:00:00")};
    struct Case {
        const char* date;
        bool flowering;
    } cases[] = {{"2005/05/01 00:00:00", false},
                 {"2005/05/02 00:00:00", true},
                 {"2005/05/06 00:00:00", true},
                 {"2005/05/07 00:00:00", false}};
    for (const Case& c : cases)
        EXPECT_EQ(inFlower(dayOf(c.date), block), c.flowering) << c.date;
    // Without a petal fall date no day is marked.
    EXPECT_FALSE(inFlower(dayOf("2005/05/03 00:00:00"), {"Comice", block.fullBloom, 0}));
}

TEST(FireSummary, RowsAndBlocks) {
    FireModel model(kPearsSymptoms);
    const int first = dayOf("2005/05/02 00:00:00");
    // Day one's sum is its maximum less 18, 25 - 18 = 7, which stays below the first degree-day
    // band and leaves that cell blank.
    model.step(first, {12, 16, 11, 25, {}});    // sum 7; 12 mm at 16: class 4
    // The sum becomes 7 + 31 - 18 = 20; a dry day at mean 30 is class 9, so no digit is shown, but
    // the sum of 17 or more opens blossom record "?02".
    model.step(first + 1, {0, 30, 15, 31, {}}); // 17 degree-days above 13: pear symptoms
    // The flag marks the day as in flower, which puts the trailing "f" into the blossom cell.
    EXPECT_EQ(dayRow(model.day(1), true),
              "2 May 2005,131,\"  H m X 4\",387,\"r01          f\",387,\"r01         \",387");
    EXPECT_EQ(dayRow(model.day(2), false),
              "3 May 2005,131,\"m U U    \",387,\"?02     D01   \",387,\"         D01\",387");

    // The Conference block blooms and drops its petals on 2 May, so only the first day's row is
    // marked; Comice has no dates and gets a heading with no day rows, only a closing line.
    const SummaryTable table = buildSummary(
        "North Block",
        {{"Conference", phenologyDayOf("2005/05/02 00:00:00"), phenologyDayOf("2005/05/02 00:00:00")},
         {"Comice", 0, 0}},
        model);
    EXPECT_EQ(table.lines, (std::vector<std::string>{
                               "North Block,13,,12,,12,,14",
                               "Conference (Full Bloom 2 May 2005),1037,,12,,12,,14",
                               ",131,Weather,131,Blossom,131,Shoot,131",
                               "Date,139,Conditions,139,Infection,139,Infection,139",
                               dayRow(model.day(1), true),
                               dayRow(model.day(2), false),
                               "Comice (No Full Bloom Date),1037,,12,,12,,14",
                               ",4,,4,,4,,4",
                           }));
    // One count for each line of the table: a block heading, a bloom line, two header lines, two
    // day rows, a Comice heading and its closing line.
    EXPECT_EQ(table.rowCount, 8);
}
