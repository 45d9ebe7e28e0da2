#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The viewer program around its window: the command line and the start.
namespace tilma::smfshow {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileNotShown = 1; // the archive named on the command line could not be shown
inline constexpr int kExitUsage = 2;

struct ViewerCommandLine {
    bool help = false;
    std::string unknownOption; // the first option the program does not know
    std::string file;          // the arguments that are not options, joined by blanks
};

// Reads the arguments after the program name: "--help" (or "-h"), and the archive's file name,
// which may stand in several arguments when the name holds blanks. "--" ends the options.
ViewerCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text.
const char* usageText();

// Runs the program in a QApplication that exists (whose message boxes the caller has set up): makes the Sites
// folder current, opens the archive of the command line (relative names in the Sites folder), shows the
// window maximised and runs the event loop. Returns the exit code; kExitFileNotShown when the archive named
// on the command line could not be shown (the window said why and stayed open for another file).
int runViewer(const ViewerCommandLine& line);

} // namespace tilma::smfshow
