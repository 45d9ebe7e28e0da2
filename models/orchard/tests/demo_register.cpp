/*
 * Provides a test fixture that builds a scratch host home with a MODELS folder and a copy of
 * SMFTOOL. It runs the database scripts and the host program against that home through shell
 * commands that set the home, config and ODBC paths in the environment, and lists the IDs of the
 * fields of one archive.
 */
#include "demo_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using tilma::host::test::runProgram;
using tilma::host::test::shellWord;

namespace tilma::orchard::test {

void DemoRegister::SetUp() {
    RegisterTest::SetUp();
    folder_ = tilma::test::freshScratchFolder("demo");
    fs::create_directories(home() + "/MODELS");
    fs::copy_file(SMFTOOL_PROGRAM, home() + "/SMFTOOL");
}

void DemoRegister::installModel(const std::string& file, const std::string& name) const {
    tilma::test::installFile(file, home() + "/MODELS/" + name);
}

std::string DemoRegister::command(const std::string& program, const std::string& arguments) const {
    // Every path is quoted with shellWord. Only standard output is discarded, so standard error
    // can still reach the failure message.
    return "TILMA_HOME=" + shellWord(home()) + " TILMA_CONFIG=" + shellWord(folder_ + "/config") +
           " ODBCINI=" + shellWord(folder_ + "/odbc.ini") + " " + shellWord(program) + " " + arguments +
           " >/dev/null";
}

void DemoRegister::makeRegister() const {
    // init-db runs twice and then demo-data. A non-zero exit stops makeRegister with the failing
    // script's errors.
    for (const char* script : {"/scripts/init-db", "/scripts/init-db", "/scripts/demo-data"}) {
        const auto outcome = runProgram(command(TILMA_SOURCE_DIR + std::string(script)));
        ASSERT_EQ(outcome.exitCode, 0) << script << ": " << outcome.errors;
    }
}

std::vector<std::string> DemoRegister::fields() const {
    std::istringstream rows(
        db::test::query(database(), "SELECT ID FROM Fields WHERE ARCHIVE = 'SEATTLE2013' ORDER BY ID"));
    std::vector<std::string> ids;
    for (std::string id; std::getline(rows, id);)
        ids.push_back(id);
    return ids;
}

host::test::ProgramOutcome DemoRegister::runModel(const std::string& model, const std::string& field) const {
    return runProgram(command(TILMA32_PROGRAM, "--run " + model + " " + field));
}

} // namespace tilma::orchard::test
