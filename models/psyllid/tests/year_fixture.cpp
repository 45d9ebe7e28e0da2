/*
 * Builds the test weather for the PSYLLID model from the Seattle demo CSV, and a fixture that
 * installs the model, makes a field and gives it archives. seattleDays reads the daily minima and
 * maxima and turns each chosen day into two "Air Temp" readings. SetUp calls it twice: once for
 * the field's archive "31", which has gap days, and once for the 2014 backup archive. run performs
 * the model's batch run for the field and keeps its messages. configure answers the year
 * questions, which a first run must already have registered.
 */
#include "year_fixture.h"

#include "TILMADB32.h"
#include "tilma/archive/csv.h"
#include "tilma/host/batch_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tilma::psyllid::test {

archive::Archive seattleDays(const std::function<bool(const archive::CivilTime& day)>& take) {
    // The path is built by joining string literals at compile time, so the CSV is read from the
    // source tree rather than from the working folder.
    std::ifstream in(TILMA_SOURCE_DIR "/data/demo/seattle-weather-daily-2012-2015.csv");
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive daily;
    std::string error;
    // Only temp_min and temp_max are read, in that order, so column 0 is the minimum and column 1
    // the maximum; a parse failure throws with the reader's message.
    if (!archive::readCsv(text.str(), {{"temp_min", ""}, {"temp_max", ""}}, daily, error))
        throw std::runtime_error(error);
    archive::Archive readings({"Air Temp"});
    // Index 0 is the single "Air Temp" column of readings.
    const int column[] = {0};
    for (std::size_t r = 0; r < daily.recordCount(); ++r) {
        // The stamp is turned into text and parsed back to get a civil time whose fields the
        // filter and the hour loop can use.
        archive::CivilTime day = *archive::parseStamp(archive::stampText(daily.stamp(r)));
        if (!take(day))
            continue;
        // Each hour is paired with a daily column. A day with a minimum of 4.4 and a maximum of
        // 10.0 gives 4.4 at 05:00 and 10.0 at 15:00.
        for (const auto& [hour, c] : {std::pair{5, 0}, std::pair{15, 1}}) {
            // The same day value is reused, so only its hour changes between the two readings.
            day.hour = hour;
            const double value[] = {daily.value(r, c)};
            readings.putRecord(archive::makeStamp(day), column, value);
        }
    }
    return readings;
}

void PsyllidYear::SetUp() {
    HostTest::SetUp();
    host::test::installModel(PSYLLID_MODEL_FILE, "PSYLLID");
    field_ = addFarmAndField("Pear Farm", "Conference", "PSYLLID");
    const archive::Archive field = seattleDays([](const archive::CivilTime& d) {
        const bool gap = d.year == 2013 && ((d.month == 4 && d.day == 10) || (d.month == 6 && d.day >= 20) ||
                                            (d.month == 7 && d.day <= 5));
        return (d.year == 2012 || d.year == 2013) && !gap;
    });
    // An ASSERT failure returns from SetUp, so no later archive is saved or attached.
    ASSERT_TRUE(field.save(sites() + "/31.SMF"));
    ASSERT_TRUE(seattleDays([](const archive::CivilTime& d) {
                    return d.year == 2014;
                }).save(sites() + "/~BACKUP.SMF"));
    // The archive must be registered under "31" before it can be attached to the field; 1 is the
    // success value both calls are checked against.
    ASSERT_EQ(TDB_AddArchive("31", "Seattle Daily"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field_.c_str(), "31"), 1);
}

int PsyllidYear::run() {
    std::ostringstream errors;
    // field_ is only set by SetUp, so run relies on SetUp having succeeded.
    const int code = host::runModelInBatch("PSYLLID", field_, errors);
    errors_ = errors.str();
    return code;
}

void PsyllidYear::configure() {
    ASSERT_EQ(TDB_SetInfo(2, "VermaltAutoYear", "0"), 1);
    ASSERT_EQ(TDB_SetInfo(2, "VermaltYear", "2013"), 1);
}

} // namespace tilma::psyllid::test
