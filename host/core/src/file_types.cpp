// Registering the suite's file types with the desktop.

#include "tilma/host/file_types.h"

#include "mime_types.h"
#include "tilma/host/suite_programs.h"

#include "tilma/platform/file_replacement.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/program_start.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tilma::host {

namespace {

// The types themselves (descriptions, file name patterns) are defined in kMimeTypesXml; the desktop
// finds each type's icon by the type's name.
struct FileType {
    const char* mimeType;
    const char* description;
    const char* program; // in the Home folder
    const char* desktopFile;
};

constexpr FileType kFileTypes[] = {
    {"application/x-tilma-script", "TILMA Script File", programName(SuiteProgram::Host),
     "tilma-script.desktop"},
    {"application/x-tilma-weather", "TILMA Weather Data", programName(SuiteProgram::ArchiveViewer),
     "tilma-weather.desktop"},
    {"application/x-tilma-match", "TILMA Logger Config Data", programName(SuiteProgram::MatchViewer),
     "tilma-match.desktop"},
    {"application/x-tilma-report", "TILMA Report", programName(SuiteProgram::ReportViewer),
     "tilma-report.desktop"},
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file when its text differs. False when it cannot be written; `changed` notes a write.
bool writeWhenDifferent(const std::string& path, const std::string& text, bool& changed) {
    if (fileText(path) == text)
        return true;
    if (!platform::replaceFileContent(path, text))
        return false;
    changed = true;
    return true;
}

// A desktop entry's Exec path: quoted, with the characters the entry format escapes inside quotes.
std::string execPath(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += "\\\\";
        quoted += c;
    }
    return quoted + "\"";
}

std::string desktopEntry(const FileType& type, const std::string& home) {
    std::string icon = type.mimeType;
    icon[icon.find('/')] = '-';
    return std::string("[Desktop Entry]\nType=Application\nName=") + type.description +
           "\nExec=" + execPath(platform::joinPath(home, type.program)) + " %f\nIcon=" + icon +
           "\nMimeType=" + type.mimeType + ";\nNoDisplay=true\n";
}

} // namespace

std::string desktopDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return data;
    const char* user = std::getenv("HOME");
    return platform::joinPath(user ? user : "", ".local/share");
}

bool registerFileTypes(const std::string& home, const std::string& dataFolder) {
    const std::string mime = platform::joinPath(dataFolder, "mime");
    const std::string packages = platform::joinPath(mime, "packages");
    const std::string applications = platform::joinPath(dataFolder, "applications");
    if (!platform::makeDirectories(packages) || !platform::makeDirectories(applications))
        return false;
    bool changed = false;
    bool ok = writeWhenDifferent(platform::joinPath(packages, "tilma.xml"), kMimeTypesXml, changed);
    for (const FileType& type : kFileTypes)
        ok = writeWhenDifferent(platform::joinPath(applications, type.desktopFile), desktopEntry(type, home),
                                changed) &&
             ok;
    // The desktop reads new types only from its compiled database; without the tool they wait for it.
    if (changed)
        platform::startProgram("update-mime-database \"" + mime + "\"");
    return ok;
}

} // namespace tilma::host
