#pragma once

#include "host_test_support.h"
#include "test_register.h"

#include <string>
#include <vector>

// The register of a first start, for the orchard models' tests: a Home, settings folder and ODBC file
// of their own as a new user has them, the register made by scripts/init-db (twice, as setup and the
// first start both call it) and filled by scripts/demo-data.
namespace tilma::orchard::test {

class DemoRegister : public db::test::RegisterTest {
protected:
    void SetUp() override;

    // Copies a model plug-in into the Models folder under its register name ("SCABMOD.DLL").
    void installModel(const std::string& file, const std::string& name) const;
    // Runs init-db, init-db and demo-data; a test failure when one of them fails.
    void makeRegister() const;
    // The IDs of the fields with a weather archive (the demo orchards), in order.
    std::vector<std::string> fields() const;
    // TILMA32 --run <model> <field> with this user's environment.
    host::test::ProgramOutcome runModel(const std::string& model, const std::string& field) const;
    // A command with this user's environment and its output discarded.
    std::string command(const std::string& program, const std::string& arguments = "") const;

    std::string home() const { return folder_ + "/home"; }
    std::string sites() const { return home() + "/SITES"; }
    std::string database() const { return home() + "/TILMA32.db"; }

    std::string folder_;
};

} // namespace tilma::orchard::test
