// Link labels and targets of outputs, and what each kind of target starts.

#include "link_targets.h"

#include "help_pages.h"

#include "MODSVC32.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/program_start.h"

#include <cctype>

namespace tilma::outview::app {

namespace {

// Link items keep at most 199 characters.
constexpr int kItemCapacity = 200;
// Name of the program an "F" target starts, joined to the home folder handed to linkActionFor.
constexpr const char* kDocumentShelf = "DOCSHELF";

// Copies item `index` of the tab-separated text through a fixed buffer. When no item is found,
// `text` is set empty rather than taken from the buffer, so callers never read what the buffer
// held before.
bool item(const std::string& links, int index, std::string& text) {
    char buffer[kItemCapacity];
    const bool found = TRH_GetTabDelimitedItem(buffer, kItemCapacity, links.c_str(), index) != 0;
    text = found ? buffer : "";
    return found;
}

// Characters `from` to `to` (1-based, inclusive) of a text, as far as it reaches.
std::string characters(const std::string& text, std::size_t from, std::size_t to) {
    // `from` must be at least 1. A start past the end gives an empty text, and substr cuts a range
    // that runs past the end short: characters("FAB", 2, 5) is "AB".
    return from <= text.size() ? text.substr(from - 1, to - from + 1) : std::string();
}

// Quoting a path that holds a space keeps it one argument of the command line.
std::string quotedWhenSpaced(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

} // namespace

std::vector<std::string> linkLabels(const std::string& links) {
    std::vector<std::string> labels;
    std::string label;
    // Pair k of the links text is items 2k (label) and 2k + 1 (target), so only even items are
    // read here.
    for (int k = 0; item(links, 2 * k, label) && !label.empty(); ++k)
        labels.push_back(label);
    return labels;
}

std::string linkTarget(const std::string& links, int entry) {
    std::string target;
    // A negative entry reads nothing. An entry past the last pair also gives an empty target,
    // because item clears the text it cannot find.
    if (entry >= 0)
        item(links, 2 * entry + 1, target);
    return target;
}

LinkAction linkActionFor(const std::string& target, const std::string& homeFolder) {
    LinkAction action;
    if (target.empty())
        return action;
    // Characters 6 on; a target of five characters or fewer has none. For "FABCDdoc.txt", rest is
    // "doc.txt".
    const std::string rest = target.size() > 5 ? target.substr(5) : std::string();
    switch (target[0]) {
    case 'F':
        action.kind = LinkAction::Kind::Program;
        // For "FABCDdoc.txt" the line is "<shelf path> ABCD doc.txt". A short target such as "FAB"
        // gives "<shelf path> AB " with an empty last part.
        action.commandLine = quotedWhenSpaced(platform::joinPath(homeFolder, kDocumentShelf)) + " " +
                             characters(target, 2, 5) + " " + rest;
        break;
    case 'H': {
        action.kind = LinkAction::Kind::Help;
        action.helpFile = rest;
        // Character 2 is skipped. For "H1042guide.hlp" the digits are "042", so the topic is 42
        // and the help file is "guide.hlp".
        const std::string digits = characters(target, 3, 5);
        // A topic number that is not three digits opens the help file's first page.
        bool number = digits.size() == 3;
        for (const char c : digits)
            number = number && std::isdigit(static_cast<unsigned char>(c));
        action.context = number ? std::stoi(digits) : 0;
        break;
    }
    // Only uppercase "F" and "H" are recognised; "f", "h" and anything else go whole to the
    // browser.
    default:
        action.kind = LinkAction::Kind::Browser;
        action.target = target;
        break;
    }
    return action;
}

void runLink(const LinkAction& action) {
    switch (action.kind) {
    case LinkAction::Kind::Program:
        platform::startProgram(action.commandLine);
        break;
    case LinkAction::Kind::Help:
        openHelpTopic(action.helpFile, action.context);
        break;
    case LinkAction::Kind::Browser:
        platform::openWithDefaultApplication(action.target);
        break;
    // An empty target produces None, and running it does nothing.
    case LinkAction::Kind::None:
        break;
    }
}

} // namespace tilma::outview::app
