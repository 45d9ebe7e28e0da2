// TILMA32: the host program.

#include "tilma/host/batch_list.h"
#include "tilma/host/batch_run.h"
#include "tilma/host/ui/host_session.h"

#include <QApplication>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

void printUsage(std::ostream& out) {
    out << "usage: TILMA32 --run MODEL FIELDKEY\n" << tilma::host::kBatchListUsage;
}

} // namespace

int main(int argc, char** argv) {
    // TILMA32 --run MODEL FIELDKEY: one model run for one field, without a window.
    if (argc >= 2 && std::strcmp(argv[1], "--run") == 0) {
        if (argc == 4)
            return tilma::host::runModelInBatch(argv[2], argv[3], std::cerr);
        printUsage(std::cerr);
        return tilma::host::kBatchRunNoDatabase;
    }
    // TILMA32 --batch FILE.MRP [--jobs N]: a multiple-run file without a window.
    if (argc >= 2 && std::strcmp(argv[1], "--batch") == 0) {
        const auto options =
            tilma::host::parseBatchListArguments(std::vector<std::string>(argv + 2, argv + argc));
        if (!options) {
            printUsage(std::cerr);
            return tilma::host::kBatchListNotStarted;
        }
        return tilma::host::runBatchList(*options, std::cout, std::cerr);
    }
    QApplication app(argc, argv);
    // The rest of the command line, as one text: a crop class, "group", a model plug-in or a
    // multiple-run file.
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    return tilma::host::ui::runHostProgram(commandLine);
}
