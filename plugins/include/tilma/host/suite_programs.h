#pragma once

#include <string>

// The programs of the suite that the host starts, by the names the settings, the register's report
// media and the desktop know them by. The program-start layer drops the ".EXE" of a file name when it
// looks for the program.
namespace tilma::host {

enum class SuiteProgram {
    Host,            // TILMA32
    ReportViewer,    // OUTVIEW32
    StandardReports, // CHARTBOOK32, the standard report compiler
    HtmlReports,     // WEBREPORT32
    DatabaseBrowser, // TABLEBROWSE32
    ArchiveViewer,   // SMFSHOW
    MatchViewer,     // PAIRVIEW
};

struct SuiteProgramName {
    SuiteProgram program;
    const char* name; // as the desktop starts it: "OUTVIEW32"
    const char* file; // as the suite's settings write it: "OUTVIEW32.EXE"
};

inline constexpr SuiteProgramName kSuitePrograms[] = {
    {SuiteProgram::Host, "TILMA32", "TILMA32.EXE"},
    {SuiteProgram::ReportViewer, "OUTVIEW32", "OUTVIEW32.EXE"},
    {SuiteProgram::StandardReports, "CHARTBOOK32", "CHARTBOOK32.EXE"},
    {SuiteProgram::HtmlReports, "WEBREPORT32", "WEBREPORT32.EXE"},
    {SuiteProgram::DatabaseBrowser, "TABLEBROWSE32", "TABLEBROWSE32.EXE"},
    {SuiteProgram::ArchiveViewer, "SMFSHOW", "SMFSHOW.EXE"},
    {SuiteProgram::MatchViewer, "PAIRVIEW", "PAIRVIEW.EXE"},
};

constexpr const SuiteProgramName& suiteProgram(SuiteProgram program) {
    for (const SuiteProgramName& entry : kSuitePrograms)
        if (entry.program == program)
            return entry;
    return kSuitePrograms[0];
}
// "OUTVIEW32" and "OUTVIEW32.EXE".
constexpr const char* programName(SuiteProgram program) {
    return suiteProgram(program).name;
}
constexpr const char* programFile(SuiteProgram program) {
    return suiteProgram(program).file;
}

// The command-line word that starts the program from the Home folder.
std::string homeProgramCommand(SuiteProgram program);

} // namespace tilma::host
