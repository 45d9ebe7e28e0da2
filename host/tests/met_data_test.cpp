#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/met_data.h"

#include "MODSVC32_host.h"
#include "TILMAMOD.h"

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
