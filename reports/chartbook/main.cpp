// CHARTBOOK32: compiles a model run's outputs into the report file the viewer opens.
//
//   CHARTBOOK32 <Sites>/<field key>.ODM <Models>/<model stem>.DAT
//   CHARTBOOK32 --help

#include "tilma/reports/compiler_run.h"

#include <iostream>

int main(int argc, char** argv) {
    return tilma::reports::runReportCompilerProgram(tilma::reports::CompilerKind::Standard,
                                                    std::vector<std::string>(argv + 1, argv + argc),
                                                    std::cout, std::cerr);
}
