// TILMA32: the host program.

#include "tilma/host/host_command_line.h"
#include "tilma/host/host_state.h"
#include "tilma/host/ui/desktop_notifier.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/reports/compiler_run.h"

#include <QApplication>

#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // --help, --run and unknown options are answered before any window opens. Input larger than the
    // memory is refused where it is read; whatever else runs out says so.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A run without a window compiles its report here when the suite's own compiler is set.
    const auto compileReport = [](const std::string& compiler, const std::string& outputFile,
                                  const std::string& configuration) {
        return tilma::reports::compileInProcess(compiler, outputFile, configuration, std::cerr);
    };
    // Alerts of runs without the window go to the desktop's notification service too.
    tilma::host::hostState().hooks.notify = tilma::host::ui::notifyDesktop;
    try {
        if (const auto exitCode =
                tilma::host::runWithoutWindow(arguments, std::cout, std::cerr, compileReport))
            return *exitCode;
    } catch (const std::bad_alloc&) {
        std::cerr << "TILMA32: out of memory\n";
        return 1;
    }
    QApplication app(argc, argv);
    // TILMA32 --minimised ...: the window starts as an icon, scheduling (after its start delay).
    const bool minimised = !arguments.empty() && arguments[0] == tilma::host::kMinimisedOption;
    const std::size_t first = minimised ? 1 : 0;
    // The rest of the command line, as one text: a crop class, "group", a model plug-in or a
    // multiple-run file.
    std::string commandLine;
    for (std::size_t i = first; i < arguments.size(); ++i)
        commandLine += (i > first ? " " : "") + arguments[i];
    return tilma::host::ui::runHostProgram(commandLine, minimised);
}
