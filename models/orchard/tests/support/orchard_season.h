#pragma once

#include "host_test_support.h"

#include <span>
#include <string>

// What the tests of the orchard disease models share: a model over a small season in a register of
// its own, the check of the exports the frame gives every model, and the Home of a first start.
namespace tilma::orchard::test {

// A model plug-in over a season of readings (a CSV file): the plug-in in the Models folder as
// <model>.DLL, field "North Block" of "Orchard Farm" with the readings as its archive "21".
class OrchardSeason : public host::test::HostTest {
protected:
    OrchardSeason(std::string model, std::string pluginFile, std::string readingsFile);
    void SetUp() override;

    // The model's batch run for the field in this process; errors_ receives its messages.
    int run();

    // The orchard's variety table: Cox, of high leaf-scab and low mildew susceptibility.
    void writeVarietyTable();

    std::string model_;
    std::string pluginFile_;
    std::string readingsFile_;
    std::string field_;
    std::string errors_;
};

// One output as the Outputs export describes it (left 0 and width 100 for every one of the family).
struct ExpectedOutput {
    const char* name;
    int kind, group, top, height;
};
// Loads the plug-in and checks what every orchard model exports: Describe ("Fruit" and the name), the
// four columns and their rules, the outputs, the registration block of mode 0 ("ORVA", "Configure..."
// and the frame's entries), 0 for the submenu headings and for modes out of range, 0 from AddEvent of
// an unknown type. Mode 0 registers the model's questions in the current register.
void expectFamilyExports(const std::string& pluginFile, const char* name,
                         std::span<const ExpectedOutput> outputs);

// The Home, settings folder and ODBC file of a new user, with a model plug-in in Models and the
// archive tool, for running the scripts of a first start and the host program.
class DemoHome : public db::test::RegisterTest {
protected:
    DemoHome(std::string model, std::string pluginFile);
    void SetUp() override;

    std::string home() const { return folder_ + "/home"; }
    std::string database() const { return home() + "/TILMA32.db"; }
    // A command with this user's environment, its standard output dropped.
    std::string command(const std::string& program, const std::string& arguments = "") const;
    // Makes the register as a first start does (scripts/init-db, scripts/demo-data); a test failure
    // when a script fails.
    void makeDemoRegister();

    std::string model_;
    std::string pluginFile_;
    std::string folder_;
};

} // namespace tilma::orchard::test
