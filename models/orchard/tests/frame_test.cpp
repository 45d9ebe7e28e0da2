// The frame's registration, variety table, diaries and reports against a fresh register.
#include "tilma/orchard/frame.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "test_files.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tilma::orchard;

namespace {

// Each test gets a fresh register with one farm and field on SCABMOD; field_ keeps the key that
// addFarmAndField returns.
class Frame : public tilma::db::test::RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        field_ = addFarmAndField("Hill Farm", "North Block", "SCABMOD");
    }

    // Stores the variety table as the custom dialog would: rows of variety, leaf scab, mildew.
    void storeVarieties(const std::vector<std::vector<std::string>>& rows) {
        // The row and column counts go first. Each cell is keyed ORVACust(column,row), both
        // 1-based; for example, Gala's mildew "High" becomes ORVACust(3,2). All rows go in one
        // INSERT.
        std::string values = "('ORVARows','" + std::to_string(rows.size()) + "'),('ORVAColumns','3')";
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                values += ",('ORVACust(" + std::to_string(c + 1) + "," + std::to_string(r + 1) + ")','" +
                          rows[r][c] + "')";
        sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES " + values);
    }

    // Ordered by ID, so rows come in the order they were stored; sql returns the columns joined by
    // '|' and ends each row with a newline.
    std::string events() { return sql("SELECT SOURCE, EVENT, VALUE_KEY, COMMENTS FROM Events ORDER BY ID"); }

    std::string field_;
};

} // namespace

TEST_F(Frame, RegistersTheFamilysMenuQuestionsAndVarietyList) {
    ModelMenuRecord record{};
    EXPECT_EQ(registerFrame(&record), 0);
    const char* expected[] = {"Orchard...",     "Edit Varieties...", "Phenology", "Edit...",  "Report",
                              "Severe Weather", "Edit...",           "Report",    "Sprays..."};
    // One kind character for each of slots 2 to 10; items is 0-based, so slot n is items[n-1].
    const char kinds[] = "@@ABBABB@";
    for (int slot = 2; slot <= 10; ++slot) {
        EXPECT_EQ(record.items[slot - 1].kind, kinds[slot - 2]) << slot;
        EXPECT_STREQ(record.items[slot - 1].text, expected[slot - 2]) << slot;
    }
    EXPECT_EQ(record.items[0].kind, 0); // slot 1 is the model's own
    EXPECT_EQ(record.items[10].kind, 0);
    // Registration adds two field columns of type 7 for the choice lists.
    EXPECT_EQ(sql("SELECT [Column], Type FROM [Field Blocks Columns] ORDER BY [Column]"),
              "AppleVariety|7\nScabConidia|7\n");
    EXPECT_EQ(sql("SELECT ITEM FROM [_ScabConidia] ORDER BY ITEM"), "1.High\n2.Moderate\n3.Low\n");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [_AppleVariety]"), "0\n"); // an empty table: an empty choice list

    storeVarieties({{"Cox", "High", "Low"}, {"Gala", "Moderate", "High"}});
    // Returns the number of varieties copied from the stored table into the choice list.
    EXPECT_EQ(refreshVarietyList(), 2);
    EXPECT_EQ(sql("SELECT ITEM FROM [_AppleVariety] ORDER BY ITEM"), "Cox\nGala\n");
    const std::vector<Variety> table = readVarietyTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(findVariety(table, "Gala")->leafScab, "Moderate");
    // An unknown variety gives a null result.
    EXPECT_FALSE(findVariety(table, "Bramley"));
}

