// Finding and opening the document of an "F" link.

#include "document_shelf.h"

#include "tool_arguments.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include <filesystem>
#include <ostream>

namespace tilma::tools {

namespace {

constexpr const char* kUsage =
    "usage: DOCSHELF REFERENCE DOCUMENT\n"
    "Opens DOCUMENT, a file of the Home folder's DOCS shelf, with the desktop's\n"
    "opener. REFERENCE is the four characters of the report link before the name.\n";
constexpr int kRefused = 1;
constexpr int kNotOpened = 3;

// Refuses an empty name, "." and "..", either slash, control bytes below 0x20 and DEL. The cast
// lets bytes of 0x80 and above, such as accented letters, pass.
bool plainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

std::string shelfFolder(const std::string& home) {
    return platform::joinPath(home, kShelfFolder);
}

std::string shelfDocument(const std::string& shelf, const std::string& name, std::string& why) {
    if (!plainFileName(name)) {
        why = "'" + name + "' is not the name of a document on the shelf";
        return {};
    }
    // The name is matched without regard to case, and the match is taken to exist when a path
    // comes back.
    const std::string path = platform::findPathNoCase(platform::joinPath(shelf, name));
    std::error_code error;
    // The error_code form of is_regular_file does not throw, and a folder bearing the name is
    // refused like a missing file.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        why = "The document '" + name + "' is not in " + shelf;
        return {};
    }
    return path;
}

int runDocShelf(const std::vector<std::string>& arguments, const std::string& home,
                const DocumentOpener& open, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words = arguments;
    // The viewer always passes the reference and the name: they are taken as they come, even when a
    // reference starts with '-'.
    const bool fromLink = words.size() == 2 && words[0] != "--help" && words[0] != "-h" &&
                          words[1] != "--help" && words[1] != "-h";
    if (!fromLink) {
        int exitCode = 0;
        // Any other argument list goes through the shared parser, which wants exactly two
        // positional arguments.
        const auto parsed = parseToolArguments(arguments, kUsage, 2, 2, out, err, exitCode);
        if (!parsed)
            return exitCode;
        words = parsed->positional;
    }
    std::string why;
    // Only the second word, the document name, is looked up.
    const std::string path = shelfDocument(shelfFolder(home), words[1], why);
    if (path.empty()) {
        err << "DOCSHELF: " << why << "\n";
        return kRefused;
    }
    // The opener is called only for a document found on the shelf, and its refusal gets its own
    // exit code, 3.
    if (!open(path)) {
        err << "DOCSHELF: the desktop could not open " << path << "\n";
        return kNotOpened;
    }
    return 0;
}

} // namespace tilma::tools
