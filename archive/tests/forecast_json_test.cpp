/*
 * Tests how hourly forecast JSON in the Open-Meteo and MET Norway forms becomes a Forecast: its
 * service name, place and an archive of temperature, humidity and rainfall records on the
 * archive's clock. Time zones are built from offset settings, zone names looked up in a folder, or
 * compiled zone bytes made by zoneFile. Other tests check that each kind of bad file is refused
 * with a message naming the cause, and that the SMFTOOL forecast command writes an archive and
 * leaves it untouched on failure. The last test covers the archive place typed into the setup
 * dialog and its round trip through the settings. The helpers read fixtures, wrap readForecastJson
 * for success or failure, and flatten an archive into comparable text rows.
 */
#include "scratch.h"
#include "smftool.h"
#include "tilma/archive/archive_place.h"
#include "tilma/archive/forecast_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace tilma::archive;

namespace {

// Folder of the fixture JSON files; fixture() and the tool test join file names onto it.
const std::string kData = ARCHIVE_TEST_DATA;

std::string fixture(const std::string& name) {
    return fileBytes(kData + "/" + name);
}

// The records of a forecast as "YYYYMMDDHHMMSS temp humidity rain" lines, missing values as "-".
std::vector<std::string> rows(const Archive& archive) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < archive.recordCount(); ++r) {
        std::ostringstream line;
        line << stampText(archive.stamp(r));
        // Only the first three columns are printed, in the column order the Open-Meteo test
        // checks: temperature, humidity, rainfall.
        for (int c = 0; c < 3; ++c) {
            const double v = archive.value(r, c);
            line << ' ';
            // A missing value is stored as the kMissingValue sentinel itself, so an exact
            // comparison finds it.
            if (v == kMissingValue)
                line << '-';
            else
                line << std::round(v * 1000) / 1000;
        }
        lines.push_back(line.str());
    }
    return lines;
}

// EXPECT rather than ASSERT lets a refused file still return its forecast, so the test goes on to
// report the differing rows too.
Forecast read(const std::string& json, const TimeZone& zone = {}) {
    Forecast forecast;
    std::string error;
    EXPECT_TRUE(readForecastJson(json, zone, forecast, error)) << error;
    return forecast;
}

// The JSON is streamed with the failure so that an unexpectedly accepted case is named in the
// output.
std::string failure(const std::string& json) {
    Forecast forecast;
    std::string error;
    EXPECT_FALSE(readForecastJson(json, {}, forecast, error)) << json;
    return error;
}

// A compiled zone file (version 1) with the given transitions and offsets; type 0 holds before.
std::string zoneFile(std::int64_t before, const std::vector<std::pair<std::int32_t, std::int32_t>>& changes) {
    // "TZif" is followed by a zero version byte, which means version 1, and 15 reserved bytes: 16
    // zero bytes in all.
    std::string bytes = "TZif";
    bytes += std::string(16, '\0');
    // Writes big-endian, most significant byte first; for example 10800 = 0x2A30 becomes 00 00 2A
    // 30.
    const auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            bytes += static_cast<char>(v >> s & 0xff);
    };
    // The six counts in TZif header order are UT flags, standard flags, leap seconds, transitions,
    // types and abbreviation bytes. One change gives transitions 1, types 2 and 4 abbreviation
    // bytes for "ABC\0".
    for (std::uint32_t count :
         {0u, 0u, 0u, std::uint32_t(changes.size()), std::uint32_t(changes.size() + 1), 4u})
        be32(count);
    for (const auto& change : changes)
        be32(static_cast<std::uint32_t>(change.first));
    // Transition i uses type i+1, because type 0 is the offset in force before the first
    // transition.
    for (std::size_t i = 0; i < changes.size(); ++i)
        bytes += static_cast<char>(i + 1);
    // Each type record is 6 bytes: a 32-bit UTC offset, a zero daylight flag and abbreviation
    // index 0.
    const auto type = [&](std::int64_t offset) {
        be32(static_cast<std::uint32_t>(offset));
        bytes += '\0';
        bytes += '\0';
    };
    type(before);
    for (const auto& change : changes)
        type(change.second);
    // The single abbreviation that every type points to at index 0.
    bytes += "ABC";
    bytes += '\0';
    return bytes;
}

} // namespace

