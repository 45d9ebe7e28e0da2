// TILMA32's options that need no window.

#include "tilma/host/host_command_line.h"

#include "tilma/host/batch_list.h"
#include "tilma/host/batch_run.h"

#include "tilma/platform/command_line.h"

#include <algorithm>

namespace tilma::host {

// The text that --help prints and that follows every usage error or unknown option below.
const char* const kHostUsage =
    "usage: TILMA32 [--minimised] [CROP | group | MODEL.DLL | LIST.MRP]\n"
    "       TILMA32 --run MODEL FIELDKEY\n"
    "       TILMA32 --batch FILE.MRP [--jobs N]\n"
    "       TILMA32 --batch-worker FILE.MRP FOLDER\n"
    "       TILMA32 --help\n"
    "Without options the main window opens: with the models of a crop class (the last one used when\n"
    "none is given), every model plug-in by its group, one model plug-in, or a multiple-run file that\n"
    "is run and then ends the program; --minimised starts it as an icon that carries out the\n"
    "schedule. --run runs one model for one field without a window. --batch runs a multiple-run\n"
    "file without a window, N entries at once (default 1), one line per entry. --batch-worker is one\n"
    "of the N processes of --batch: it runs the entries whose numbers come on its input.\n";

namespace {

constexpr const char* kProgram = "TILMA32";

} // namespace

// Returns the exit code when the arguments are handled without a window, or nothing when the main
// window is to open. Help is checked first, then --run, --batch-worker and --batch. Any other
// option word is an error. The report compiler hook is stored only once a mode's arguments pass
// their check, so a usage error leaves the host state as it was.
std::optional<int> runWithoutWindow(const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err,
                                    const decltype(HostHooks::compileReport)& compileReport) {
    if (platform::asksForHelp(arguments))
        return platform::printUsage(kHostUsage, out);
    if (!arguments.empty() && arguments[0] == "--run") {
        // Exactly two words must follow --run: "--run M F" has size 3, and an extra word is a
        // usage error rather than being ignored.
        if (arguments.size() != 3)
            return platform::usageError(kProgram, "--run takes a model and a field key", kHostUsage, err);
        // The run's report step calls this hook, when it is set, in place of starting the external
        // compiler program.
        hostState().hooks.compileReport = compileReport;
        return runModelInBatch(arguments[1], arguments[2], err);
    }
    if (!arguments.empty() && arguments[0] == "--batch-worker") {
        if (arguments.size() != 3)
            return platform::usageError(kProgram, "--batch-worker takes a multiple-run file and a folder",
                                        kHostUsage, err);
        hostState().hooks.compileReport = compileReport;
        return runBatchWorkerOnStandardStreams(arguments[1], arguments[2], err);
    }
    if (!arguments.empty() && arguments[0] == "--batch") {
        const std::vector<std::string> words(arguments.begin() + 1, arguments.end());
        // The word after --jobs is skipped so that its count is never reported as an unknown
        // option. Its value is left for parseBatchListArguments to judge. For example, "--batch
        // F.MRP --jobs 4" gives the words F.MRP, --jobs and 4, and 4 is never checked.
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i] == "--jobs")
                ++i; // its count
            else if (platform::isOptionWord(words[i]))
                return platform::unknownOption(kProgram, words[i], kHostUsage, err);
        }
        const auto options = parseBatchListArguments(words);
        if (!options)
            return platform::usageError(kProgram, "--batch takes a multiple-run file and --jobs N",
                                        kHostUsage, err);
        hostState().hooks.compileReport = compileReport;
        return runBatchList(*options, out, err);
    }
    // --minimised counts only as the first word. At any later position it is checked like any
    // other word.
    const bool minimised = !arguments.empty() && arguments[0] == kMinimisedOption;
    // The search for a stray option starts past --minimised when it leads.
    const auto option =
        std::find_if(arguments.begin() + (minimised ? 1 : 0), arguments.end(),
                     [](const std::string& argument) { return platform::isOptionWord(argument); });
    if (option != arguments.end())
        return platform::unknownOption(kProgram, *option, kHostUsage, err);
    // The caller opens the main window with these arguments.
    return std::nullopt;
}

} // namespace tilma::host
