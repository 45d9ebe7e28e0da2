#include "TILMALOG.h"
#include "exported_symbols.h"
#include "test_files.h"
#include "tilma/archive/archive_file.h"
#include "tilma/platform/dynamic_library.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

using namespace tilma;
using tilma::test::fileBytes;
using tilma::test::fileLines;
using tilma::test::writeBytes;

namespace {

const std::string kTestData = TEST_DATA_DIR;
const std::string kDemoData = std::string(TILMA_SOURCE_DIR) + "/data/demo";

std::string sitesFolder() {
    char buffer[200];
    const std::string sites = TRH_GetTILMADir(TRH_DIR_SITES, buffer, sizeof buffer);
    std::filesystem::create_directories(sites);
    return sites;
}

// One shipped data source, loaded as the host loads it.
class Source {
public:
    explicit Source(const std::string& name)
        : plugin_(platform::DynamicLibrary::load(std::string(LOGGERS_DIR) + "/" + name + ".DLL")) {}

    bool loaded() const { return plugin_.isLoaded(); }
    template <typename Fn> Fn fn(const char* name) const { return plugin_.function<Fn>(name); }

    // The header file GetHeadersExt writes for `file`; empty when it fails.
    std::vector<std::string> headers(const std::string& file) const {
        const std::string header = test::freshScratchFolder("headers") + "/hdr.txt";
        if (fn<LoggerGetHeadersExtFn>("GetHeadersExt")(nullptr, file.c_str(), header.c_str(), "X") != 1)
            return {};
        std::vector<std::string> lines = fileLines(header);
        for (auto& line : lines)
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        return lines;
    }

    int transfer(const std::string& file, const std::string& archiveKey, const std::string& sources,
                 const std::string& targets) const {
        const int count = int(platform::splitTabList(sources).size());
        return fn<LoggerTransferFileFn>("TransferFile")(nullptr, file.c_str(), archiveKey.c_str(),
                                                        sources.c_str(), targets.c_str(), count, nullptr,
                                                        nullptr, nullptr);
    }

private:
    platform::DynamicLibrary plugin_;
};

// A file dropped into a source's folder `age` ago.
void dropFile(const std::string& path, const std::string& bytes, std::chrono::minutes age) {
    writeBytes(path, bytes);
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

// The match file of an archive as the host writes it: pair 0 (RH, Humidity), pair 1 cleared, count 2.
void writeHumidityPairing(const std::string& archiveKey) {
    std::string match(4004, '\0');
    match.replace(0, 2, "RH");
    match.replace(2000, 8, "Humidity");
    match.replace(2100, 8, "Air Temp");
    match[4000] = 2;
    writeBytes(sitesFolder() + "/" + archiveKey + ".mch", match);
}

} // namespace

// Every shipped data source loads and has the exports of a file-based source.
TEST(DataSources, EveryShippedSourceHasTheFileExports) {
    std::stringstream names(SHIPPED_LOGGERS);
    for (std::string name; std::getline(names, name, ',');) {
        const Source source(name);
        ASSERT_TRUE(source.loaded()) << name;
        char describe[LOGGER_DESCRIBE_BUFFER] = "";
        EXPECT_EQ(source.fn<LoggerDescribeFn>("Describe")(describe), 1) << name;
        EXPECT_NE(describe[0], '\0') << name;
        char types[LOGGER_FILE_TYPES_BUFFER] = "";
        ASSERT_NE(source.fn<LoggerTransferFileTypesFn>("TransferFileTypes"), nullptr) << name;
        source.fn<LoggerTransferFileTypesFn>("TransferFileTypes")(types, sizeof types);
        EXPECT_EQ(platform::splitTabList(types).size() % 2, 0u) << types;
        EXPECT_NE(source.fn<LoggerGetHeadersExtFn>("GetHeadersExt"), nullptr) << name;
        EXPECT_NE(source.fn<LoggerTransferFileFn>("TransferFile"), nullptr) << name;
        // What the contract declares for a plug-in to export, and nothing besides.
        EXPECT_EQ(tilma::test::exportedSymbols(std::string(LOGGERS_DIR) + "/" + name + ".DLL"),
                  tilma::test::declaredExports(TILMALOG_HEADER, "LOGGER_EXPORT"))
            << name;
    }
}

// The demo files are read as they are; a year of hourly records goes into a new archive, and the same
// file again adds nothing and changes no byte, saying why.
TEST(DataSources, TextSourceImportsAYearAndNeverReplacesRecords) {
    const Source text("TEXTLOG32");
    ASSERT_TRUE(text.loaded());
    EXPECT_EQ(text.headers(kDemoData + "/seattle-weather-daily-2012-2015.csv"),
              (std::vector<std::string>{"precipitation", "temp_max", "temp_min", "wind", "weather"}));
    EXPECT_EQ(text.headers(kDemoData + "/seattle-2013-hourly-season.csv").size(), 4u);
    const std::string hourly = kDemoData + "/seattle-2013-hourly-derived.csv";
    ASSERT_EQ(text.headers(hourly),
              (std::vector<std::string>{"air_temp", "humidity", "leaf_wet", "rainfall"}));

    const std::string archivePath = sitesFolder() + "/YEAR.SMF";
    std::filesystem::remove(archivePath);
    platform::ScriptedMessageBoxes boxes;
    ASSERT_EQ(text.transfer(hourly, "YEAR", "air_temp\thumidity\trainfall", "Air Temp\tHumidity\tRainfall"),
              1);
    archive::Archive year;
    ASSERT_EQ(archive::Archive::load(archivePath, year), archive::kArchiveOk);
    EXPECT_EQ(year.columnNames(), (std::vector<std::string>{"Air Temp", "Humidity", "Rainfall"}));
    ASSERT_EQ(year.recordCount(), 8760u);
    EXPECT_EQ(year.value(1, 0), 0.05); // 2013/01/01 01:00:00,0.05,78.2,0.0,0.0
    EXPECT_EQ(year.value(1, 1), 78.2);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "'seattle-2013-hourly-derived.csv' into archive 'YEAR':\n8760 records added.");
    EXPECT_EQ(boxes.shown()[0].type, platform::MB_ICONINFORMATION);

