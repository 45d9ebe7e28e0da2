#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// DOCSHELF: opens the document a report's "F" link names. The viewer starts it with the link's
// four-character reference and the document's file name; the document is looked up, without regard
// to case, in the shelf folder <Home>/DOCS and handed to the desktop's opener. Only a plain file name
// of that folder is opened: a name with a folder separator, "." or "..", or a control character is
// refused, so that a link cannot reach any other file.
namespace tilma::tools {

inline constexpr const char* kShelfFolder = "DOCS";

// The shelf folder of a Home folder.
std::string shelfFolder(const std::string& home);

// The path of the shelf's document `name`; empty with `why` set when the name is not a plain file name
// or no such document is on the shelf.
std::string shelfDocument(const std::string& shelf, const std::string& name, std::string& why);

// Opens a document; false when the desktop cannot.
using DocumentOpener = std::function<bool(const std::string& path)>;

// The program: `arguments` are its command-line arguments after the program name. Exit codes: 0
// opened (or --help), 1 refused or not found, 2 wrong arguments, 3 the desktop could not open it.
int runDocShelf(const std::vector<std::string>& arguments, const std::string& home,
                const DocumentOpener& open, std::ostream& out, std::ostream& err);

} // namespace tilma::tools
