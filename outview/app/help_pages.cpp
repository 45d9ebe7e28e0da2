// Finding and showing help pages.

#include "help_pages.h"

#include "MODSVC32.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace tilma::outview::app {

namespace {

std::string helpFolder() {
    char folder[1024];
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    return folder;
}

// "C:\HELP\SCAB.HLP" or "SCAB.HLP" gives "SCAB".
std::string stemOf(const std::string& helpFile) {
    const std::size_t slash = helpFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? helpFile : helpFile.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::string helpTopicPage(const std::string& helpFile, int topic) {
    const std::string stem = stemOf(helpFile);
    if (stem.empty())
        return {};
    const std::string folder = platform::joinPath(helpFolder(), stem);
    for (const std::string& page : {std::to_string(topic) + ".html", std::string("index.html")}) {
        const std::string found = platform::findPathNoCase(platform::joinPath(folder, page));
        if (!found.empty())
            return found;
    }
    return {};
}

bool openHelpTopic(const std::string& helpFile, int topic) {
    const std::string page = helpTopicPage(helpFile, topic);
    return !page.empty() && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page)));
}

} // namespace tilma::outview::app