    const std::string before = fileBytes(archivePath);
    ASSERT_EQ(text.transfer(hourly, "YEAR", "leaf_wet\tair_temp", "Leaf wet\tAir Temp"), 1);
    EXPECT_EQ(fileBytes(archivePath), before);
    EXPECT_EQ(boxes.shown().back().text,
              "'seattle-2013-hourly-derived.csv' into archive 'YEAR':\n0 records added.\n"
              "8760 already in the archive, skipped.");
}

// A station file of the research format: four header lines, quoted stamps, NAN for a missing value,
// a humidity above 100 % and a stamp written twice.
TEST(DataSources, Toa5SourceReadsAStationFileWithCounts) {
    const Source toa5("TOA5LOG");
    ASSERT_TRUE(toa5.loaded());
    const std::string file = kTestData + "/orchard-hourly.dat";
    EXPECT_EQ(toa5.headers(file), (std::vector<std::string>{"AirTC_Avg", "RH", "Rain_mm_Tot", "LWmV_Avg"}));

    const std::string archivePath = sitesFolder() + "/STATION.SMF";
    std::filesystem::remove(archivePath);
    platform::ScriptedMessageBoxes boxes;
    ASSERT_EQ(toa5.transfer(file, "STATION", "AirTC_Avg\tRH\tRain_mm_Tot", "Air Temp\tHumidity\tRainfall"),
              1);
    EXPECT_EQ(boxes.texts().back(), "'orchard-hourly.dat' into archive 'STATION':\n4 records added.\n"
                                    "1 repeated in the file, skipped.\n"
                                    "1 with values outside physical limits, left out.");
    archive::Archive station;
    ASSERT_EQ(archive::Archive::load(archivePath, station), archive::kArchiveOk);
    ASSERT_EQ(station.recordCount(), 4u);
    EXPECT_EQ(archive::stampText(station.stamp(2)), "20130401030000");
    EXPECT_EQ(station.value(1, 1), archive::kMissingValue); // "NAN"
    EXPECT_EQ(station.value(2, 1), 90.0);                   // the line after the implausible one
    EXPECT_EQ(station.value(3, 0), 4.1);                    // the first of the repeated stamp
}