// Open-Meteo's hours are the hour ending at their time: its rain stays on its record; times given at
// the file's UTC offset land on the archive's clock (UTC here), a null is a missing value.
TEST(ForecastJson, OpenMeteoHoursBecomeRecords) {
    const Forecast forecast = read(fixture("open-meteo.json"));
    EXPECT_EQ(forecast.service, "Open-Meteo");
    EXPECT_EQ(forecast.archive.columnNames(), (std::vector<std::string>{"Air Temp", "Humidity", "Rainfall"}));
    EXPECT_EQ(rows(forecast.archive), (std::vector<std::string>{
                                          "20261213000000 4.2 88 0",
                                          "20261213010000 4 91 0.4",
                                          "20261213020000 - 93 1.1",
                                          "20261213030000 3.1 95 0",
                                          "20261213040000 2.8 96 0.3",
                                      }));
    EXPECT_NEAR(*forecast.latitude, 47.62, 1e-9);
    EXPECT_NEAR(*forecast.longitude, -122.34, 1e-9);
}

// MET Norway's rain is the hour after its time, so it lands an hour later; where the series steps six
// hours, the six-hour amount is spread over those hours, and the first hour has no rain to tell.
TEST(ForecastJson, MetNorwayRainEndsItsHour) {
    const Forecast forecast = read(fixture("met-norway.json"));
    EXPECT_EQ(forecast.service, "MET Norway");
    // The first record has no rain because its hour's rain belongs to the next record. The six 0.2
    // records carry a six-hour amount of 1.2 mm spread evenly, and the six 0.5 records carry 3.0
    // mm.
    EXPECT_EQ(rows(forecast.archive), (std::vector<std::string>{
                                          "20261213100000 6.5 81.2 -",
                                          "20261213110000 7 84 0.7",
                                          "20261213120000 7.4 90.5 0",
                                          "20261213130000 - - 0.2",
                                          "20261213140000 - - 0.2",
                                          "20261213150000 - - 0.2",
                                          "20261213160000 - - 0.2",
                                          "20261213170000 - - 0.2",
                                          "20261213180000 5.1 97 0.2",
                                          "20261213190000 - - 0.5",
                                          "20261213200000 - - 0.5",
                                          "20261213210000 - - 0.5",
                                          "20261213220000 - - 0.5",
                                          "20261213230000 - - 0.5",
                                          "20261214000000 - - 0.5",
                                      }));
    EXPECT_NEAR(*forecast.latitude, 47.62, 1e-9);
    EXPECT_NEAR(*forecast.longitude, -122.34, 1e-9);
}

// UTC times go onto the archive's local clock; the hour that comes twice as clocks go back is one
// record holding the rain of both.
TEST(ForecastJson, LocalClockOfTheArchive) {
    const std::string json = R"({"hourly_units":{"time":"unixtime","temperature_2m":"°C",
        "relative_humidity_2m":"%","precipitation":"mm"},
        "hourly":{"time":[7200,10800,14400],"temperature_2m":[1,2,3],"relative_humidity_2m":[50,60,70],
        "precipitation":[1,2,4]}})";
    // Two hours ahead of UTC until 03:00 UTC, one hour after: 02:00 and 03:00 UTC are both 04:00.
    TimeZone zone;
    // Trace: 7200 s is 02:00 UTC, which is 04:00 local at +2 h. 10800 s is 03:00 UTC, after the
    // change to +1 h, so it is also 04:00 local. The two merge into one record keeping the first
    // hour's temperature and humidity (1, 50) and the rain 1 + 2 = 3. 14400 s becomes 05:00 local.
    ASSERT_TRUE(TimeZone::fromZoneFile(zoneFile(7200, {{10800, 3600}}), zone));
    EXPECT_EQ(rows(read(json, zone).archive),
              (std::vector<std::string>{"19700101040000 1 50 3", "19700101050000 3 70 4"}));
    // At a fixed -3600, 7200 s lands at 01:00, and nothing merges.
    EXPECT_EQ(rows(read(json, TimeZone::fixed(-3600)).archive)[0], "19700101010000 1 50 1");
}

