// WEBREPORT32: compiles a model run's outputs into an HTML page, and makes the index of all reports.
//
//   WEBREPORT32 <Sites>/<field key>.ODM <Models>/<model stem>.DAT
//   WEBREPORT32 --index
//   WEBREPORT32 --overview [FOLDER]
//   WEBREPORT32 --help

#include "tilma/reports/compiler_run.h"

#include "tilma/platform/command_line.h"

#include <QGuiApplication>

#include <iostream>
#include <optional>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Graphs are drawn with fonts, never on a screen; the usage needs neither.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<QGuiApplication> application;
    if (!tilma::platform::asksForHelp(arguments))
        application.emplace(argc, argv);
    return tilma::reports::runReportCompilerProgram(tilma::reports::CompilerKind::Html, arguments, std::cout,
                                                    std::cerr);
}
