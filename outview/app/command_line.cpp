// The command line: placement switches, the file, and the print and picture suffixes.

#include "command_line.h"

#include "tilma/platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>

namespace tilma::outview::app {

namespace {

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The digits of a switch's value, read as far as they go (capped rather than overflowing).
int switchValue(const std::string& argument) {
    long long value = 0;
    for (std::size_t i = 2; i < argument.size() && digit(argument[i]); ++i)
        value = std::min<long long>(value * 10 + (argument[i] - '0'), INT_MAX);
    return int(value);
}

// "-x", "-y", "-w" or "-h" directly followed by a digit.
bool isPositionSwitch(const std::string& argument) {
    return argument.size() > 2 && argument[0] == '-' && digit(argument[2]) &&
           std::string_view("xywh").find(argument[1]) != std::string_view::npos;
}

} // namespace

const char* const kViewerUsage =
    "usage: OUTVIEW32 [-x<left> -y<top> -w<width> -h<height>] [\"REPORT.MPR[ P<n>| B]\"]\n"
    "       OUTVIEW32 --help\n"
    "Opens the report in the viewer already running, or in a new one. With all four placement switches\n"
    "the window takes that place instead of filling the screen. \" P<n>\" at the end of the file\n"
    "argument prints page n and exits; \" B\" writes a picture of every page and exits.\n";

std::string firstUnknownOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (platform::isOptionWord(argument) && argument != "--help" && !isPositionSwitch(argument))
            return argument;
    return {};
}

ViewerCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ViewerCommandLine line;
    for (const std::string& argument : arguments) {
        if (isPositionSwitch(argument)) {
            switch (argument[1]) {
            case 'x':
                line.left = switchValue(argument);
                continue;
            case 'y':
                line.top = switchValue(argument);
                continue;
            case 'w':
                line.width = switchValue(argument);
                continue;
            case 'h':
                line.height = switchValue(argument);
                continue;
            default:
                break;
            }
        }
        if (!argument.empty() && argument[0] == '-')
            continue; // other switches are not the viewer's
        if (line.file.empty())
            line.file = argument;
    }
    return line;
}

OpenRequest splitOpenText(const std::string& text) {
    OpenRequest request{text, kRunInteractive};
    const std::size_t n = text.size();
    // The suffix stands at the end, so that a folder named "My Pictures" or "Old Buildings" is
    // never taken for one.
    if (n >= 3 && text[n - 3] == ' ' && text[n - 2] == 'P' && digit(text[n - 1])) {
        request.runMode = text[n - 1] - '0';
        request.path = text.substr(0, n - 3);
    } else if (n >= 2 && text[n - 2] == ' ' && text[n - 1] == 'B') {
        request.runMode = kRunPictures;
        request.path = text.substr(0, n - 2);
    }
    return request;
}

} // namespace tilma::outview::app