// Whatever goes wrong, the archive keeps every byte, and the source says what went wrong.
TEST(DataSources, FailedTransfersLeaveTheArchiveAsItWas) {
    const std::string folder = test::freshScratchFolder("failed");
    const std::string archivePath = sitesFolder() + "/KEEP.SMF";
    archive::Archive keep({"Air Temp"});
    const int column[] = {0};
    const double value[] = {1.0};
    keep.putRecord(archive::makeStamp({2013, 3, 31, 0, 0, 0}), column, value);
    ASSERT_TRUE(keep.save(archivePath));
    const std::string before = fileBytes(archivePath);

    writeBytes(folder + "/late-fault.csv", "stamp,t\n2013-04-01 00:00,1\n2013-04-01 01:00,2\nnot a date,3\n");
    writeBytes(folder + "/good.csv", "stamp,t\n2013-04-01 00:00,1\n");
    struct Case {
        const char* source;
        std::string file;
        const char* columns;
        const char* message;
    };
    const Case cases[] = {
        {"TEXTLOG32", folder + "/late-fault.csv", "t", "line 4"},
        {"TEXTLOG32", folder + "/good.csv", "rain", "no column 'rain'"},
        {"TEXTLOG32", folder + "/missing.csv", "t", "cannot be opened"},
        {"TOA5LOG", folder + "/good.csv", "t", "does not start with \"TOA5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        platform::ScriptedMessageBoxes boxes;
        EXPECT_EQ(Source(c.source).transfer(c.file, "KEEP", c.columns, "Air Temp"), 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find(c.message), std::string::npos) << boxes.shown()[0].text;
        EXPECT_EQ(boxes.shown()[0].type, platform::MB_ICONHAND);
        EXPECT_EQ(fileBytes(archivePath), before);
    }

    // An archive that cannot be read is not overwritten by a fresh one.
    writeBytes(archivePath, before.substr(0, 20));
    platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(Source("TEXTLOG32").transfer(folder + "/good.csv", "KEEP", "t", "Air Temp"), 0);
    EXPECT_EQ(fileBytes(archivePath), before.substr(0, 20));
    EXPECT_NE(boxes.texts().front().find("left as it was"), std::string::npos);
}

// Files dropped into the source's folder for an archive are merged with the pairing the host stored
// for it, and put aside once merged; an archive without a stored pairing is left alone.
TEST(DataSources, AutomaticCollectionMergesDroppedFiles) {
    char buffer[200];
    const std::string inbox =
        std::string(TRH_GetTILMADir(TRH_DIR_LOGGERS, buffer, sizeof buffer)) + "/TOA5LOG";
    std::filesystem::remove_all(inbox);
    for (const char* archiveKey : {"DROPPED", "UNPAIRED"}) {
        std::filesystem::create_directories(inbox + "/" + archiveKey);
        dropFile(inbox + "/" + archiveKey + "/a.dat", fileBytes(kTestData + "/orchard-hourly.dat"),
                 std::chrono::hours(2));
        std::filesystem::remove(sitesFolder() + "/" + archiveKey + ".SMF");
    }
    writeHumidityPairing("DROPPED");

    platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(Source("TOA5LOG").fn<LoggerAutoRunFn>("AutoRunLogger")(), 1);
    archive::Archive dropped;
    ASSERT_EQ(archive::Archive::load(sitesFolder() + "/DROPPED.SMF", dropped), archive::kArchiveOk);
    EXPECT_EQ(dropped.columnNames(), std::vector<std::string>{"Humidity"});
    EXPECT_EQ(dropped.recordCount(), 4u);
    EXPECT_TRUE(std::filesystem::exists(inbox + "/DROPPED/done/a.dat"));
    EXPECT_FALSE(std::filesystem::exists(inbox + "/DROPPED/a.dat"));
    EXPECT_FALSE(std::filesystem::exists(sitesFolder() + "/UNPAIRED.SMF"));
    EXPECT_TRUE(std::filesystem::exists(inbox + "/UNPAIRED/a.dat"));
    EXPECT_TRUE(boxes.shown().empty());
}

// What collection cannot take stays where it is or is put aside with the reason: a file changed in
// the last minute, or whose last line has no line end and that changed in the last hour, may still be
// being written; a file none of whose lines reached the archive goes into "rejected"; a file that a
// read-only archive could not take waits. A last line without its end in a file left alone for hours
// is a whole line.
TEST(DataSources, AutomaticCollectionLeavesWhatItCannotTake) {
    char buffer[200];
    const std::string inbox =
        std::string(TRH_GetTILMADir(TRH_DIR_LOGGERS, buffer, sizeof buffer)) + "/TOA5LOG";
    std::filesystem::remove_all(inbox);
    const std::string waiting = inbox + "/WAITING";
    const std::string locked = inbox + "/LOCKED";
    std::filesystem::create_directories(waiting);
    std::filesystem::create_directories(locked);
    std::filesystem::remove(sitesFolder() + "/WAITING.SMF");
    writeHumidityPairing("WAITING");
    writeHumidityPairing("LOCKED");

    const std::string whole = fileBytes(kTestData + "/orchard-hourly.dat");
    const std::string header = whole.substr(0, whole.find("\"2013"));
    const std::string cut = whole.substr(0, whole.rfind(",281")) + ",2"; // its last value half written
    std::string nextDay = whole;
    for (std::size_t at; (at = nextDay.find("2013-04-01")) != std::string::npos;)
        nextDay.replace(at, 10, "2013-04-02");
    const auto minutes = [](int n) {
        return std::chrono::minutes(n);
    };
    dropFile(waiting + "/a-whole.dat", whole, minutes(120));
    dropFile(waiting + "/b-just-written.dat", whole, minutes(0));
    dropFile(waiting + "/c-being-written.dat", cut, minutes(5));
    dropFile(waiting + "/d-implausible.dat", header + "\"2013-04-03 01:00:00\",0,5,150,0,250\r\n",
             minutes(120));
    dropFile(waiting + "/e-not-dates.dat", header + "\"yesterday\",0,5,80,0,250\r\n", minutes(120));
    dropFile(waiting + "/f-ended-without-line-end.dat",
             nextDay.substr(0, nextDay.find_last_not_of("\r\n") + 1), minutes(120));
    dropFile(locked + "/a.dat", whole, minutes(120));
    archive::Archive readOnly({"Humidity"});
    ASSERT_TRUE(readOnly.save(sitesFolder() + "/LOCKED.SMF"));
    ::chmod((sitesFolder() + "/LOCKED.SMF").c_str(), 0444);
    const std::string lockedBefore = fileBytes(sitesFolder() + "/LOCKED.SMF");

    platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(Source("TOA5LOG").fn<LoggerAutoRunFn>("AutoRunLogger")(), 1);
    EXPECT_TRUE(boxes.shown().empty());
    const auto in = [&](const std::string& place) {
        return std::filesystem::exists(waiting + "/" + place);
    };
    EXPECT_TRUE(in("done/a-whole.dat"));
    EXPECT_TRUE(in("b-just-written.dat"));
    EXPECT_TRUE(in("c-being-written.dat"));
    EXPECT_TRUE(in("rejected/d-implausible.dat"));
    EXPECT_EQ(fileLines(waiting + "/rejected/d-implausible.dat.reason"),
              std::vector<std::string>{
                  "none of its lines could be imported: 1 line holds values outside physical limits"});
    EXPECT_TRUE(in("rejected/e-not-dates.dat"));
    EXPECT_NE(fileBytes(waiting + "/rejected/e-not-dates.dat.reason").find("is not a date"),
              std::string::npos);
    EXPECT_TRUE(in("done/f-ended-without-line-end.dat"));
    archive::Archive collected;
    ASSERT_EQ(archive::Archive::load(sitesFolder() + "/WAITING.SMF", collected), archive::kArchiveOk);
    EXPECT_EQ(collected.recordCount(), 8u); // the four hours of each of the two days
    EXPECT_EQ(collected.value(7, 0), 92.0);

    EXPECT_TRUE(std::filesystem::exists(locked + "/a.dat"));
    EXPECT_EQ(fileBytes(sitesFolder() + "/LOCKED.SMF"), lockedBefore);
    ::chmod((sitesFolder() + "/LOCKED.SMF").c_str(), 0644);
}
