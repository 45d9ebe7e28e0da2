#pragma once

#include <ostream>
#include <string>
#include <vector>

// SMFTOOL: converts weather archives to and from comma-separated text and prints their headers.
namespace tilma::archive {

// Runs one command line (the arguments after the program name). Returns the exit code: 0 done,
// 1 failed (message on `err`), 2 wrong usage.
int runSmfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tilma::archive
