#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/scheduler.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

using namespace tilma::host;

namespace {

using test::utcSeconds;

// A scheduler on a clock the test sets, over a register with a field whose archive the test model
// reads; program starts are noted with the silent mode they came in, and answered as started.
class SchedulerTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        field_ = addField(true);
        farm_ = sql("SELECT FARM_ID FROM Fields WHERE ID=" + field_).substr(0, 1);
        hostState().hooks.startProgram = [this](const std::string& commandLine, const std::string&) {
            started_.push_back(std::to_string(TRH_SilentMode()) + " " + commandLine);
            return 42;
        };
    }
    void add(const char* nextRun, const char* frequency, const char* model, const char* action = kRunAction) {
        ASSERT_EQ(
            TDB_AddToSchedule(nextRun, frequency, farm_.c_str(), field_.c_str(), "Fruit", action, model), 1);
    }
    std::string schedule() { return sql("SELECT ID, [Next Run], [Last Run] FROM Schedule ORDER BY ID"); }
    bool modelRan() const { return !test::fileLines(sites() + "/TESTMOD.TXT").empty(); }

    test::UtcTimeZone utc_;
    std::time_t now_ = utcSeconds(2026, 12, 13, 10, 0);
    Scheduler scheduler_{[this] {
        return now_;
    }};
    std::string field_;
    std::string farm_;
    std::vector<std::string> started_;
};

} // namespace

TEST(NextRun, AdvancesByItsFrequencyPastNow) {
    struct Case {
        long long nextRun;
        const char* frequency;
        long long now;
        long long expected;
    } cases[] = {
        {1000, "1", 1000 + 1440 + 240, 1000 + 2 * 1440}, // daily, a day and 4 hours overdue
        {1000, "1", 1000, 1000 + 1440},                  // due right now: not later than now
        {1000, "0", 1000 + 150, 1000 + 180},             // hourly
        {1000, "2", 1000 + 1, 1000 + 10080},             // weekly
        {1000, "7", 1000 + 1, 1000 + 1440},              // anything else is daily
        {5000, "1", 1000, 5000},                         // not due yet: stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextRunAfter(c.nextRun, c.frequency, c.now), c.expected) << c.frequency << " " << c.now;
}

// A daily run due yesterday at 06:00 runs once, in silent mode, and moves on to the next 06:00 after
// now; items overdue together go one per poll, earliest first.
TEST_F(SchedulerTest, AnOverdueDailyRunRunsOnceAndMovesToItsNextTime) {
    add("2026/12/12 06:00:00", kDaily, "TESTMOD");
    add("2026/12/12 07:00:00", kHourly, "TESTMOD", "2");
    scheduler_.computeNextDue();
    EXPECT_EQ(scheduler_.nextDue(), utcSeconds(2026, 12, 12, 6, 0));

    ASSERT_TRUE(scheduler_.poll());
    EXPECT_TRUE(modelRan());
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].substr(0, 2), "1 ") << "the report compiler starts in silent mode";
    EXPECT_EQ(TRH_SilentMode(), 0);
    EXPECT_EQ(schedule(), "1|2026-12-14 06:00:00|2026-12-13 10:00:00\n2|2026-12-12 07:00:00|\n");
    EXPECT_EQ(scheduler_.nextDue(), utcSeconds(2026, 12, 12, 7, 0));

    ASSERT_TRUE(scheduler_.poll());
    EXPECT_EQ(schedule(),
              "1|2026-12-14 06:00:00|2026-12-13 10:00:00\n2|2026-12-13 11:00:00|2026-12-13 10:00:00\n");
    EXPECT_FALSE(scheduler_.poll()) << "nothing else is due";
    EXPECT_EQ(scheduler_.nextDue(), utcSeconds(2026, 12, 13, 11, 0));
}

// A next run the 32-bit minute count cannot hold (9999, or before 1980) is neither run at once nor
// moved to today: it is said once and passed over, and the entries after it keep their turns.
TEST_F(SchedulerTest, ANextRunPastTheMinuteCountIsReportedAndLeftAsItIs) {
    add("9999/12/31 00:00:00", kDaily, "TESTMOD");
    scheduler_.computeNextDue();
    EXPECT_EQ(scheduler_.nextDue(), 0);
    EXPECT_FALSE(scheduler_.poll());
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_NE(boxes_.texts()[0].find("is due at 9999-12-31 00:00:00, a time the scheduler cannot count to"),
              std::string::npos)
        << boxes_.texts()[0];

    add("1975/06/01 06:00:00", kDaily, "TESTMOD");
    add("2026/12/12 06:00:00", kDaily, "TESTMOD");
    scheduler_.computeNextDue();
    EXPECT_EQ(scheduler_.nextDue(), utcSeconds(2026, 12, 12, 6, 0));
    ASSERT_TRUE(scheduler_.poll());
    EXPECT_EQ(schedule(), "1|9999-12-31 00:00:00|\n2|1975-06-01 06:00:00|\n"
                          "3|2026-12-14 06:00:00|2026-12-13 10:00:00\n");
    EXPECT_EQ(boxes_.texts().size(), 2u) << "each entry is said once";
}

