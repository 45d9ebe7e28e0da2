// TILMA32 --run, run as a separate program over a real register and archive. The output files are
// checked by their bytes.
#include "host_test_support.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/host/report_files.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace tilma::host;
using tilma::test::int16At;
using tilma::test::int32At;
namespace fs = std::filesystem;

namespace {

using Outcome = test::ProgramOutcome;

Outcome runProgram(const std::string& arguments) {
    return test::runProgram(test::shellWord(TILMA32_PROGRAM) + " " + arguments);
}

using BatchRun = test::HostTest;

// A report compiler in the Outputs folder: a shell script of `body`, and ReportCompiler naming it.
void installCompiler(const std::string& name, const std::string& body) {
    const std::string outputs = test::dir(TRH_DIR_OUTPUTS);
    fs::create_directories(outputs);
    std::ofstream(outputs + "/" + name) << "#!/bin/sh\n" << body;
    fs::permissions(outputs + "/" + name, fs::perms::owner_all);
    tilma::platform::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", name + ".EXE");
}

} // namespace

TEST_F(BatchRun, RunsTheModelForAFieldAndLeavesItsOutputFilesInSites) {
    const std::string field = addField(true);
    for (const char* name : {"7.ODM", "OLD.ODS", "OLD.ODD", "OLD.ODA", "X.TMP"})
        std::ofstream(sites() + "/" + name) << "previous run";

    const Outcome outcome = runProgram("--run TESTMOD " + field);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    for (const char* name : {"7.ODM", "OLD.ODS", "OLD.ODD", "OLD.ODA", "X.TMP"})
        EXPECT_FALSE(fs::exists(sites() + "/" + name)) << name;

    // The run's output records: two 36-byte records in the order written.
    const std::string records = test::fileBytes(sites() + "/" + field + ".ODM");
    ASSERT_EQ(records.size(), 72u);
    EXPECT_STREQ(records.c_str(), "TestA");
    EXPECT_EQ(int32At(records, 28), 100);
    EXPECT_STREQ(records.c_str() + 36, "TESTTAB");
    EXPECT_EQ(int32At(records, 36 + 28), 0);

    // The graph's data set: version 3, the field as site name, 3 sets of 12 bytes after the header.
    const std::string graph = test::fileBytes(sites() + "/TestA.ODS");
    ASSERT_EQ(graph.size(), 1188u + 36u);
    EXPECT_EQ(int32At(graph, 0), 3);
    EXPECT_EQ(std::string(graph.c_str() + 4), field);
    EXPECT_EQ(std::string(graph.c_str() + 154), "Test Graph");
    EXPECT_EQ(int32At(graph, 1068), 120); // points
    EXPECT_EQ(int32At(graph, 1128), 12);  // interval
    EXPECT_EQ(int32At(graph, 1172), 2);   // annotations present
    EXPECT_EQ(int32At(graph, 1176), 3);   // sets
    EXPECT_EQ(int32At(graph, 1188 + 24), 0x02008000);
    const std::string table = test::fileBytes(sites() + "/TESTTAB.ODS");
    ASSERT_EQ(table.size(), 1188u + 24u);
    EXPECT_EQ(int32At(table, 1188 + 4), 20); // column width of set 0
    EXPECT_EQ(int32At(table, 1172), 0);
    EXPECT_FALSE(fs::exists(sites() + "/TESTTAB.ODA"));

    // The graph's annotation: a 38-byte text record.
    const std::string annotations = test::fileBytes(sites() + "/TestA.ODA");
    ASSERT_EQ(annotations.size(), 38u);
    EXPECT_EQ(int16At(annotations, 0), 3);
    EXPECT_EQ(int16At(annotations, 2), 38);
    EXPECT_EQ(annotations.substr(30), " Conidia");

    EXPECT_EQ(test::fileLines(sites() + "/TestA.ODD").size(), 120u);
    EXPECT_TRUE(fs::exists(sites() + "/TESTTAB.ODD"));
}

