#pragma once

#include <string>
#include <vector>

// The viewer's command line and the open requests it (or another viewer) hands over.
namespace tilma::outview::app {

// Run modes of the viewer.
inline constexpr int kRunInteractive = 0;
inline constexpr int kRunExitAfterPrint = -1; // exit when the next print job ends
inline constexpr int kRunPictures = -2;       // export every page as a picture, then exit; also during Copy

struct ViewerCommandLine {
    std::string file; // the first plain argument, with any open suffix still on it
    // Main window placement from -x, -y, -w, -h; -1 where the switch is absent.
    int left = -1, top = -1, width = -1, height = -1;
    // True when all four switches are present and none is negative.
    bool placed() const { return left >= 0 && top >= 0 && width >= 0 && height >= 0; }
};

// What "OUTVIEW32 --help" prints, and what an unknown option shows on the error output.
extern const char* const kViewerUsage;

// The first argument written as an option ("-" and more) that is neither a position switch nor
// "--help"; empty when there is none.
std::string firstUnknownOption(const std::vector<std::string>& arguments);

// Reads the arguments after the program name. A position switch is "-x", "-y", "-w" or "-h" directly
// followed by decimal digits ("-x120"); the first argument that is no switch names the file, and
// later plain arguments are ignored.
ViewerCommandLine parseCommandLine(const std::vector<std::string>& arguments);

struct OpenRequest {
    std::string path;
    int runMode = kRunInteractive; // 1-9 print that page, kRunPictures export pictures
};

// Splits an open text into the file and its suffix: " P" and a digit at the end asks for that page to
// be printed, " B" at the end for pictures of the pages. A text without a suffix opens as it is.
OpenRequest splitOpenText(const std::string& text);

} // namespace tilma::outview::app
