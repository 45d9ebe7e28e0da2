#pragma once

#include <functional>
#include <string>
#include <vector>

// The links of an output: its links text is a tab-separated list of label / target pairs. A target
// starting with "F" starts DOCSHELF on a document, one starting with "H" opens a help page, and any
// other is handed to the desktop's browser.
namespace tilma::outview::app {

// The labels of a links text (items 0, 2, 4 ...), each at most 199 characters, up to the first
// missing or empty label.
std::vector<std::string> linkLabels(const std::string& links);
// The target of label `entry` (item 2 x entry + 1); empty when there is none.
std::string linkTarget(const std::string& links, int entry);

struct LinkAction {
    enum class Kind { None, Program, Help, Browser };
    Kind kind = Kind::None;
    // Program: the command line "<Home>/DOCSHELF <characters 2-5> <characters 6 on>".
    std::string commandLine;
    // Help: the help file (characters 6 on) and the topic number (characters 3-5, three digits).
    std::string helpFile;
    int context = 0;
    // Browser: the whole target.
    std::string target;
};

// What a link target asks for; `homeFolder` is where DOCSHELF is installed.
LinkAction linkActionFor(const std::string& target, const std::string& homeFolder);

// Carries out an action. A program that cannot be started or a page that cannot be shown is left to
// the desktop: the viewer shows no message of its own.
void runLink(const LinkAction& action);

} // namespace tilma::outview::app
