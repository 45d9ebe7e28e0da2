// The overview as HTML pages.

#include "tilma/reports/overview_pages.h"

#include "tilma/reports/html_report.h"

#include "tilma/host/report_files.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include "MODSVC32.h"

namespace tilma::reports {

namespace {

// One style sheet for screen, phone and paper. On paper each farm fills one A4 page.
constexpr const char* kStyle = R"(<style>
body { font-family: sans-serif; margin: 8px; max-width: 1100px; }
h1 { font-size: 1.3em; margin: 0.2em 0; }
p.made { color: #555; margin: 0 0 0.6em 0; }
table.overview { border-collapse: collapse; width: 100%; }
table.overview th, table.overview td { border: 1px solid #999; padding: 4px; text-align: left;
  vertical-align: top; overflow-wrap: anywhere; }
td.level { font-weight: bold; white-space: nowrap; }
.level-high { background: #ffb0b0; } .level-moderate { background: #ffd7a0; }
.level-low { background: #fff4c0; } .level-none { background: #d8f0d8; }
.level-notrun, .level-outofdate { background: #e4e4e4; }
td.action { min-width: 8em; }
@media screen and (max-width: 600px) {
  table.overview, table.overview tbody, table.overview tr, table.overview td { display: block; width: auto; }
  table.overview thead { display: none; }
  table.overview tr { border: 1px solid #999; margin: 0 0 8px 0; }
  table.overview td { border: none; border-bottom: 1px solid #ddd; }
  table.overview td[data-heading]::before { content: attr(data-heading) ": "; font-weight: normal; color: #555; }
  td.action { display: none; }
}
@media print {
  @page { size: A4; margin: 12mm; }
  body { margin: 0; max-width: none; font-size: 9pt; }
  a { color: black; text-decoration: none; }
  nav { display: none; }
  td.action { border-bottom: 1px solid black; min-width: 30mm; }
}
</style>
)";

// Wraps a body in a whole HTML page with the shared style sheet in its head. Only the title is
// escaped here; the body goes in as given, so each caller escapes its own texts with htmlText
// while building the body.
std::string htmlPage(const std::string& title, const std::string& body) {
    // The viewport line lets the max-width: 600px rule in kStyle match on phones, where it turns
    // the table rows into stacked blocks.
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           htmlText(title) + "</title>\n" + kStyle + "</head>\n<body>\n" + body + "</body></html>\n";
}

// Turns a level into the CSS class the style sheet colours. Blanks are removed from the level's
// name, so a name such as "not run" would give "level-notrun". Both the farm rows and the index
// rows pick their background this way.
std::string levelClass(advice::Level level) {
    std::string name(advice::levelName(level));
    std::erase(name, ' ');
    return "level-" + name;
}

// Gives the formatted date followed by five characters taken from offset 11 of the raw date text
// that TRH_MinutesToDate wrote.
std::string shortDateText(std::int32_t minutes) {
    char text[32] = "";
    TRH_MinutesToDate(text, minutes);
    char formatted[64] = "";
    TRH_GetFormattedDate(formatted, text);
    return std::string(formatted) + " " + std::string(text + 11, 5);
}

// Only the spray chosen by advice::lastSpray is shown, as "date time, product (kind)". A list with
// no spray reads "none recorded".
std::string sprayText(const std::vector<advice::Spray>& sprays) {
    const advice::Spray* last = advice::lastSpray(sprays);
    if (!last)
        return "none recorded";
    return shortDateText(last->minutes) + ", " + last->product + " (" + last->kind + ")";
}

// The model's name, linked to its full report where one was written.
std::string modelLink(const advice::OverviewCell& cell, const std::string& reportsFolder,
                      const std::string& reportsLink) {
    // Two places are tried in order: INDEX.HTM in a folder named by the report number, then a file
    // <number>.MPR. The first that exists under reportsFolder, matched without regard to case, is
    // linked through reportsLink. So the root that is checked and the root that is written in the
    // link can differ.
    const std::string number = host::reportNumberText(cell.reportNumber);
    for (const char* report : {"/INDEX.HTM", ".MPR"})
        if (platform::pathExistsNoCase(platform::joinPath(reportsFolder, number + report)))
            return "<a href=\"" + reportsLink + "/" + number + report + "\">" + htmlText(cell.modelName) +
                   "</a>";
    return htmlText(cell.modelName);
}

} // namespace

// Only the digits of the farm's id are kept, so an id "F-012" gives "FARM012.HTM" and an id with
// no digits gives "FARM.HTM". overviewIndex links each farm under this same name.
std::string overviewPageName(const advice::OverviewFarm& farm) {
    std::string id;
    for (const char c : farm.farmId)
        if (c >= '0' && c <= '9')
            id += c;
    return "FARM" + id + ".HTM";
}

// Writes one row per model cell of every field, in the farm's field order. The middle columns come
// from advice::cellParts both in the heading row and in each row, so headings and cells line up
// because both loops walk the same list.
std::string overviewPage(const advice::OverviewFarm& farm, const std::string& reportsFolder,
                         const std::string& reportsLink, const std::string& made) {
    // The nav link leads back to INDEX.HTM, the page overviewIndex builds; print media hides it.
    std::string body = "<nav><a href=\"INDEX.HTM\">All farms</a></nav>\n<h1>" + htmlText(farm.farmName) +
                       ": today's advice</h1>\n<p class=\"made\">Made " + htmlText(made) + "</p>\n" +
                       "<table class=\"overview\">\n<thead><tr><th>Field</th><th>Model</th>";
    for (const advice::CellPart& part : advice::cellParts())
        body += "<th>" + htmlText(std::string(part.heading)) + "</th>";
    body += "<th>Last spray</th><th class=\"action\">Action taken</th></tr></thead>\n<tbody>\n";
    for (const advice::OverviewField& field : farm.fields)
        for (const advice::OverviewCell& cell : field.cells) {
            // The row's class colours it by the cell's advice level through the style sheet.
            body += "<tr class=\"" + levelClass(cell.advice.level) + "\"><td>" + htmlText(field.fieldName) +
                    "</td><td>" + modelLink(cell, reportsFolder, reportsLink) + "</td>";
            for (const advice::CellPart& part : advice::cellParts()) {
                // Only the column whose heading is exactly "Level" gets the bold, no-wrap level
                // style.
                const bool level = part.heading == "Level";
                // data-heading is read by the narrow-screen rule in kStyle, which writes the
                // heading before each value once the header row is hidden.
                body += std::string("<td") + (level ? " class=\"level\"" : "") + " data-heading=\"" +
                        htmlText(std::string(part.heading)) + "\">" + htmlText(part.text(cell)) + "</td>";
            }
            // The empty action cell is left for writing in. It is hidden on narrow screens and
            // given a ruled line and at least 30mm of width when printed.
            body += "<td data-heading=\"Last spray\">" + htmlText(sprayText(field.sprays)) +
                    "</td><td class=\"action\"></td></tr>\n";
        }
    body += "</tbody>\n</table>\n";
    return htmlPage(farm.farmName + ": today's advice", body);
}

// Builds one row per farm with its field count and the number of its cells at High, each linking
// to the page named by overviewPageName.
std::string overviewIndex(const advice::Overview& overview, const std::string& made) {
    std::string body = "<h1>Today's advice</h1>\n<p class=\"made\">Made " + htmlText(made) +
                       "</p>\n<table class=\"overview\">\n<thead><tr><th>Farm</th><th>Fields</th>"
                       "<th>High</th></tr></thead>\n<tbody>\n";
    for (const advice::OverviewFarm& farm : overview.farms) {
        int high = 0;
        for (const advice::OverviewField& field : farm.fields)
            for (const advice::OverviewCell& cell : field.cells)
                high += cell.advice.level == advice::Level::High;
        body += "<tr" + std::string(high > 0 ? " class=\"level-high\"" : "") + "><td><a href=\"" +
                overviewPageName(farm) + "\">" + htmlText(farm.farmName) +
                "</a></td><td data-heading=\"Fields\">" + std::to_string(farm.fields.size()) +
                "</td><td data-heading=\"High\">" + std::to_string(high) + "</td></tr>\n";
    }
    body += "</tbody>\n</table>\n";
    return htmlPage("Today's advice", body);
}

} // namespace tilma::reports
