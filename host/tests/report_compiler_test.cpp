/*
 * Tests the helpers around the report compiler: waiting on the "Compiler" value in TILMA.INI,
 * choosing a run's output file in Sites, and starting programs. The fixture resets hostState
 * before and after each test, so hooks set by one test never reach another.
 */
#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/report_compiler.h"

#include "MODSVC32.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/program_start.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace tilma::host;
using namespace tilma::platform;
namespace fs = std::filesystem;

namespace {

class ReportCompilerTest : public ::testing::Test {
protected:
    void SetUp() override { hostState() = HostState(); }
    void TearDown() override { hostState() = HostState(); }
};

void setCompiler(const char* value) {
    ASSERT_TRUE(writeProfileString("TILMA.INI", "TILMA", "Compiler", value));
}

} // namespace

// The wait reads the value and calls dispatchEvents between reads. The third dispatch writes "0",
// so the wait returns true after exactly three dispatches. A pause of 0 ms keeps the test fast.
TEST_F(ReportCompilerTest, WaitEndsWhenTheCompilerWritesZero) {
    ASSERT_NO_FATAL_FAILURE(setCompiler("1"));
    int dispatched = 0;
    hostState().hooks.dispatchEvents = [&] {
        if (++dispatched == 3)
            setCompiler("0");
    };
    EXPECT_TRUE(waitForReportCompiler(100, std::chrono::milliseconds(0)));
    EXPECT_EQ(dispatched, 3);
}

TEST_F(ReportCompilerTest, WaitGivesUpOrFailsOnAnyOtherValue) {
    int dispatched = 0;
    hostState().hooks.dispatchEvents = [&] {
        ++dispatched;
    };
    ASSERT_NO_FATAL_FAILURE(setCompiler("1"));
    EXPECT_FALSE(waitForReportCompiler(50, std::chrono::milliseconds(0)));
    // Fifty reads of "1" have a dispatch between each pair, which makes 49 dispatches, and then
    // the wait gives up.
    EXPECT_EQ(dispatched, 49); // 50 reads
    dispatched = 0;
    ASSERT_NO_FATAL_FAILURE(setCompiler("5"));
    EXPECT_FALSE(waitForReportCompiler(50, std::chrono::milliseconds(0)));
    // A value other than 0 or 1 fails at the first read, before any dispatch.
    EXPECT_EQ(dispatched, 0);
}

TEST_F(ReportCompilerTest, TheRunsOutputRecordsComeBeforeItsDataSet) {
    const std::string sites = test::dir(TRH_DIR_SITES);
    fs::create_directories(sites);
    // A leftover .odm is removed first, so the first check sees only the .ODS.
    fs::remove(sites + "/31.odm");
    std::ofstream(sites + "/31.ODS") << "set";
    EXPECT_EQ(runOutputFile("31"), sites + "/31.ODS");
    std::ofstream(sites + "/31.odm") << "records";
    // When both files exist, the records file .odm is chosen over the data set .ODS.
    EXPECT_EQ(runOutputFile("31"), sites + "/31.odm");
    fs::remove(sites + "/31.odm");
    fs::remove(sites + "/31.ODS");
}

TEST_F(ReportCompilerTest, ProgramsThatCannotBeStartedAreReported) {
    ScriptedMessageBoxes boxes;
    int busy = 0;
    hostState().hooks.showWaitCursor = [&](bool on) {
        busy += on ? 1 : -1;
    };
    // A program in a missing folder gives kStartPathNotFound, and a bare unknown name gives
    // kStartFileNotFound. Both boxes quote the whole command line.
    EXPECT_EQ(startHostProgram("/no/such/folder/PROGRAM.EXE file.ODS"), kStartPathNotFound);
    EXPECT_EQ(startHostProgram("NO-SUCH-PROGRAM-ANYWHERE"), kStartFileNotFound);
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"File '/no/such/folder/PROGRAM.EXE file.ODS' not found",
                                        "File 'NO-SUCH-PROGRAM-ANYWHERE' not found"}));
    EXPECT_EQ(boxes.shown()[0].caption, "TILMA");
    EXPECT_EQ(boxes.shown()[0].type, MB_ICONEXCLAMATION);
    // The hook adds one for on and subtracts one for off, so 0 means every wait cursor shown was
    // taken back.
    EXPECT_EQ(busy, 0); // the wait cursor is back
}
