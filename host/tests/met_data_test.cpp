#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/met_data.h"

#include "MODSVC32_host.h"
#include "TILMAMOD.h"

#include "tilma/archive/archive_file.h"
#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace tilma::host;
using tilma::platform::ScriptedMessageBoxes;
namespace fs = std::filesystem;

namespace {

struct Reading {
    std::string status;
    double value = 0;
};

// One "S" read through the callback, with the buffers a model passes.
Reading readValue(const char* column, const char* date) {
    char dateTime[MODEL_DATA_BUFFER], third[MODEL_DATA_BUFFER] = "", value[MODEL_DATA_BUFFER] = "",
                                      status[MODEL_DATA_BUFFER] = "S";
    std::strcpy(dateTime, date);
    EXPECT_EQ(SMF2GetDayData(dateTime, column, third, value, status), 1);
    Reading r{status};
    std::memcpy(&r.value, value, sizeof r.value);
    return r;
}

class MetDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::installPlugins();
        hostState() = HostState();
        hostState().selection.modelStem = "TESTMOD";
        folder_ = test::dir(TRH_DIR_SITES) + "/met";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        test::writeArchive(folder_ + "/12.SMF");
    }
    void TearDown() override {
        closeArchive();
        TRH_SetSilentMode(0);
    }

    std::string folder_;
    ScriptedMessageBoxes boxes_;
};

} // namespace

TEST_F(MetDataTest, WithoutAnArchiveEveryReadAnswersXC) {
    for (const char* request : {"", "S", "F", "D"}) {
        char date[MODEL_DATA_BUFFER] = "2004/03/01 00:00:00", value[MODEL_DATA_BUFFER] = "",
             status[MODEL_DATA_BUFFER];
        std::strcpy(status, request);
        EXPECT_EQ(SMF2GetDayData(date, "Air Temp", "", value, status), 1);
        EXPECT_STREQ(status, "XC") << request;
    }
}

