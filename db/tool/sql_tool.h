#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// TILMASQL: prints SQL scripts written in the register's dialect (the schema, the seed) as an
// engine takes them, through the same translation as the library's statements.
namespace tilma::db {

// Runs one command line (the arguments after the program name), reading `in` when it names no
// file. Returns the exit code: 0 done, 1 failed (message on `err`), 2 wrong usage.
int runSqlTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace tilma::db
