#pragma once

#include "tilma/outview/report_document.h"

#include <string>
#include <string_view>
#include <vector>

// Reports as HTML pages that any browser shows without scripts: UTF-8, graphs as inline SVG drawn by
// the report painters, tables as HTML tables whose cells carry the styles of their flags.
namespace tilma::reports {

// Size of a report page in the HTML report, in CSS pixels; graphs keep their places on it.
inline constexpr int kHtmlPageWidth = 960;
inline constexpr int kHtmlPageHeight = 720;

// The page of a report: its title, then one section per page (id "page1", "page2" ...) holding the
// page's graphs as one SVG picture and its tables below. Drawing needs a QGuiApplication.
std::string htmlReport(const outview::CViewerDoc& document);

// A row of the register's report listing.
struct ListedReport {
    std::string farm, field, model, crop; // Windows-1252, as the register holds them
    int number = 0;
};

// The index page of every report in `reportsFolder`: farm, field, model and class, with links to the
// report's HTML page (<number>/INDEX.HTM) and standard file (<number>.MPR) where they exist.
std::string htmlReportIndex(const std::vector<ListedReport>& reports, const std::string& reportsFolder);

// True when a report's link target may become a link: http, https, mailto or a relative target. Any
// other scheme (javascript:, data:, file: ...) could run or open something the report's reader never
// chose.
bool isSafeLinkTarget(std::string_view target);

// An output's tab-separated label and target pairs as a paragraph of links; a target that is not safe
// is shown as text after its label. Empty without a pair.
std::string linksHtml(const std::string& links);

// Text for HTML: Windows-1252 turned into UTF-8, with &, <, > and " escaped.
std::string htmlText(const std::string& text);

} // namespace tilma::reports
