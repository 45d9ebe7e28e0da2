#pragma once

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every test gets a register of its own: a database made by scripts/init-db from the schema and the
// seed, and a private ODBC file naming it as "TILMA32 Database" (ODBCINI points at it).
namespace tilma::db::test {

struct Register {
    std::string folder;
    std::string database;
    std::string odbcIni;
};

// Makes a fresh register in <scratch>/<name> and points ODBCINI at its ODBC file.
Register freshRegister(const std::string& name);

// Points ODBCINI at an ODBC file that names no data source.
void withoutDataSource(const std::string& name);

// Runs a query on a database file with the sqlite3 tool, outside the library: one line per row,
// values separated by '|'. Texts come back as stored (UTF-8).
std::string query(const std::string& database, const std::string& sql);

// The test's connection to its fresh register, closed again however the test ends. Message boxes
// are recorded, not shown.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The query on this test's database.
    std::string sql(const std::string& statement) const { return query(register_.database, statement); }

    // Adds a farm and a field through the library and makes them current with model `model`;
    // returns the field ID.
    std::string addFarmAndField(const std::string& farm, const std::string& field,
                                const std::string& model = "TESTMOD");

    Register register_;
    platform::ScriptedMessageBoxes boxes_;
};

// Closes the connection whatever its user count.
void disconnectAll();

} // namespace tilma::db::test