TEST_F(Frame, PhenologyEventReplacesTheSameStageOfTheSameVarietyOnly) {
    EXPECT_EQ(addFrameEvent(1, "2005/04/20 00:00:00\tCox\tFull Bloom"), 1);
    EXPECT_EQ(addFrameEvent(1, "2005/04/22 00:00:00\tGala\tFull Bloom"), 1);
    EXPECT_EQ(addFrameEvent(1, "2005/03/28 00:00:00\tCox\tBud Break"), 1); // stage 0 lists every stage
    EXPECT_EQ(addFrameEvent(1, "2005/04/25 00:00:00\tCox\tFull Bloom"), 1);
    // The first Cox Full Bloom was deleted and stored again, so it now comes last, after Gala's
    // bloom and Cox's Bud Break. VALUE_KEY holds the stage number (Full Bloom 5, Bud Break 0).
    EXPECT_EQ(events(), "ORVA|Full Bloom - Gala|5|Gala\n"
                        "ORVA|Bud Break - Cox|0|Cox\n"
                        "ORVA|Full Bloom - Cox|5|Cox\n");

    std::string id;
    // With a year, the result is the day of the year: 31+28+31+25 = 115. id receives the event's
    // ID.
    EXPECT_EQ(findPhenologyDate(5, 2005, "Cox", &id), 115); // 25 April
    EXPECT_EQ(id, sql("SELECT ID FROM Events WHERE EVENT='Full Bloom - Cox'").substr(0, id.size()));
    EXPECT_EQ(findPhenologyDate(5, 0, "Cox"), 731947 + 114); // the day count of 25 April 2005
    // 28 March is day 31+28+28 = 87.
    EXPECT_EQ(findPhenologyDate(0, 2005, "Cox"), 87);
    // Gala has no stage-0 event, so the result is 0.
    EXPECT_EQ(findPhenologyDate(0, 2005, "Gala"), 0);
    EXPECT_EQ(findPhenologyDate(5, 0, "Bramley"), 0);
}

TEST_F(Frame, PhenologyEventWithoutVarietyOrStageWarnsAndStoresNothing) {
    // An empty variety or stage returns 0 and shows one message box each.
    EXPECT_EQ(addFrameEvent(1, "2005/04/20 00:00:00\t\tFull Bloom"), 0);
    EXPECT_EQ(addFrameEvent(1, "2005/04/20 00:00:00\tCox\t"), 0);
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{"Please Select a variety", "Please Select a phenology event"}));
    EXPECT_EQ(events(), "");
    EXPECT_EQ(addFrameEvent(4, "2005/04/20 00:00:00"), 0);
}

TEST_F(Frame, SprayEventKeepsProductAndKindInTheFieldsSprayDiary) {
    // The answers are date, product and kind. The event reads "Spray <product> (<kind>)",
    // VALUE_KEY counts the sprays 1, 2, 3, and the quotes in "Systemic 'S'" are kept as given.
    EXPECT_EQ(addFrameEvent(3, "2005/05/20 10:00:00\tCaptan\tProtectant"), 1);
    EXPECT_EQ(addFrameEvent(3, "2005/05/22 18:30:00\tSystemic 'S'\tCurative"), 1);
    EXPECT_EQ(addFrameEvent(3, "2005/05/23 07:00:00\tSulphur\tOther"), 1);
    EXPECT_EQ(addFrameEvent(3, "2005/05/24 07:00:00\t\tOther"), 0);
    EXPECT_EQ(addFrameEvent(3, "2005/05/24 07:00:00\tSulphur\t"), 0);
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"Please give the product sprayed",
                                                        "Please Select the kind of spray"}));
    EXPECT_EQ(events(), "SPRAY|Spray Captan (Protectant)|1|Captan\n"
                        "SPRAY|Spray Systemic 'S' (Curative)|2|Systemic 'S'\n"
                        "SPRAY|Spray Sulphur (Other)|3|Sulphur\n");
    // The stored DATE uses dashes where the answer had slashes.
    EXPECT_EQ(sql("SELECT DATE FROM Events WHERE VALUE_KEY = 1"), "2005-05-20 10:00:00\n");
}

// The dialog's date comes at 00:00; the "Time" answer puts the time of day in. Empty keeps 00:00; a time
// that is not one warns and stores nothing.
TEST_F(Frame, SprayEventTakesItsTimeOfDay) {
    const struct {
        const char* time;
        const char* stored; // nullptr: refused
    } cases[] = {
        {"12:00", "2005-05-20 12:00:00"},
        {"7:05", "2005-05-20 07:05:00"},
        {"23:59:30", "2005-05-20 23:59:00"},
        {"", "2005-05-20 00:00:00"},
        {"00:00", "2005-05-20 00:00:00"},
        {"24:00", nullptr},
        {"12:60", nullptr},
        {"noon", nullptr},
        {"12", nullptr},
        {"123:00", nullptr},
        {"12:0", nullptr},
        {"-1:30", nullptr},
    };
    // Events is emptied after each case, so every case's DATE check sees only its own row.
    for (const auto& c : cases) {
        const std::string answers = std::string("2005/05/20 00:00:00\tCaptan\tProtectant\t") + c.time;
        EXPECT_EQ(addFrameEvent(3, answers.c_str()), c.stored ? 1 : 0) << c.time;
        EXPECT_EQ(sql("SELECT DATE FROM Events"), c.stored ? std::string(c.stored) + "\n" : "") << c.time;
        sql("DELETE FROM Events");
    }
    // Each of the seven refused cases shows the same warning once; an empty time shows nothing.
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>(7, "Please give the time of the spray as hh:mm, from "
                                                          "00:00 to 23:59"));
}

