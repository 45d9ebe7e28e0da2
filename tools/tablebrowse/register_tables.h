#pragma once

#include <optional>
#include <string>
#include <vector>

// What TABLEBROWSE32 reads of the register: the names of its tables and the rows of one table, through
// the data source "TILMA32 Database" that the host uses. Only queries are sent.
namespace tilma::tools {

struct TableRows {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows; // one value per column, NULL as the empty text
};

// Connects to the register for queries only; false (after the driver's message) when it cannot.
bool connectToRegister();
void disconnectFromRegister();

// The register's tables and views by name, without the engine's own; nullopt when they cannot be
// listed.
std::optional<std::vector<std::string>> registerTables();

// Every row of a table or view, as the suite's texts; nullopt when it cannot be read.
std::optional<TableRows> readRegisterTable(const std::string& table);

} // namespace tilma::tools
