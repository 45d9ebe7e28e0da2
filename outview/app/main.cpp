// OUTVIEW32: the report viewer.
//
//   OUTVIEW32 [-x<left> -y<top> -w<width> -h<height>] ["REPORT.MPR[ P<n>| B]"]
//   OUTVIEW32 --help
//
// A viewer already running takes the file over and this one ends. " P<n>" prints page n and exits;
// " B" writes a picture of every page without tables to the Sites folder and exits.

#include "command_line.h"
#include "instance_channel.h"
#include "viewer_app.h"

#include "tilma/platform/command_line.h"
#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QFileInfo>

#include <iostream>

int main(int argc, char** argv) {
    using namespace tilma::outview::app;
    // --help and unknown options are answered before any window or running viewer is involved.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (tilma::platform::asksForHelp(arguments))
        return tilma::platform::printUsage(kViewerUsage, std::cout);
    if (const std::string option = firstUnknownOption(arguments); !option.empty())
        return tilma::platform::unknownOption("OUTVIEW32", option, kViewerUsage, std::cerr);

    QApplication application(argc, argv);
    QApplication::setApplicationName("OUTVIEW32");
    ViewerCommandLine line = parseCommandLine(arguments);

    // Another viewer runs: it gets the file (with its suffix, the path made absolute for it) and this
    // one ends.
    QString openText;
    if (!line.file.empty()) {
        const OpenRequest request = splitOpenText(line.file);
        openText = QFileInfo(QString::fromStdString(request.path)).absoluteFilePath() +
                   QString::fromStdString(line.file.substr(request.path.size()));
    }
    if (handOverToRunningViewer(openText))
        return 0;

    CViewerApp viewer;
    QObject::connect(
        &viewer, &CViewerApp::exitRequested, &application, [](int code) { QCoreApplication::exit(code); },
        Qt::QueuedConnection);
    // A viewer started to print or draw pictures works unattended: it ends by itself, takes no files
    // over, and writes its messages to the error output rather than wait for someone to close a box.
    InstanceServer server;
    if (splitOpenText(line.file).runMode == kRunInteractive) {
        tilma::platform::installQtMessageBoxHandler();
        server.listen();
        QObject::connect(&server, &InstanceServer::openRequested, &viewer, &CViewerApp::openHandedOver);
    }
    viewer.start(line);
    return QApplication::exec();
}
