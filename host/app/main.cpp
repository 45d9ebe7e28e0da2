// TILMA32: the host program.

#include "tilma/host/batch_run.h"
#include "tilma/host/ui/host_session.h"

#include <QApplication>

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    // TILMA32 --run MODEL FIELDKEY: one model run for one field, without a window.
    if (argc >= 2 && std::strcmp(argv[1], "--run") == 0) {
        if (argc == 4)
            return tilma::host::runModelInBatch(argv[2], argv[3], std::cerr);
        std::cerr << "usage: TILMA32 --run MODEL FIELDKEY\n";
        return tilma::host::kBatchRunNoDatabase;
    }
    QApplication app(argc, argv);
    // TILMA32 --minimised ...: the window starts as an icon, scheduling (after its start delay).
    int first = 1;
    const bool minimised = argc >= 2 && std::strcmp(argv[1], "--minimised") == 0;
    if (minimised)
        ++first;
    // The rest of the command line, as one text: a crop class, "group", a model plug-in or a
    // multiple-run file.
    std::string commandLine;
    for (int i = first; i < argc; ++i)
        commandLine += (i > first ? " " : "") + std::string(argv[i]);
    return tilma::host::ui::runHostProgram(commandLine, minimised);
}