TEST(ForecastJson, ZoneSettings) {
    const struct {
        const char* setting;
        std::int64_t offset;
    } cases[] = {{"UTC", 0}, {"+01:00", 3600}, {"-0530", -19800}, {"UTC+2", 7200}, {" GMT-03:30 ", -12600}};
    for (const auto& c : cases) {
        TimeZone zone;
        std::string error;
        ASSERT_TRUE(TimeZone::fromSetting(c.setting, zone, error)) << c.setting << ": " << error;
        // A fixed offset has no transitions, so any instant gives the same answer.
        EXPECT_EQ(zone.offsetAt(1'800'000'000), c.offset) << c.setting;
    }
    const std::string folder = freshScratchFolder("zones");
    std::filesystem::create_directories(folder + "/Test");
    // A zone name is looked up as a file below the folder passed to fromSetting.
    writeBytes(folder + "/Test/Zone", zoneFile(3600, {{1000, 7200}}));
    TimeZone zone;
    std::string error;
    ASSERT_TRUE(TimeZone::fromSetting("Test/Zone", zone, error, folder)) << error;
    // The transition takes effect at its own second: 999 still has the older offset.
    EXPECT_EQ(zone.offsetAt(999), 3600);
    EXPECT_EQ(zone.offsetAt(1000), 7200);
    // Refused: a name with no file, a path climbing out of the folder with "..", an offset past 24
    // hours, and a name containing ';'.
    for (const char* bad : {"Test/None", "../zones/Test/Zone", "+25:00", "Test/Zone;rm"})
        EXPECT_FALSE(TimeZone::fromSetting(bad, zone, error, folder)) << bad;
    // Five bytes are too few to hold even the TZif header.
    EXPECT_FALSE(TimeZone::fromZoneFile("TZif2", zone));
}

// Each kind of bad file is refused with a message naming the cause.
TEST(ForecastJson, BadFilesNameTheCause) {
    // Valid units and one-value series shared by the cases, so each case breaks one thing only.
    const std::string units =
        R"("hourly_units":{"temperature_2m":"°C","relative_humidity_2m":"%","precipitation":"mm"})";
    const std::string series = R"("temperature_2m":[1],"relative_humidity_2m":[2],"precipitation":[0])";
    const struct {
        std::string json;
        const char* cause;
    } cases[] = {
        {"<html>503</html>", "no JSON"},
        {R"({"hourly":{"time":["2026-12-13T00:00"],"temperature_2m":[1)", "no JSON"},
        {R"({"daily":{}})", "neither 'hourly' nor 'properties.timeseries'"},
        {"{" + units + R"(,"hourly":{"temperature_2m":[1]}})", "lacks the series 'hourly.time'"},
        {"{" + units + R"(,"hourly":{"time":["2026-12-13T00:00"],"temperature_2m":[1],"precipitation":[0]}})",
         "lacks the series 'hourly.relative_humidity_2m'"},
        {R"({"hourly_units":{"temperature_2m":"°F","relative_humidity_2m":"%","precipitation":"mm"},
            "hourly":{"time":["2026-12-13T00:00"],)" +
             series + "}}",
         "'temperature_2m' is in °F"},
        {R"({"hourly_units":{"temperature_2m":"°C","relative_humidity_2m":"%","precipitation":"inch"},
            "hourly":{"time":["2026-12-13T00:00"],)" +
             series + "}}",
         "'precipitation' is in inch"},
        {R"({"hourly":{"time":["2026-12-13T00:00"],)" + series + "}}", "states no unit"},
        {"{" + units + R"(,"hourly":{"time":["2026-12-13T00:00","2026-12-13T01:00"],)" + series + "}}",
         "has 1 values for 2 times"},
        {"{" + units + R"(,"hourly":{"time":["13.12.2026 00:00"],)" + series + "}}",
         "time 1 of 'hourly.time'"},
        {"{" + units +
             R"(,"hourly":{"time":["2026-12-13T00:00"],"temperature_2m":["warm"],)"
             R"("relative_humidity_2m":[2],"precipitation":[0]}})",
         "value 1 of 'hourly.temperature_2m' is no number"},
        {"{" + units +
             R"(,"hourly":{"time":[],"temperature_2m":[],"relative_humidity_2m":[],"precipitation":[]}})",
         "holds no hour"},
        {R"({"properties":{"meta":{"units":{"air_temperature":"fahrenheit","relative_humidity":"%",)"
         R"("precipitation_amount":"mm"}},"timeseries":[]}})",
         "'air_temperature' is in fahrenheit"},
        {R"({"properties":{"meta":{"units":{"air_temperature":"celsius","relative_humidity":"%",)"
         R"("precipitation_amount":"mm"}},"timeseries":[{"time":"2026-12-13T00:00:00+1"}]}})",
         "time 1 of 'timeseries'"},
        {std::string(100, '[') + std::string(100, ']'), "nested deeper"},
    };
    // Each message only has to contain the cause text. failure() is called again just to show the
    // actual message.
    for (const auto& c : cases)
        EXPECT_NE(failure(c.json).find(c.cause), std::string::npos) << c.json << "\n -> " << failure(c.json);
}

// SMFTOOL forecast writes the hours into an archive; a file it cannot read leaves the archive as it was.
TEST(ForecastJson, SmftoolForecast) {
    const std::string folder = freshScratchFolder("forecast-tool");
    const std::string out = folder + "/FC.SMF";
    std::ostringstream text, err;
    ASSERT_EQ(runSmfTool({"forecast", kData + "/met-norway.json", out, "--time-zone", "-08:00"}, text, err),
              0)
        << err.str();
    EXPECT_EQ(text.str(), "15 hours of MET Norway forecast written to " + out + "\n");
    Archive written;
    ASSERT_EQ(Archive::load(out, written), kArchiveOk);
    // The first MET Norway time, 10:00 UTC, is 02:00 at -08:00.
    EXPECT_EQ(stampText(written.stamp(0)), "20261213020000");
    // Snapshot of the written archive; every failing run below must leave these bytes unchanged.
    const std::string before = fileBytes(out);

    const std::string bad = folder + "/bad.json";
    writeBytes(bad, R"({"hourly":{}})");
    // A file without series, a file that does not exist, and an unknown zone each end with exit
    // code 1 and a message on the error stream.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"forecast", bad, out},
          {"forecast", folder + "/none.json", out},
          {"forecast", kData + "/met-norway.json", out, "--time-zone", "Nowhere/Zone"}}) {
        std::ostringstream o, e;
        EXPECT_EQ(runSmfTool(args, o, e), 1) << args[1];
        EXPECT_FALSE(e.str().empty());
        EXPECT_EQ(fileBytes(out), before);
    }
    std::ostringstream o, e;
    // An unknown option gives exit code 2, distinct from the 1 of a failed run.
    EXPECT_EQ(runSmfTool({"forecast", kData + "/met-norway.json", out, "--zone"}, o, e), 2);
}

