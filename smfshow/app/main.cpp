// SMFSHOW: the weather archive viewer.
//
//   SMFSHOW [--help] [ARCHIVE.SMF]

#include "viewer_program.h"

#include "tilma/platform/qt_bridge.h"

#include <QApplication>

#include <iostream>

// Parses the arguments before any Qt object exists, so help and unknown-option text go to the
// console and return kExitOk or kExitUsage. Only a usable command line creates the QApplication,
// names it, installs the message box handler and runs the viewer.
int main(int argc, char** argv) {
    using namespace tilma::smfshow;
    const ViewerCommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::cout << usageText();
        return kExitOk;
    }
    if (!line.unknownOption.empty()) {
        std::cerr << "SMFSHOW: unknown option " << line.unknownOption << "\n" << usageText();
        return kExitUsage;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("SMFSHOW");
    tilma::platform::installQtMessageBoxHandler();
    return runViewer(line);
}
