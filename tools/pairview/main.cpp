// PAIRVIEW: shows the column pairs of a match file, the program of the ".MCH" file type.
//
//   PAIRVIEW FILE.MCH

#include "pair_view.h"
#include "tool_arguments.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include <QApplication>

#include <iostream>

namespace {

constexpr const char* kUsage = "usage: PAIRVIEW FILE.MCH\n"
                               "Shows which data-source column fills which archive column in a match file.\n";

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto arguments = tilma::tools::parseToolArguments(std::vector<std::string>(argv + 1, argv + argc),
                                                            kUsage, 1, 1, std::cout, std::cerr, exitCode);
    if (!arguments)
        return exitCode;
    const std::string& path = arguments->positional[0];
    tilma::host::MatchTable table;
    std::string why;
    const bool read = tilma::tools::readMatchFile(path, table, why);
    if (!read)
        std::cerr << "PAIRVIEW: " << why << "\n";

    QApplication application(argc, argv);
    QApplication::setApplicationName("PAIRVIEW");
    if (!read) {
        // Started from a file manager, the error output is seen by nobody: say it in a box as well.
        tilma::platform::installQtMessageBoxHandler();
        tilma::platform::messageBox(nullptr, why.c_str(), "PAIRVIEW",
                                    tilma::platform::MB_OK | tilma::platform::MB_ICONHAND);
        return 1;
    }
    tilma::tools::PairWindow window(QString::fromLocal8Bit(path.c_str()), table);
    window.show();
    return QApplication::exec();
}
