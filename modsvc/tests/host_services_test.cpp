#include "MODSVC32_host.h"

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tilma::platform;

namespace {

std::string dir(int code) {
    char buffer[200];
    // The returned pointer is copied into a string before the buffer goes away.
    return TRH_GetTILMADir(code, buffer, sizeof buffer);
}

} // namespace

// The test runs with TILMA_HOME set and no TILMA.INI, so the table holds the defaults.
TEST(Directories, DefaultsFollowTheHomeFolder) {
    const std::string home = std::getenv("TILMA_HOME");
    EXPECT_EQ(dir(TRH_DIR_HOME), home);
    const char* names[] = {"MODELS", "HELP", "OUTPUTS", "SITES", "LOGGERS", "REPORTS", "USERS"};
    // Codes 1 to 7 map to these home subfolders in this order.
    for (int code = 1; code <= 7; ++code)
        EXPECT_EQ(dir(code), home + "/" + names[code - 1]);
    // Codes outside the table give empty text.
    for (int code : {8, 9, 11, 13, -1})
        EXPECT_EQ(dir(code), "") << code;
    char small[6];
    TRH_GetTILMADir(TRH_DIR_HOME, small, sizeof small);
    // A 6-byte buffer gets the first 5 characters and the NUL.
    EXPECT_EQ(std::string(small), home.substr(0, 5));
}

TEST(Directories, ChangingToADirectory) {
    const std::string sites = dir(TRH_DIR_SITES);
    std::filesystem::create_directories(sites);
    const auto before = std::filesystem::current_path();
    // 0 means the folder was entered.
    EXPECT_EQ(TRH_ChangeToTILMADir(TRH_DIR_SITES), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(sites));
    for (int code : {6, 7, 8, 9, 11})
        EXPECT_EQ(TRH_ChangeToTILMADir(code), 1) << code;
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(sites));
    // Relies on running before ActiveModelAndUserFolders, which registers a user.
    EXPECT_EQ(TRH_ChangeToTILMADir(TRH_DIR_ACTIVE_USER), -1); // never registered
    std::filesystem::remove_all(dir(TRH_DIR_LOGGERS));
    // A folder that cannot be entered gives -1.
    EXPECT_EQ(TRH_ChangeToTILMADir(TRH_DIR_LOGGERS), -1);
    // Puts the original folder back so later tests are unaffected.
    std::filesystem::current_path(before);
}

TEST(Directories, ActiveModelAndUserFolders) {
    EXPECT_EQ(TRH_RegisterActiveModel("SCABMOD"), 1);
    EXPECT_EQ(dir(TRH_DIR_ACTIVE_MODEL), dir(TRH_DIR_SITES) + "/SCABMOD");
    EXPECT_EQ(TRH_RegisterActiveUser("grower"), 1);
    EXPECT_EQ(dir(TRH_DIR_ACTIVE_USER), dir(TRH_DIR_USERS) + "/grower");
    TRH_RegisterActiveModel(std::string(300, 'x').c_str());
    // A 300-character model name leaves the whole path cut to 199 characters.
    EXPECT_EQ(dir(TRH_DIR_ACTIVE_MODEL).size(), 199u);
}

TEST(HostLink, SilentModeAnswersEveryBoxWithOk) {
    ScriptedMessageBoxes boxes;
    boxes.answerNext(IDNO);
    // The scripted box supplies the IDNO answer while silent mode is off.
    EXPECT_EQ(TRH_MessageBox(nullptr, "Question?", "TILMA", MB_YESNO), IDNO);
    EXPECT_EQ(TRH_SetSilentMode(1), 1);
    EXPECT_EQ(TRH_SilentMode(), 1);
    // In silent mode the box is never shown and 1 comes back, so only "Question?" is recorded.
    EXPECT_EQ(TRH_MessageBox(nullptr, "Unattended?", "TILMA", MB_YESNO | MB_DEFBUTTON2), 1);
    TRH_SetSilentMode(0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Question?"});
    int window = 0;
    TRH_SetMainWindow(&window);
    EXPECT_EQ(TRH_GetMainWindow(), &window);
    TRH_SetMainWindow(nullptr);
}

namespace {
std::string gaugeLog;
int gaugeOpen(const char* caption) {
    // The comma operator appends to the log and then returns 11.
    return gaugeLog += std::string("open:") + caption + ";", 11;
}
int gaugeClose() {
    return gaugeLog += "close;", 12;
}
int gaugeUpdate(int percent) {
    return gaugeLog += "update:" + std::to_string(percent) + ";", 13;
}
int gaugeReset(const char* caption, int value) {
    return gaugeLog += std::string("reset:") + caption + ":" + std::to_string(value) + ";", 14;
}
} // namespace

TEST(HostLink, GaugeCallsReachTheRegisteredRoutines) {
    // Without registered routines the calls return 0.
    EXPECT_EQ(TRH_OpenModelGauge("none"), 0); // nothing registered yet
    EXPECT_EQ(TRH_UpDateModelGauge(5), 0);
    TRH_RegisterGauge(gaugeOpen, gaugeClose, gaugeUpdate, gaugeReset);
    EXPECT_EQ(TRH_OpenModelGauge("Scab"), 11);
    EXPECT_EQ(TRH_UpDateModelGauge(40), 13);
    EXPECT_EQ(TRH_ResetModelGauge("Fruit", 7), 14);
    EXPECT_EQ(TRH_CloseModelGauge(), 12);
    // A null routine passed directly gives 0; a given close routine runs directly, which adds the
    // second "close;".
    EXPECT_EQ(TRH_CallUpdateGauge(nullptr, 1), 0);
    EXPECT_EQ(TRH_CallCloseGauge(gaugeClose), 12);
    EXPECT_EQ(gaugeLog, "open:Scab;update:40;reset:Fruit:7;close;close;");
    // Registering nulls brings the 0 answers back for later tests.
    TRH_RegisterGauge(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(TRH_CloseModelGauge(), 0);
}

namespace {
std::string callLog;
int fakeMetData(char* dateTime, const char* column, const char* third, char* value, char* status) {
    // Logs column, third argument, whether a value buffer was passed, and status; status "f" or
    // "l" asks for the first or last date.
    callLog += std::string(column) + "|" + (third ? third : "null") + "|" + (value ? "v" : "null") + "|" +
               status + ";";
    if (std::string(status) == "f")
        std::strcpy(dateTime, "2004/03/01 00:00:00");
    else if (std::string(status) == "l")
        std::strcpy(dateTime, "2004/09/30 23:00:00");
    return 7;
}
} // namespace

TEST(HostLink, DataCallsForwardToTheHostsCallback) {
    char date[20] = "2004/05/01 00:00:00", value[100] = "", status[8] = "S";
    // DataCall returns 1 although the callback returned 7; the empty third argument arrives as an
    // empty string.
    EXPECT_EQ(TRH_DataCall(date, "Temp", "", value, status, fakeMetData), 1);
    EXPECT_EQ(callLog, "Temp||v|S;");
    callLog.clear();
    char out[64], first[20], last[20];
    // Calls the callback twice, with an empty column, null third argument and value, and status
    // "f" then "l", and formats both dates in the report format.
    EXPECT_EQ(TRH_GetSiteDataRange(out, fakeMetData, first, last), 1);
    EXPECT_STREQ(out, "Data range from 1 Mar 2004 to 30 Sep 2004");
    EXPECT_STREQ(first, "2004/03/01 00:00:00");
    EXPECT_STREQ(last, "2004/09/30 23:00:00");
    EXPECT_EQ(callLog, "|null|null|f;|null|null|l;");
}