// Describing the model, registering it, reading its configuration from the plug-in and running it,
// the program loads the model's plug-in once: the dynamic loader's notes of each process say so.
TEST_F(BatchRun, LoadsTheModelsPluginOnce) {
    const std::string field = addField(true);
    const std::string notes = test::freshScratchFolder("loader-notes") + "/process";
    const Outcome outcome =
        test::runProgram("LD_DEBUG=files LD_DEBUG_OUTPUT=" + test::shellWord(notes) + " " +
                         test::shellWord(TILMA32_PROGRAM) + " --run TESTMOD " + field);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    std::vector<int> loads;
    for (const auto& file : fs::directory_iterator(fs::path(notes).parent_path())) {
        int count = 0;
        for (const std::string& line : test::fileLines(file.path().string()))
            if (line.find("/TESTMOD.DLL") != std::string::npos &&
                line.find("generating link map") != std::string::npos)
                ++count;
        if (count > 0)
            loads.push_back(count);
    }
    EXPECT_EQ(loads, std::vector<int>{1}) << "per process that loaded the model";
}

TEST_F(BatchRun, SaysWhyARunProducedNoOutputs) {
    const std::string field = addField(false);
    const struct {
        std::string arguments;
        std::string line;
    } cases[] = {
        {"--run TESTMOD 999", "TILMA32: TESTMOD for field 999: field 999 is not in the register\n"},
        {"--run TESTMOD " + field,
         "TILMA32: TESTMOD for field " + field + ": field " + field + " has no weather archive attached\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = runProgram(c.arguments);
        EXPECT_EQ(outcome.exitCode, 1) << c.arguments;
        // Any message the run showed went to the error output too, before the reason.
        EXPECT_NE(outcome.errors.find(c.line), std::string::npos) << outcome.errors;
    }
    const Outcome missing = runProgram("--run NOSUCHMODEL " + field);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find("TILMA32: NOSUCHMODEL for field " + field + ": the model plug-in "),
              std::string::npos)
        << missing.errors;
}

