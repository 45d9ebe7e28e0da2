// Report numbers, report files, the report medium, the Reports menu and opening reports.

#include "tilma/host/reports.h"

#include "host_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/report_compiler.h"
#include "tilma/host/suite_programs.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/program_start.h"
#include "tilma/platform/settings_file.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace tilma::host {

namespace {

constexpr const char* kSettingsFile = "TILMA.INI";
constexpr std::size_t kExtensionLength = 49;
constexpr std::size_t kMenuTextLength = 49;
constexpr int kBarHeight = 101; // the host's bar and the pixel below it
// How long the desktop's opener may take to say it has no application for a report.
constexpr std::chrono::milliseconds kOpenerFailureWait{1500};

constexpr ReportMedium kMedia[] = {
    {"TILMA Standard Report Viewer", programFile(SuiteProgram::StandardReports), ".MPR"},
    {"HTML Format", programFile(SuiteProgram::HtmlReports), "\\INDEX.HTM"},
};

std::string viewerProgram() {
    return homeProgramCommand(SuiteProgram::ReportViewer);
}

// A listed value as a menu text: at most 49 characters.
std::string menuText(const std::string& value) {
    return value.substr(0, kMenuTextLength);
}

int openDocument(const std::string& path, const std::string& workingDirectory) {
    const auto& open = hostState().hooks.openDocument;
    return open ? open(path, workingDirectory)
                : platform::openWithDefaultApplication(path, workingDirectory, kOpenerFailureWait);
}

// [Defaults] ReportExtension, at most 49 characters.
std::string reportExtension() {
    std::string extension = platform::readProfileString(kSettingsFile, "Defaults", "ReportExtension",
                                                        reportMedium(kStandardMedium).extension);
    extension.resize(std::min(extension.size(), kExtensionLength));
    return extension;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

const ReportMedium& reportMedium(int medium) {
    return medium == kHtmlMedium ? kMedia[1] : kMedia[0];
}

std::string currentReportExtension() {
    return reportExtension();
}

int currentReportMedium() {
    const std::string compiler =
        platform::readProfileString(kSettingsFile, "Defaults", "ReportCompiler", kDefaultReportCompiler);
    for (int medium : {kStandardMedium, kHtmlMedium})
        if (compiler == reportMedium(medium).compiler)
            return medium;
    return 0;
}

void setReportMedium(int medium) {
    const ReportMedium& chosen = reportMedium(medium);
    platform::writeProfileString(kSettingsFile, "Defaults", "ReportCompiler", chosen.compiler);
    platform::writeProfileString(kSettingsFile, "Defaults", "ReportExtension", chosen.extension);
}

void openReport(const std::string& path) {
    const std::string home = tilmaDirectory(TRH_DIR_HOME);
    if (endsWith(path, ".MPR")) {
        const auto& placeBar = hostState().hooks.placeWindowAsBar;
        const ScreenSize screen = placeBar ? placeBar() : ScreenSize();
        // The quote before the path has no partner: the rest of the line is the one argument.
        startHostProgram(viewerProgram() + " -x0 -y" + std::to_string(kBarHeight) + " -w" +
                         std::to_string(screen.width) + " -h" + std::to_string(screen.height - kBarHeight) +
                         " \"" + path);
        return;
    }
    const int code = openDocument(path, home);
    if (code == platform::kStartNoAssociation || code == platform::kStartFileNotFound ||
        code == platform::kStartPathNotFound)
        startHostProgram(viewerProgram() + " " + platform::commandLineWord(path));
}

void showRunReport() {
    const CurrentSelection& selection = hostState().selection;
    openReport(reportPath(reportNumber(selection.fieldKey, selection.modelStem), reportExtension()));
}

void printReportPage(const std::string& modelKey, const std::string& fieldKey, int page) {
    // The page suffix travels inside the quoted argument, as the viewer expects it.
    const std::string report = reportPath(reportNumber(fieldKey, modelKey), ".MPR");
    startHostProgram(viewerProgram() + " \"" + report + " P" + std::to_string(page) + "\"");
}

std::vector<ReportsMenuFarm> listReportsMenu() {
    std::vector<ReportsMenuFarm> farms;
    int command = kFirstReportCommand;
    for (const ListRow& row : listReports()) {
        const std::string farm = menuText(row[reportItem::kFarmName]);
        const std::string field = menuText(row[reportItem::kFieldName]);
        if (farms.empty() || farms.back().text != farm)
            farms.push_back({farm, {}});
        auto& fields = farms.back().fields;
        if (fields.empty() || fields.back().text != field)
            fields.push_back({field, {}});
        fields.back().entries.push_back({menuText(row[reportItem::kModelName]), command++});
    }
    return farms;
}

bool openListedReport(int command) {
    const int position = command - kFirstReportCommand + 1;
    char row[TDB_REPORT_ROW_CAPACITY] = "";
    if (position < 1 || TDB_ReportsOpen(row, position, 1) != 1)
        return false;
    char number[kMenuTextLength + 1] = "";
    TRH_GetTabDelimitedItem(number, sizeof number, row, int(reportItem::kNumber));
    openReport(reportPath(std::atoi(number), reportExtension()));
    return true;
}

AllReports openAllReports() {
    // The index is made by the HTML compiler with the same hand-shake as a report.
    platform::writeProfileString(kSettingsFile, "TILMA", "Compiler", "1");
    const std::string outputs = tilmaDirectory(TRH_DIR_OUTPUTS);
    const std::string compiler =
        platform::commandLineWord(platform::joinPath(outputs, reportMedium(kHtmlMedium).compiler));
    platform::ProgramEnd end;
    if (startHostProgram(compiler + " --index", outputs, &end) <= 31 || !waitForReportCompiler(end))
        return AllReports::NotMade;
    // An index page needs a browser: the report viewer cannot stand in for one.
    const int code = openDocument(allReportsPath(), tilmaDirectory(TRH_DIR_HOME));
    return code == platform::kStartNoAssociation ? AllReports::NoBrowser : AllReports::Shown;
}

bool openOverviewPage() {
    platform::writeProfileString(kSettingsFile, "TILMA", "Compiler", "1");
    const std::string outputs = tilmaDirectory(TRH_DIR_OUTPUTS);
    const std::string compiler =
        platform::commandLineWord(platform::joinPath(outputs, reportMedium(kHtmlMedium).compiler));
    platform::ProgramEnd end;
    if (startHostProgram(compiler + " --overview", outputs, &end) <= 31)
        return false;
    // A damaged run makes the compiler end with its code, but the pages are written all the same.
    waitForReportCompiler(end);
    const std::string index = platform::joinPath(tilmaDirectory(TRH_DIR_REPORTS), "OVERVIEW/INDEX.HTM");
    if (!platform::pathExistsNoCase(index))
        return false;
    openReport(index);
    return true;
}

} // namespace tilma::host