// An archive's place as typed into the setup dialog, and as stored in the settings.
TEST(ArchivePlace, ReadAsTypedAndStored) {
    const struct {
        const char *latitude, *longitude, *zone;
        const char* refused; // a word of the message; null when accepted
    } cases[] = {{"47.61", "-122.33", "-07:00", nullptr},    {" ", "", "", nullptr},
                 {"47,61", "-122.33", "", "latitude"},       {"91", "0", "", "latitude"},
                 {"47.61", "181", "", "longitude"},          {"47.61", "", "", "both"},
                 {"47.61", "8", "Nowhere/Zone", "time zone"}};
    // Blank latitude and longitude are accepted as no place. Refused: a decimal comma, latitude
    // 91, longitude 181, only one coordinate ("both"), and an unknown zone.
    for (const auto& c : cases) {
        ArchivePlace place;
        std::string error;
        EXPECT_EQ(parseArchivePlace(c.latitude, c.longitude, c.zone, place, error), c.refused == nullptr)
            << c.latitude << " " << c.longitude;
        if (c.refused) {
            EXPECT_NE(error.find(c.refused), std::string::npos) << error;
        }
    }
    ArchivePlace place;
    std::string error;
    ASSERT_TRUE(parseArchivePlace("47.61", "-122.33", "-07:00", place, error));
    place.forecastSource = "OPENMETEO";
    // Stores the place under the archive name "PLACE"; archivePlace reads the same name back.
    ASSERT_TRUE(setArchivePlace("PLACE", place));
    const ArchivePlace stored = archivePlace("PLACE");
    EXPECT_EQ(stored.latitude, 47.61);
    EXPECT_EQ(stored.longitude, -122.33);
    EXPECT_EQ(stored.timeZone, "-07:00");
    EXPECT_EQ(stored.forecastSource, "OPENMETEO");
    // Degrees are written with four decimals.
    EXPECT_EQ(degreesText(-122.33), "-122.3300");
}
