/*
 * Hands the arguments after the program name and the standard streams to runSqlTool, whose result
 * is the exit code.
 */
#include "sql_tool.h"

#include <iostream>

int main(int argc, char** argv) {
    return tilma::db::runSqlTool(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout,
                                 std::cerr);
}
