#pragma once

#include "host_test_support.h"
#include "test_register.h"
#include "tilma/platform/dynamic_library.h"

#include <cstddef>
#include <string>
#include <vector>

// What the run tests of the orchard models share: a field over a small archive, a first start's
// demo register, and the checks of the description exports they have in common.
namespace tilma::orchard::test {

// Header offsets of an output data set file (the version word comes first).
namespace ods {
inline constexpr std::size_t kPoints = 4 + 1064, kXStyle = 4 + 1084, kStart = 4 + 1120, kInterval = 4 + 1124,
                             kYStyle = 4 + 1128, kYMax = 4 + 1136, kFlags = 4 + 1168, kSets = 4 + 1172,
                             kAttach = 4 + 1176, kSetRecords = 1188;
} // namespace ods

// An orchard model over a small archive: SetUp installs the plug-in in the Models folder and makes
// field "North Block" of "Orchard Farm" with the archive "21" read from a CSV file.
class OrchardSeason : public host::test::HostTest {
protected:
    OrchardSeason(std::string modelStem, std::string modelFile, std::string csvFile);
    void SetUp() override;

    // The model's batch run for the field in this process; errors_ receives its messages.
    int run();
    // The files the run left in Sites, apart from the archive, sorted.
    std::vector<std::string> outputFiles();

    std::string field_;
    std::string errors_;

private:
    std::string modelStem_;
    std::string modelFile_;
    std::string csvFile_;
};

// A Home, settings folder and ODBC file of their own, as a new user has them, with a model plug-in
// and SMFTOOL installed: for scripts/init-db, scripts/demo-data and TILMA32 runs as on a first start.
class DemoHome : public db::test::RegisterTest {
protected:
    DemoHome(std::string modelStem, std::string modelFile);
    void SetUp() override;

    std::string home() const { return folder_ + "/home"; }
    std::string database() const { return home() + "/TILMA32.db"; }
    // A command line with this user's environment.
    std::string command(const std::string& program, const std::string& arguments = "") const;
    // Runs scripts/<script> (init-db, demo-data) for this user; a test failure when it fails.
    void script(const char* script) const;

private:
    std::string modelStem_;
    std::string modelFile_;
    std::string folder_;
};

// One output of a model's Outputs export as the tests expect it (left 0, width 100, on).
struct ExpectedOutput {
    const char* name;
    int kind, group, top, height;
};
// Checks Describe ("Fruit" and the name), About's help file, the four weather columns with their
// missing-data rules, and the outputs.
void expectOrchardDescription(const platform::DynamicLibrary& plugin, const char* name,
                              const std::vector<ExpectedOutput>& outputs);

} // namespace tilma::orchard::test
