#pragma once

#include <optional>
#include <string>
#include <string_view>

class QWidget;

// Help files are folders of HTML pages: <Help folder>/<file stem>/<topic>.html, and index.html for the
// file as a whole. A topic number keeps the meaning it has in the help references of the suite.
namespace tilma::platform {

#define TILMA_PLATFORM_QT_HELP_API __attribute__((visibility("default")))

// A help reference "@NNNN<file>", e.g. "@0005ORVA.CHM": the file and the topic number formed by the
// second to fourth digits (the first digit is not used). Anything from a further '@' on (a status
// text) is not part of it.
struct HelpReference {
    std::string file;
    int topic = 0;
};

// nullopt when `text` does not start with '@' or names no file.
TILMA_PLATFORM_QT_HELP_API std::optional<HelpReference> parseHelpReference(std::string_view text);

// The page that shows `topic` of help file `file` (its name less folder and extension is the folder): the
// topic's page, else the file's index.html; folder and page names are matched without regard to case.
// nullopt when neither exists.
TILMA_PLATFORM_QT_HELP_API std::optional<std::string> helpPage(const std::string& helpFolder,
                                                               const std::string& file, int topic);

// Shows the page of helpPage() in the help window, or with the desktop's browser when the process has
// no QApplication. The window is titled by the page's title. The window belongs to `owner` (when given) so
// that it takes input while a modal dialog is open; one window per owner is reused. Returns the page shown,
// or nullopt when there is none (nothing is shown then).
TILMA_PLATFORM_QT_HELP_API std::optional<std::string> showHelp(QWidget* owner, const std::string& helpFolder,
                                                               const std::string& file, int topic);

// What a user is told when showHelp() found no page: names the file and the topic.
TILMA_PLATFORM_QT_HELP_API std::string missingHelpMessage(const std::string& file, int topic);

} // namespace tilma::platform
