#pragma once

#include "test_files.h"
#include "test_register.h"

#include "tilma/platform/dynamic_library.h"

#include <cstddef>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the host's tests share: the test plug-ins in the Home's Models and Loggers folders, weather
// archives, and a register with a farm, a field and the test model.
namespace tilma::host::test {

// The folder of a directory code (the test's Home holds them all).
std::string dir(int code);

// Copies the plug-in `file` into the Models folder as the model `stem` (<Models>/<stem>.DLL), replacing
// an earlier copy without writing into it (tilma::test::installFile).
void installModel(const std::string& file, const std::string& stem);

// Copies TESTMOD.DLL and the host's test plug-ins into the Models folder, the test data sources
// (AUTOLOG, FILELOG, STATLOG) into Loggers.
void installPlugins();

// Copies the built test plug-in `plugin` (its target name) to `path`, as onto a disk to install from.
void copyTestPlugin(const char* plugin, const std::string& path);

// Removes what a setup test installed: every file or folder of the Models and Loggers folders whose
// stem is one of `stems` (in any case).
void removeInstalled(std::initializer_list<std::string_view> stems);

// One output as a model's Outputs export describes it; every model of the suite places its outputs
// at the left edge, 100 wide, and shows them by default.
struct ExpectedOutput {
    const char* name;
    int kind, group, top, height;
};
// Checks the plug-in's NumberOfOutputs and what its Outputs export says of each output, in order; a
// failure names the caller's line.
void expectOutputs(const platform::DynamicLibrary& plugin, std::span<const ExpectedOutput> outputs,
                   std::source_location caller = std::source_location::current());

// Header offsets of an output data set file (.ODS): the version word comes first, the set records
// follow the header.
namespace ods {
inline constexpr std::size_t kSiteName = 4, kTitle = 4 + 150, kLeftTitle = 4 + 450, kPoints = 4 + 1064,
                             kXStyle = 4 + 1084, kXMax = 4 + 1088, kXMin = 4 + 1096, kStart = 4 + 1120,
                             kInterval = 4 + 1124, kYStyle = 4 + 1128, kYMax = 4 + 1136, kYMin = 4 + 1144,
                             kFlags = 4 + 1168, kSets = 4 + 1172, kAttach = 4 + 1176, kSetRecords = 1188;
} // namespace ods

// An archive of the four columns the test model reads: half-hourly records through 2004/03/01, air
// temperature 10 + i for record i.
void writeArchive(const std::string& path);

using tilma::test::fileBytes;
using tilma::test::fileLines;
using tilma::test::freshScratchFolder;
using tilma::test::writeBytes;

// A program run through the shell: its exit code (-1 when it did not exit) and its error output.
struct ProgramOutcome {
    int exitCode = -1;
    std::string errors;
};
ProgramOutcome runProgram(const std::string& commandLine);
// Writes a report compiler `name` into `outputsFolder` that only ends the hand-shake with success
// (extra shell lines `before` run first), for runs whose report is not what a test checks.
void installAcknowledgingCompiler(const std::string& outputsFolder, const std::string& name = "CHARTBOOK32",
                                  const std::string& before = "");

// A path as one word of a shell command line.
std::string shellWord(const std::string& path);

// System seconds of a date and time in UTC.
std::time_t utcSeconds(int year, int month, int day, int hour, int minute);

// The process keeps local time in UTC while the object lives, so that the host's clock reads the
// dates a test writes.
class UtcTimeZone {
public:
    UtcTimeZone();
    ~UtcTimeZone();
    UtcTimeZone(const UtcTimeZone&) = delete;
    UtcTimeZone& operator=(const UtcTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

// A fresh register with the test model, a clean Sites folder, an acknowledging report compiler
// CHARTBOOK32 and a host without selection or hooks.
class HostTest : public db::test::RegisterTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds farm "Orchard Farm" with field "North Block"; with `archive` the archive "12" ("North
    // Archive", fed by no data source) is written to Sites and attached. Returns the field ID.
    std::string addField(bool archive);
    std::string sites() const { return dir(4); }
    // The files the runs left in the Sites folder, sorted: its files apart from the weather archives
    // (*.SMF); the models' own folders are not listed.
    std::vector<std::string> outputFiles() const;
};

} // namespace tilma::host::test