// Two runs at once on one register: the second waits for the first and for the report compile it
// started, so that its clean-up never deletes the outputs the first compile is reading. The compiler
// here takes two seconds over its outputs, then copies what it was given.
TEST_F(BatchRun, TwoRunsAtOnceLeaveEachOtherTheirOutputs) {
    const std::string first = addField(true);
    const std::string second = addFarmAndField("Other Farm", "South Block");
    ASSERT_EQ(TDB_AttachArchiveToField(second.c_str(), "12"), 1);
    test::installAcknowledgingCompiler(
        test::dir(TRH_DIR_OUTPUTS), "SLOWCOPY",
        "sleep 2\nname=$(basename \"$1\")\n"
        "cat \"$1\" \"$(dirname \"$1\")/TestA.ODD\" > \"$PWD/$name.copy\" 2>/dev/null || "
        "echo lost > \"$PWD/$name.copy\"\n");
    tilma::platform::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", "SLOWCOPY");
    const std::string outputs = test::dir(TRH_DIR_OUTPUTS);

    const std::string run = test::shellWord(TILMA32_PROGRAM) + " --run TESTMOD ";
    // The second run starts while the first one's compiler is busy.
    const Outcome both = test::runProgram("(" + run + first + " & a=$!; sleep 0.7; " + run + second +
                                          "; b=$?; wait $a && exit $b)");
    EXPECT_EQ(both.exitCode, 0) << both.errors;
    for (const std::string& field : {first, second}) {
        const std::string copy = outputs + "/" + field + ".ODM.copy";
        for (int i = 0; i < 100 && !fs::exists(copy); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string bytes = test::fileBytes(copy);
        EXPECT_EQ(bytes.size(), 72u + test::fileBytes(sites() + "/TestA.ODD").size())
            << field << ": " << bytes;
    }
}

// A run whose report cannot be made fails with the reason: outputs that could not be written (here a
// file-size limit stands in for a full disk: the 1224-byte data set does not fit in 1024 bytes), a
// compiler that cannot be started, and one that fails or ends without its hand-shake.
TEST_F(BatchRun, FailsWhenItsOutputsOrItsReportCannotBeWritten) {
    const std::string field = addField(true);
    const struct {
        const char* what;
        std::string compiler; // script body; empty: a compiler name that names no program
        std::string limits;   // shell commands before the run
        std::string line;
    } cases[] = {
        {"full disk", "exit 0\n", "trap '' XFSZ; ulimit -f 2; ",
         "outputs could not be written: " + sites() + "/TestA.ODS: File too large\n"},
        {"no such compiler", "", "", "the report compiler NOSUCH.EXE could not be started\n"},
        {"compiler failed", "sed -i 's/^Compiler=1/Compiler=5/' \"$TILMA_CONFIG/TILMA.INI\"\n", "",
         "the report compiler failed (code 5)\n"},
        {"compiler ended without a word", "exit 0\n", "", "the report compiler failed (code 1)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.compiler.empty())
            tilma::platform::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", "NOSUCH.EXE");
        else
            installCompiler("COMPILER", c.compiler);
        const Outcome outcome = test::runProgram("(" + c.limits + test::shellWord(TILMA32_PROGRAM) +
                                                 " --run TESTMOD " + field + ")");
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.errors.find("TILMA32: TESTMOD for field " + field + ": " + c.line),
                  std::string::npos)
            << outcome.errors;
    }
}

// With the suite's own compiler set, --run compiles the report in its own process: the program of
// that name is not started (this one would leave a mark), and the report is, byte for byte, the one
// the program makes of the same outputs.
TEST_F(BatchRun, CompilesTheSuitesReportsInItsOwnProcess) {
    const std::string field = addField(true);
    const struct {
        const char* setting;
        const char* program;
        const char* extension;
    } cases[] = {
        {"CHARTBOOK32.EXE", CHARTBOOK32_PROGRAM, ".MPR"},
        {"webreport32", WEBREPORT32_PROGRAM, "\\INDEX.HTM"},
    };
    const std::string outputs = test::dir(TRH_DIR_OUTPUTS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        installCompiler(fs::path(c.program).filename().string(), "touch \"$PWD/STARTED\"\nexit 1\n");
        tilma::platform::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", c.setting);
        const Outcome outcome = runProgram("--run TESTMOD " + field);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_FALSE(fs::exists(outputs + "/STARTED"));
        EXPECT_EQ(tilma::platform::readProfileInt("TILMA.INI", "TILMA", "Compiler", -1), 0);

        const std::string report = reportPath(reportNumber(field, "TESTMOD"), c.extension);
        const std::string compiledHere = test::fileBytes(report);
        ASSERT_FALSE(compiledHere.empty()) << report;
        fs::remove(report);
        const std::string records = sites() + "/" + field + ".ODM";
        const Outcome program =
            test::runProgram(test::shellWord(c.program) + " " + test::shellWord(records) + " " +
                             test::shellWord(test::dir(TRH_DIR_MODELS) + "/TESTMOD.DAT"));
        ASSERT_EQ(program.exitCode, 0) << program.errors;
        EXPECT_EQ(test::fileBytes(report), compiledHere);
    }
}

TEST(BatchRunWithoutRegister, FailsWithItsOwnCode) {
    tilma::db::test::withoutDataSource("BatchRunWithoutRegister");
    const Outcome outcome = runProgram("--run TESTMOD 1");
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.errors.find("TILMA32: Can't open the TILMA database.  Check the ODBC connection.\n"),
              std::string::npos)
        << outcome.errors;
    EXPECT_EQ(runProgram("--run TESTMOD").exitCode, 2);
}
