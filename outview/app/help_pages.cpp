// Finding and showing help pages.

#include "help_pages.h"

#include "MODSVC32.h"
#include "tilma/platform/help_viewer.h"

#include <QApplication>

namespace tilma::outview::app {
namespace {

// Fetched anew on each call; 1024 bytes bound the path.
std::string helpFolder() {
    char folder[1024];
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    return folder;
}

} // namespace

// A missing page becomes an empty string.
std::string helpTopicPage(const std::string& helpFile, int topic) {
    return platform::helpPage(helpFolder(), helpFile, topic).value_or(std::string());
}

// The active window, null when there is none, becomes the help window's parent.
bool openHelpTopic(const std::string& helpFile, int topic) {
    return platform::showHelp(QApplication::activeWindow(), helpFolder(), helpFile, topic).has_value();
}

} // namespace tilma::outview::app
