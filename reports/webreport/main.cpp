// WEBREPORT32: compiles a model run's outputs into an HTML page, and makes the index of all reports.
//
//   WEBREPORT32 <Sites>/<field key>.ODM <Models>/<model stem>.DAT
//   WEBREPORT32 --index

#include "tilma/reports/compiler_run.h"

#include <QGuiApplication>

#include <iostream>

int main(int argc, char** argv) {
    // Graphs are drawn with fonts, never on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return tilma::reports::runReportCompiler(tilma::reports::CompilerKind::Html,
                                             std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
