#include "TILMALOG.h"
#include "exported_symbols.h"
#include "loopback_server.h"
#include "test_files.h"
#include "tilma/archive/archive_file.h"
#include "tilma/loggers/forecast_source.h"
#include "tilma/platform/dynamic_library.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

using namespace tilma;
using tilma::test::fileBytes;
using tilma::test::LoopbackServer;
using tilma::test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Folder holding the JSON fixtures read by these tests.
const std::string kForecasts = FORECAST_DATA_DIR;

// Asks the host API for the folder of `code` and creates it, so the writes that follow work in an
// empty test home.
std::string tilmaDir(int code) {
    char buffer[512];
    const std::string folder = TRH_GetTILMADir(code, buffer, sizeof buffer);
    fs::create_directories(folder);
    return folder;
}

// A recorded archive whose last reading is at `lastHour` on 12-13 December 2026 (hours from 12 Dec).
void writeRecorded(const std::string& key, int lastHour) {
    // Four columns are declared, but only the first receives values.
    archive::Archive recorded({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int columns[] = {0};
    // Writes four hourly records ending at `lastHour`. With 23 they run from 12 Dec 20:00 to
    // 23:00; with 28 they run from 13 Dec 01:00 to 04:00.
    for (int h = lastHour - 3; h <= lastHour; ++h) {
        const double v[] = {5.0};
        recorded.putRecord(
            archive::makeStamp(archive::fromSeconds(archive::toSeconds({2026, 12, 12}) + h * 3600)), columns,
            v);
    }
    // An ASSERT in this void helper returns only from the helper, not from the calling test.
    ASSERT_TRUE(recorded.save(tilmaDir(TRH_DIR_SITES) + "/" + key + ".SMF"));
}

// Latitude, longitude and time zone, as storeForecast reads them; the forecast fixture names this
// same place.
const loggers::ArchivePlace kNorth{47.62, -122.34, "UTC", ""};

} // namespace

// A forecast becomes the archive's forecast archive; one that cannot serve names its cause and leaves
// the previous forecast archive byte for byte, and the recorded archive is never written.
TEST(ForecastSource, StoredOnlyWhenItServesTheArchive) {
    const std::string sites = tilmaDir(TRH_DIR_SITES);
    writeRecorded("STORE", 23); // last reading 12 Dec 23:00; the forecast runs 13 Dec 00:00-04:00 UTC
    // Kept to prove that storing a forecast never writes the recorded archive.
    const std::string recorded = fileBytes(sites + "/STORE.SMF");
    const std::string json = fileBytes(kForecasts + "/open-meteo.json");
    std::size_t hours = 0;
    std::string error;
    ASSERT_TRUE(loggers::storeForecast(json, "STORE", kNorth, sites, hours, error)) << error;
    // Five hourly records, from 13 Dec 00:00 to 04:00.
    EXPECT_EQ(hours, 5u);
    EXPECT_EQ(fileBytes(sites + "/STORE.SMF"), recorded);
    // The good forecast archive, against which every failing case below is compared byte for byte.
    const std::string stored = fileBytes(sites + "/STORE~FC.SMF");
    archive::Archive forecast;
    ASSERT_EQ(archive::Archive::load(sites + "/STORE~FC.SMF", forecast), archive::kArchiveOk);
    EXPECT_EQ(archive::stampText(forecast.stamp(0)), "20261213000000");

    // Each case fails at a different step: a cut-off JSON, a far place, a place differing only in
    // longitude, a recorded archive ending at the forecast's own last hour (hour 28 is 13 Dec
    // 04:00), and an unknown zone.
    const struct {
        std::string json;
        loggers::ArchivePlace place;
        int lastHour;
        const char* cause;
    } cases[] = {
        {"{\"hourly\":", kNorth, 23, "no JSON"},
        {json,
         {50.0, 8.0, "UTC", ""},
         23,
         "another place (47.6200, -122.3400) than the archive's (50.0000, 8.0000)"},
        {json, {47.62, -122.21, "UTC", ""}, 23, "another place"},
        {json, kNorth, 28, "older than the archive's last reading: it ends at 2026/12/13 04:00:00"},
        {json, {47.62, -122.34, "Nowhere/Zone", ""}, 23, "time zone"},
    };
    for (const auto& c : cases) {
        // Rewritten for each case so that its `lastHour` applies and `before` reflects it.
        writeRecorded("STORE", c.lastHour);
        const std::string before = fileBytes(sites + "/STORE.SMF");
        EXPECT_FALSE(loggers::storeForecast(c.json, "STORE", c.place, sites, hours, error));
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_EQ(fileBytes(sites + "/STORE~FC.SMF"), stored) << c.cause;
        EXPECT_EQ(fileBytes(sites + "/STORE.SMF"), before);
    }
}

// Fetching from a loopback server: the body of a good answer, the request naming the suite, and each
// failure with its cause.
TEST(ForecastSource, FetchSaysWhyItFailed) {
    const std::string body = fileBytes(kForecasts + "/met-norway.json");
    {
        // Scoped so this server's thread is joined before the failure cases start their own
        // servers.
        LoopbackServer server(LoopbackServer::answer(200, body));
        std::string got, error;
        ASSERT_TRUE(loggers::fetchUrl(server.url("/forecast?lat=1"), {}, got, error)) << error;
        EXPECT_EQ(got, body);
        // The path and query are sent unchanged in an HTTP/1.1 request line.
        EXPECT_NE(server.lastRequest().find("GET /forecast?lat=1 HTTP/1.1"), std::string::npos);
        EXPECT_NE(server.lastRequest().find(std::string("User-Agent: ") + loggers::kUserAgent),
                  std::string::npos);
    }
    // The third answer declares the full body length but sends only 100 bytes and then closes. The
    // fourth answer waits 3 s, beyond the 1 s timeout set below.
    const struct {
        std::string answer;
        int waitMs;
        const char* cause;
    } cases[] = {
        {LoopbackServer::answer(500, "{}"), 0, "HTTP error 500"},
        {LoopbackServer::answer(404, "not here"), 0, "HTTP error 404"},
        {LoopbackServer::answer(200, body.substr(0, 100), static_cast<long>(body.size())), 0,
         "could not be fetched"},
        {LoopbackServer::answer(200, body), 3000, "no answer from"},
    };
    for (const auto& c : cases) {
        LoopbackServer server(c.answer, c.waitMs);
        loggers::FetchOptions options;
        options.timeoutSeconds = 1;
        // Starts as "kept" to show that a failed fetch leaves the output untouched.
        std::string got = "kept", error;
        EXPECT_FALSE(loggers::fetchUrl(server.url(), options, got, error)) << c.cause;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_EQ(got, "kept");
    }
    std::string got, error;
    // A file: URL is refused.
    EXPECT_FALSE(loggers::fetchUrl("file:///etc/passwd", {}, got, error));
    loggers::FetchOptions small;
    // A limit below the fixture's size makes even a good answer fail with "too large".
    small.largestBody = 100;
    LoopbackServer server(LoopbackServer::answer(200, body));
    EXPECT_FALSE(loggers::fetchUrl(server.url(), small, got, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

// The plug-in as the host loads it: automatic collection fetches the forecast of every archive that
// names the source, from the URL template filled with the archive's place; a dropped file is read
// instead, and one that cannot serve is put aside with its reason, the forecast kept.
TEST(ForecastSource, PluginCollectsFetchedAndDroppedForecasts) {
    const auto plugin = platform::DynamicLibrary::load(std::string(LOGGERS_DIR) + "/OPENMETEO.DLL");
    ASSERT_TRUE(plugin.isLoaded());
    char name[LOGGER_DESCRIBE_BUFFER] = "";
    EXPECT_EQ(plugin.function<LoggerDescribeFn>("Describe")(name), 1);
    EXPECT_STREQ(name, "Open-Meteo Forecast");
    // No file types are exported, because a forecast source is not file-based.
    EXPECT_EQ(plugin.function<LoggerTransferFileTypesFn>("TransferFileTypes"), nullptr);

    const std::string sites = tilmaDir(TRH_DIR_SITES);
    writeRecorded("NORTH", 23);
    // Gives NORTH a place, names OPENMETEO as its forecast source, and points the source's URL
    // setting at the loopback server, which forecastUrl prefers over the built-in template.
    ASSERT_TRUE(loggers::setArchivePlace("NORTH", kNorth));
    platform::writeProfileString("TILMA.INI", "Archive NORTH", "Forecast", "OPENMETEO");
    LoopbackServer server(LoopbackServer::answer(200, fileBytes(kForecasts + "/open-meteo.json")));
    platform::writeProfileString("TILMA.INI", "OPENMETEO", "URL",
                                 server.url("/v1/forecast?latitude={latitude}&longitude={longitude}"));
    EXPECT_EQ(plugin.function<LoggerAutoRunFn>("AutoRunLogger")(), 1);
    // The placeholders are filled with four-decimal degrees.
    EXPECT_NE(server.lastRequest().find("GET /v1/forecast?latitude=47.6200&longitude=-122.3400 "),
              std::string::npos)
        << server.lastRequest();
    const std::string stored = fileBytes(sites + "/NORTH~FC.SMF");
    EXPECT_FALSE(stored.empty());

    // A file in this folder is read in place of a fetch.
    const std::string folder = tilmaDir(TRH_DIR_LOGGERS) + "/OPENMETEO/NORTH";
    fs::create_directories(folder);
    // Not JSON: the file goes to rejected/ with a .reason file, a NORTH.reason file appears beside
    // the folder, and the stored forecast stays as it was.
    writeBytes(folder + "/forecast.json", "<html>Service Unavailable</html>");
    EXPECT_EQ(plugin.function<LoggerAutoRunFn>("AutoRunLogger")(), 1);
    EXPECT_TRUE(fs::exists(folder + "/rejected/forecast.json"));
    EXPECT_NE(fileBytes(folder + "/rejected/forecast.json.reason").find("no JSON"), std::string::npos);
    EXPECT_NE(fileBytes(tilmaDir(TRH_DIR_LOGGERS) + "/OPENMETEO/NORTH.reason").find("no JSON"),
              std::string::npos);
    EXPECT_EQ(fileBytes(sites + "/NORTH~FC.SMF"), stored);

    // A transfer from the host's dialog says what it did.
    platform::ScriptedMessageBoxes boxes;
    writeBytes(folder + "/later.json", fileBytes(kForecasts + "/met-norway.json"));
    const auto transfer = plugin.function<LoggerTransferDataFn>("TransferData");
    ASSERT_NE(transfer, nullptr);
    // Longitude is cleared before both transfers. The first still stores the dropped file, since
    // the place check needs both coordinates. The second, with that file moved to done/, fails,
    // and its message names the missing latitude and longitude.
    platform::writeProfileString("TILMA.INI", "Archive NORTH", "Longitude", "");
    EXPECT_EQ(transfer(nullptr, "NORTH", "", "", 0, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(fs::exists(folder + "/done/later.json"));
    EXPECT_EQ(transfer(nullptr, "NORTH", "", "", 0, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], "15 hours of forecast were stored for the archive 'NORTH'.");
    EXPECT_NE(boxes.texts()[1].find("has no latitude and longitude"), std::string::npos) << boxes.texts()[1];
}

// Every forecast source built loads as the host loads it, names itself, offers the three forecast
// columns and exports the contract's functions of a source that is not file-based, and nothing besides.
TEST(ForecastSource, EveryForecastSourceLoadsWithItsExports) {
    // A comma-separated list of names; the loop must count exactly two.
    std::stringstream names(FORECAST_SOURCES);
    int count = 0;
    for (std::string name; std::getline(names, name, ','); ++count) {
        const std::string path = std::string(LOGGERS_DIR) + "/" + name + ".DLL";
        const auto plugin = platform::DynamicLibrary::load(path);
        ASSERT_TRUE(plugin.isLoaded()) << name;
        char describe[LOGGER_DESCRIBE_BUFFER] = "";
        EXPECT_EQ(plugin.function<LoggerDescribeFn>("Describe")(describe), 1) << name;
        EXPECT_NE(std::string(describe).find("Forecast"), std::string::npos) << describe;
        const std::string headers = tilma::test::freshScratchFolder("forecast-headers") + "/hdr.txt";
        // Even with an empty file name, the source writes its three column names, each followed by
        // CRLF.
        EXPECT_EQ(plugin.function<LoggerGetHeadersExtFn>("GetHeadersExt")(nullptr, "", headers.c_str(), "X"),
                  1);
        EXPECT_EQ(fileBytes(headers), "Air Temp\r\nHumidity\r\nRainfall\r\n");
        EXPECT_EQ(tilma::test::exportedSymbols(path),
                  (std::set<std::string>{"AutoRunLogger", "Describe", "GetHeadersExt", "TransferData"}))
            << name;
    }
    EXPECT_EQ(count, 2);
}
