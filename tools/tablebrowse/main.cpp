// TABLEBROWSE32: a read-only browser of the register's tables, started by the host's File >
// "&Database...".
//
//   TABLEBROWSE32 [TABLE]

#include "register_tables.h"
#include "table_browser.h"
#include "tool_arguments.h"

#include "tilma/platform/qt_bridge.h"

#include <QApplication>

#include <iostream>

namespace {

constexpr const char* kUsage =
    "usage: TABLEBROWSE32 [TABLE]\n"
    "Shows the tables of the register (data source \"TILMA32 Database\"), read-only,\n"
    "opening on TABLE when it is given.\n";

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    // Zero or one positional argument is allowed. On help or a usage error nothing is returned and
    // exitCode holds the code to return: 0 for help, 2 for a usage error, as the tool tests
    // expect.
    const auto arguments = tilma::tools::parseToolArguments(std::vector<std::string>(argv + 1, argv + argc),
                                                            kUsage, 0, 1, std::cout, std::cerr, exitCode);
    if (!arguments)
        return exitCode;
    QApplication application(argc, argv);
    QApplication::setApplicationName("TABLEBROWSE32");
    tilma::platform::installQtMessageBoxHandler();
    if (!tilma::tools::connectToRegister()) {
        std::cerr << "TABLEBROWSE32: the register database cannot be reached through \"TILMA32 Database\"\n";
        return 1;
    }
    int result = 0;
    {
        // The browser lives in this block so that its window is gone before disconnectFromRegister
        // closes the connection it read through. An empty name makes it open on the first table.
        tilma::tools::TableBrowser browser(arguments->positional.empty()
                                               ? QString()
                                               : QString::fromLocal8Bit(arguments->positional[0].c_str()));
        browser.show();
        result = QApplication::exec();
    }
    tilma::tools::disconnectFromRegister();
    return result;
}