// The column's rules fill the gaps between readings; a column the model does not list reads with no
// rule at all.
TEST_F(MetDataTest, ReadsGoThroughTheColumnsRules) {
    ASSERT_EQ(openArchiveForRun(folder_ + "/12.SMF", 0), 0);
    EXPECT_EQ(runModelConfig().columns.size(), 4u);
    const Reading between = readValue("Air Temp", "2004/03/01 00:12:00");
    EXPECT_EQ(between.status, "S");
    EXPECT_DOUBLE_EQ(between.value, 10.4);
    closeArchive();
    EXPECT_TRUE(runModelConfig().columns.empty());
    EXPECT_EQ(readValue("Air Temp", "2004/03/01 00:30:00").status, "XC");

    hostState().selection.modelStem = "COLSONLY"; // lists Air Temp and Rainfall, no rules
    ASSERT_EQ(openArchiveForRun(folder_ + "/12.SMF", 1), 0);
    const Reading unlisted = readValue("Humidity", "2004/03/01 00:30:00");
    EXPECT_EQ(unlisted.status, "S");
    EXPECT_DOUBLE_EQ(unlisted.value, 80);
    EXPECT_EQ(readValue("Humidity", "2004/03/01 00:12:00").status, "XC");
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(MetDataTest, ArchivesThatCannotBeOpenedAreReportedWithTheReason) {
    std::ofstream(folder_ + "/OLD.SMF", std::ios::binary) << std::string("\x02\x00\x00\x00", 4);
    std::ofstream(folder_ + "/CUT.SMF", std::ios::binary) << std::string("\x03\x00", 2);
    const struct {
        const char* file;
        int code;
        const char* reason;
    } cases[] = {{"OLD.SMF", -3, "Bad SMF file version"},
                 {"NONE.SMF", -2, "File Error (No Data?)"},
                 {"CUT.SMF", -4, "File Error (No Data?)"}};
    for (const auto& c : cases) {
        boxes_.clear();
        const std::string path = folder_ + "/" + c.file;
        EXPECT_EQ(openArchiveForRun(path, 0), c.code) << c.file;
        ASSERT_EQ(boxes_.shown().size(), 1u) << c.file;
        EXPECT_EQ(boxes_.shown()[0].text, "Can't open '" + path + "'\n" + c.reason);
        EXPECT_EQ(boxes_.shown()[0].caption, "TILMA");
        EXPECT_EQ(boxes_.shown()[0].type, tilma::platform::MB_ICONHAND);
        EXPECT_TRUE(runModelConfig().columns.empty());
        EXPECT_EQ(readValue("Air Temp", "2004/03/01 00:30:00").status, "XC");
    }
    // Silent runs get the code without a message.
    boxes_.clear();
    TRH_SetSilentMode(1);
    EXPECT_EQ(openArchiveForRun(folder_ + "/OLD.SMF", 0), -3);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(MetDataTest, AConfigurationThatCannotBeLoadedFailsTheOpen) {
    hostState().selection.modelStem = "NOSUCHMODEL";
    EXPECT_EQ(openArchiveForRun(folder_ + "/12.SMF", 0), -100);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(readValue("Air Temp", "2004/03/01 00:30:00").status, "XC");
}

namespace {

// Forecast hours on 1-2 March 2004, after the test archive's last reading (1 March 23:30): from
// `firstHour` (hours since 1 March 00:00) for `hours` hours, humidity 95 %, 0.6 mm of rain an hour.
void writeForecast(const std::string& path, int firstHour, int hours) {
    tilma::archive::Archive forecast({"Air Temp", "Humidity", "Rainfall"});
    const int columns[] = {0, 1, 2};
    for (int h = firstHour; h < firstHour + hours; ++h) {
        const double values[] = {100.0 + h, 95, 0.6};
        forecast.putRecord(tilma::archive::makeStamp(tilma::archive::fromSeconds(
                               tilma::archive::toSeconds({2004, 3, 1, 0, 0, 0}) + h * 3600)),
                           columns, values);
    }
    ASSERT_TRUE(forecast.save(path));
}

} // namespace

// The forecast continues the archive after its last reading as one archive: the day probe, values,
// daily extremes and rain read across the seam; leaf wetness of forecast hours is estimated from
// humidity; neither file changes, and the joined copy goes with the close.
TEST_F(MetDataTest, ForecastContinuesTheArchiveAfterItsLastReading) {
    const std::string path = folder_ + "/12.SMF";
    writeForecast(folder_ + "/12~FC.SMF", 22, 8); // 22:00 (before the seam: left out) to 05:00
    const std::string recordedBytes = tilma::test::fileBytes(path);
    const std::string forecastBytes = tilma::test::fileBytes(folder_ + "/12~FC.SMF");

    ASSERT_EQ(openArchiveForRun(path, 0, true), 0);
    EXPECT_EQ(forecastUse().from, "2004/03/02 00:00:00");
    EXPECT_EQ(forecastUse().problem, "");
    EXPECT_EQ(readValue("Air Temp", "2004/03/01 22:00:00").value, 54); // recorded, not the forecast's
    EXPECT_EQ(readValue("Air Temp", "2004/03/02 01:00:00").value, 125);
    // Between the last reading (57 at 23:30) and the first forecast hour, the column's rule fills in.
    EXPECT_DOUBLE_EQ(readValue("Air Temp", "2004/03/01 23:42:00").value, 57 + (124 - 57) * 0.4);
    char date[MODEL_DATA_BUFFER] = "2004/03/02 00:00:00", value[MODEL_DATA_BUFFER] = "",
         status[MODEL_DATA_BUFFER] = "";
    SMF2GetDayData(date, "Air Temp", "", value, status);
    EXPECT_STREQ(status, "") << "the forecast day has records";
    std::strcpy(status, "D");
    SMF2GetDayData(date, "Humidity", "", value, status);
    EXPECT_STREQ(value + 40, "95");

    EXPECT_EQ(readValue("Leaf wet", "2004/03/01 23:30:00").value, 100); // recorded
    const Reading estimated = readValue("Leaf wet", "2004/03/02 02:00:00");
    EXPECT_EQ(estimated.status, "E");
    EXPECT_EQ(estimated.value, 100);
    // Rain read hourly across the seam counts each amount once: the half-hourly archive's 0.2 mm to
    // 23:30, the half of the forecast hour to 00:00 that the archive does not cover, then 0.6 mm an hour.
    readValue("Rainfall", "2004/03/01 23:00:00");
    double rain = 0;
    for (const char* hour : {"2004/03/02 00:00:00", "2004/03/02 01:00:00", "2004/03/02 02:00:00"})
        rain += readValue("Rainfall", hour).value;
    EXPECT_NEAR(rain, 0.2 + 0.3 + 0.6 * 2, 1e-9);
    EXPECT_EQ(weatherReads().columns.size(), 4u);

    closeArchive();
    EXPECT_FALSE(fs::exists(folder_ + "/12~RUN.TMP"));
    EXPECT_EQ(tilma::test::fileBytes(path), recordedBytes);
    EXPECT_EQ(tilma::test::fileBytes(folder_ + "/12~FC.SMF"), forecastBytes);

    // A field that does not use the forecast reads the archive alone.
    ASSERT_EQ(openArchiveForRun(path, 0, false), 0);
    EXPECT_EQ(forecastUse().from, "");
    EXPECT_EQ(readValue("Air Temp", "2004/03/02 01:00:00").status, "XC");
    EXPECT_TRUE(boxes_.shown().empty());
}

// A forecast that cannot serve leaves the run on the archive alone, with the reason.
TEST_F(MetDataTest, AForecastThatCannotServeIsLeftOutWithTheReason) {
    const std::string path = folder_ + "/12.SMF";
    const struct {
        std::string bytes; // of the forecast archive; empty: an old forecast is written
        const char* reason;
    } cases[] = {{"", "holds no hour after the last reading"}, {"not an archive", "cannot be read"}};
    for (const auto& c : cases) {
        if (c.bytes.empty())
            writeForecast(folder_ + "/12~FC.SMF", 0, 20);
        else
            tilma::test::writeBytes(folder_ + "/12~FC.SMF", c.bytes);
        ASSERT_EQ(openArchiveForRun(path, 0, true), 0);
        EXPECT_EQ(forecastUse().from, "");
        EXPECT_NE(forecastUse().problem.find(c.reason), std::string::npos) << forecastUse().problem;
        EXPECT_EQ(readValue("Air Temp", "2004/03/01 23:30:00").value, 57);
        EXPECT_EQ(readValue("Air Temp", "2004/03/02 01:00:00").status, "XC");
        closeArchive();
    }
}
