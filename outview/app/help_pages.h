#pragma once

#include <string>

// Help of the viewer and of report links: a help file is a folder of HTML pages in the Help folder,
// "<Help>/<file stem>/<topic>.html", with "index.html" as its first page.
namespace tilma::outview::app {

// The viewer's own help file and its contents topic.
inline constexpr const char* kViewerHelpFile = "TILMA4.CHM";
inline constexpr int kContentsTopic = 27;

// The page of a topic: "<Help>/<stem>/<topic>.html" when it exists, else the file's index.html when
// that exists, else empty. `helpFile` may carry a folder and an extension ("SCAB.HLP").
std::string helpTopicPage(const std::string& helpFile, int topic);

// Shows the topic's page in the suite's help window. False when there is no page.
bool openHelpTopic(const std::string& helpFile, int topic);

} // namespace tilma::outview::app
