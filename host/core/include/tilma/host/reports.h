#pragma once

#include "tilma/host/report_files.h"

#include <string>
#include <vector>

// Reports of model runs: the medium they are compiled to, the Reports menu and the hand-over of a
// report to the viewer or to the desktop's application for its type. Their numbers and files are in
// report_files.h.
namespace tilma::host {

inline constexpr int kStandardMedium = 1;
inline constexpr int kHtmlMedium = 2;

struct ReportMedium {
    const char* listText;  // as the Report Media dialog lists it
    const char* compiler;  // [Defaults] ReportCompiler
    const char* extension; // [Defaults] ReportExtension
};
// The medium table: kStandardMedium "TILMA Standard Report Viewer", CHARTBOOK32.EXE, ".MPR";
// kHtmlMedium "HTML Format", WEBREPORT32.EXE, "\INDEX.HTM". Any other number gives the standard one.
const ReportMedium& reportMedium(int medium);
// The medium whose compiler the ReportCompiler setting names: 1, 2, or 0 when it names neither.
int currentReportMedium();
// What a report file of the medium now chosen ends in ([Defaults] ReportExtension).
std::string currentReportExtension();
// Writes ReportCompiler and ReportExtension of the medium (1 or 2) into [Defaults] of TILMA.INI.
void setReportMedium(int medium);

// A path ending in exactly ".MPR" opens in <Home>/OUTVIEW32 below the host's window, which becomes a
// bar along the top of the screen; any other path opens with the desktop's application for its type
// and, when there is none or the file is missing, in OUTVIEW32 all the same.
void openReport(const std::string& path);
// The report of the current field and model in the medium of the ReportExtension setting.
void showRunReport();
// Has OUTVIEW32 print one page of the standard report of a field and model and exit.
void printReportPage(const std::string& modelKey, const std::string& fieldKey, int page);

// The Reports menu below its own entries: one pop-up per farm, in it one per field, in that an
// entry per model; the entries carry the commands 5001, 5002 ... in listing order.
inline constexpr int kFirstReportCommand = 5001;
struct ReportsMenuEntry {
    std::string text;
    int command = 0;
};
struct ReportsMenuField {
    std::string text;
    std::vector<ReportsMenuEntry> entries;
};
struct ReportsMenuFarm {
    std::string text;
    std::vector<ReportsMenuField> fields;
};
// From the register's report listing; empty without a connection.
std::vector<ReportsMenuFarm> listReportsMenu();
// The command of a listed report: opens that report in the current medium. False when the listing
// has no such row.
bool openListedReport(int command);

// "&All Reports": the HTML compiler writes <Reports>/INDEX.HTM, an index page of every report, which
// then opens with the desktop's browser. NotMade when the index could not be made, NoBrowser when
// the desktop has no application to show it.
enum class AllReports { Shown, NotMade, NoBrowser };
// What a user is told when no browser shows the index; the index's path follows, then a full stop.
inline constexpr const char* kNoBrowserMessage =
    "No web browser is set up on this desktop, so the index of all reports cannot be shown. Install a "
    "browser (or choose one as the desktop's application for web pages) and choose All Reports again. "
    "The index is ";
AllReports openAllReports();
// Has WEBREPORT32 write the overview pages (<Reports>/OVERVIEW) and opens their index in the browser.
// False when the compiler cannot be started or wrote no index.
bool openOverviewPage();

} // namespace tilma::host