// "Print Page 3" has the viewer print that page of the field's report instead of running the model.
TEST_F(SchedulerTest, APrintActionPrintsThatPageOfTheReport) {
    add("2026/12/13 09:00:00", kWeekly, "TESTMOD", "3");
    scheduler_.computeNextDue();
    ASSERT_TRUE(scheduler_.poll());
    EXPECT_FALSE(modelRan());
    ASSERT_EQ(started_.size(), 1u);
    const std::string report = std::to_string(TDB_GetReportID(field_.c_str(), "TESTMOD", 0, 0, 0, 0));
    EXPECT_EQ(started_[0], "1 " + test::dir(TRH_DIR_HOME) + "/OUTVIEW32.EXE \"" + test::dir(TRH_DIR_REPORTS) +
                               "/" + std::string(8 - report.size(), '0') + report + ".MPR P3\"");
    EXPECT_EQ(schedule(), "1|2026-12-20 09:00:00|2026-12-13 10:00:00\n");
}

// Nothing is carried out before the start delay has passed, before the due time, or while a data
// source collects; an empty schedule has nothing due.
TEST_F(SchedulerTest, NothingRunsBeforeItsTimeOrDuringACollection) {
    scheduler_.computeNextDue();
    EXPECT_EQ(scheduler_.nextDue(), 0);
    EXPECT_FALSE(scheduler_.poll());

    add("2026/12/13 09:00:00", kDaily, "TESTMOD");
    scheduler_.computeNextDue();
    scheduler_.startDelay(kStartDelayMinutes);
    now_ += 10 * 60 - 1;
    EXPECT_FALSE(scheduler_.poll()) << "a second before the start delay ends";
    now_ += 1;
    hostState().collectingData = true;
    EXPECT_FALSE(scheduler_.poll());
    hostState().collectingData = false;
    ASSERT_TRUE(scheduler_.poll());
    EXPECT_TRUE(modelRan());

    scheduler_.startDelay(0);
    EXPECT_EQ(scheduler_.delayEnd(), 0);
    EXPECT_FALSE(scheduler_.poll()) << "not due again until tomorrow 09:00";
}

// Model keys starting with "~" are system actions chosen by their sixth character.
TEST_F(SchedulerTest, SystemActionsSwitchTheReportMediumEndTheProgramOrTransfer) {
    int ended = 0;
    scheduler_.setEndProgram([&ended] { ++ended; });
    add("2026/12/13 08:00:00", kDaily, "~TASK4");
    add("2026/12/13 08:01:00", kDaily, "~TASK3");
    add("2026/12/13 08:02:00", kDaily, "~TASK2");
    add("2026/12/13 08:03:00", kDaily, "~TASK1");
    // The field's archive is fed by a station whose columns match the archive's by default.
    const std::string loggers = test::dir(TRH_DIR_LOGGERS);
    test::writeBytes(loggers + "/STATION.HDR", "Air Temp\nRainfall\n");
    std::filesystem::remove(loggers + "/TRANSFER.TXT"); // left by an earlier run of the test program
    ASSERT_EQ(TDB_AddLogger("STATLOG", "Station"), 1);
    ASSERT_EQ(TDB_AttachLoggerToArchive("12", "STATLOG"), 1);
    scheduler_.computeNextDue();

    ASSERT_TRUE(scheduler_.poll());
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "Defaults", "ReportCompiler", ""),
              "WEBREPORT32.EXE");
    ASSERT_TRUE(scheduler_.poll());
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "Defaults", "ReportCompiler", ""),
              "CHARTBOOK32.EXE");
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(scheduler_.poll());
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(scheduler_.poll());
    EXPECT_EQ(test::fileLines(loggers + "/TRANSFER.TXT"),
              std::vector<std::string>{"|12|Air Temp\tRainfall|Air Temp\tRainfall|2"});
    EXPECT_FALSE(modelRan());
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Schedule WHERE [Next Run]='2026-12-14 08:03:00'"), "1\n");
}

TEST_F(SchedulerTest, AddingTheSelectionSchedulesADailyRunFromNow) {
    ASSERT_EQ(TDB_AddModel("PESTX", "Pest"), 1);
    sql("UPDATE Models SET CLASS='Fruit' WHERE ID='PESTX'");
    CurrentSelection& s = hostState().selection;
    s.farmKey = farm_;
    s.fieldKey = field_;
    s.modelStem = "PESTX";
    ASSERT_EQ(addSelectionToSchedule(utcSeconds(2026, 12, 13, 10, 20) + 30), 1);
    EXPECT_EQ(sql("SELECT [Next Run], Frequency, FarmID, FieldID, CropID, ModelID, Action FROM Schedule"),
              "2026-12-13 10:20:00|1|" + farm_ + "|" + field_ + "|Fruit|PESTX|0\n");
}