TEST_F(Frame, SevereWeatherEventNamesItsTickedFlags) {
    EXPECT_EQ(addFrameEvent(2, "2005/05/01 00:00:00\t0\t0\t0\t0"), 1);
    EXPECT_EQ(addFrameEvent(2, "2005/05/02 00:00:00\t1\t0\t1\t0"), 1);
    // The four flags after the date name Hail, Frost, Storm and Other in that order, so 1,0,1,0
    // gives "Hail Storm" and 0,1,0,1 gives "Frost Other".
    EXPECT_EQ(addFrameEvent(2, "2005/05/03 00:00:00\t0\t1\t0\t1"), 1);
    EXPECT_EQ(events(), "FIREMOD|Severe Weather|0|Severe Weather\n"
                        "FIREMOD|Severe Weather Hail Storm|0|Severe Weather\n"
                        "FIREMOD|Severe Weather Frost Other|0|Severe Weather\n");
}

TEST_F(Frame, DiaryReportsListTheFieldsEventsInDateOrder) {
    addFrameEvent(1, "2005/04/25 00:00:00\tCox\tFull Bloom");
    addFrameEvent(1, "2005/03/28 00:00:00\tCox\tBud Break");
    addFrameEvent(2, "2005/05/02 00:00:00\t1\t0\t0\t0");
    // The reports are written into the register's sites folder, which the fresh register may not
    // have yet.
    char sites[200];
    TRH_GetTILMADir(TRH_DIR_SITES, sites, sizeof sites);
    std::filesystem::create_directories(sites);

    // The rows come in date order: Bud Break (28 March) before Full Bloom, although it was added
    // later.
    EXPECT_EQ(runFrameMode(7, field_.c_str(), "AppleVariety", 1), 2);
    EXPECT_EQ(tilma::test::fileLines(std::string(sites) + "/PHENREP.ODD"),
              (std::vector<std::string>{"Phenology Report for Hill Farm,0,,0", "Date,143,Phenology,143",
                                        "28 Mar 2005,131,Bud Break - Cox,131",
                                        "25 Apr 2005,131,Full Bloom - Cox,131", ",4,,4"}));
    EXPECT_EQ(runFrameMode(10, field_.c_str(), "AppleVariety", 1), 2);
    EXPECT_EQ(tilma::test::fileLines(std::string(sites) + "/WEATHREP.ODD"),
              (std::vector<std::string>{"Severe Weather Report for Hill Farm,0,,0", "Date,143,Weather,143",
                                        "2 May 2005,131,Severe Weather Hail,131", ",4,,4"}));
    // Each report is the run's only output.
    std::ifstream records(std::string(sites) + "/" + field_ + ".ODM", std::ios::binary);
    // The whole records file is read as bytes; mode 10 ran last, so it holds only the weather
    // report's record.
    std::string bytes((std::istreambuf_iterator<char>(records)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 36u);
    // STREQ stops at the first NUL, so only the name at the start of the 36 bytes is compared.
    EXPECT_STREQ(bytes.c_str(), "WEATHREP");

    // The heading modes produce no report and return 0.
    EXPECT_EQ(runFrameMode(5, field_.c_str(), "AppleVariety", 1), 0);
    EXPECT_EQ(runFrameMode(8, field_.c_str(), "AppleVariety", 1), 0);
}

TEST(FrameAbout, GivesTheFamilysHelpFileAndTitle) {
    char text[100];
    // Index 0 gives the help file and index 1 the title; both calls return 1.
    EXPECT_EQ(frameAbout(0, text), 1);
    EXPECT_STREQ(text, "ORVA.CHM");
    EXPECT_EQ(frameAbout(1, text), 1);
    EXPECT_STREQ(text, "ORVA for TILMA");
}
