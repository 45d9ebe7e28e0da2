// One run of a report compiler: reading the run, numbering its report, writing it, and telling the
// host how it went.

#include "tilma/reports/compiler_run.h"

#include "tilma/reports/html_report.h"
#include "tilma/reports/overview_pages.h"
#include "tilma/reports/report_builder.h"
#include "tilma/reports/run_outputs.h"

#include "tilma/advice/kept_run.h"
#include "tilma/advice/overview.h"
#include "tilma/host/host_services.h"
#include "tilma/host/model_config.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/report_files.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/command_line.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_replacement.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/settings_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace tilma::reports {

namespace {

// Passed as the buffer size to firstListedValue for each of the header's field, farm and model
// names.
constexpr int kListValueCapacity = 255; // listed values hold at most 254 characters
// Size of the buffer that TDB_WhichClassToModel fills with the model's class, which becomes the
// header's crop text.
constexpr int kClassCapacity = 50;

// Prefixes every message on `errors` and names the program in usage errors; any kind other than
// Html gives CHARTBOOK32.
const char* programName(CompilerKind kind) {
    return kind == CompilerKind::Html ? "WEBREPORT32" : "CHARTBOOK32";
}

// The options a compiler knows besides --help: WEBREPORT32's --index and --overview.
bool knownOption(CompilerKind kind, const std::string& argument) {
    // A word that isOptionWord accepts but this rejects is an unknown option in runReportCompiler.
    // For CHARTBOOK32 that is every option word; for WEBREPORT32 it is any word but these two.
    return kind == CompilerKind::Html && (argument == "--index" || argument == "--overview");
}

// The register for the length of a run.
class RegisterConnection {
public:
    // Connected only when TDB_ConnectToDatabase returns 1. The destructor disconnects even when
    // connecting failed, so callers check connected() before any register call and keep the object
    // alive while they use the register.
    RegisterConnection() : connected_(TDB_ConnectToDatabase() == 1) {}
    ~RegisterConnection() { TDB_DisconnectFromDatabase(); }
    RegisterConnection(const RegisterConnection&) = delete;
    RegisterConnection& operator=(const RegisterConnection&) = delete;
    bool connected() const { return connected_; }

private:
    bool connected_;
};

// The time the run's output file was written, as a date text.
std::string runTimeOf(const std::string& path) {
    // When the file's write time cannot be read, the current time is used instead. file_clock is
    // turned into system_clock so that to_time_t and localtime_r can give local time.
    std::error_code failed;
    const auto written = std::filesystem::last_write_time(path, failed);
    const std::time_t time =
        failed ? std::time(nullptr)
               : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    // The fixed format gives 19 characters, well within the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// Called only while compile holds the register connection. The field and farm come from the
// listings by field key, the model's name from its stem, and the crop from the model's class. A
// field or model the register does not name falls back to the key or the stem.
ReportHeader headerFor(const std::string& fieldKey, const std::string& modelStem,
                       const std::string& outputFile) {
    ReportHeader header;
    header.field = host::firstListedValue(host::listing::kFieldById, fieldKey, 1, kListValueCapacity);
    header.farm = host::firstListedValue(host::listing::kFarmOfField, fieldKey, 1, kListValueCapacity);
    header.model = host::firstListedValue(host::listing::kModelById, modelStem, 1, kListValueCapacity);
    // Starting empty keeps the buffer a terminated text even if the call writes nothing into it.
    char crop[kClassCapacity] = "";
    TDB_WhichClassToModel(modelStem.c_str(), crop, sizeof crop);
    header.crop = crop;
    header.runTime = runTimeOf(outputFile);
    header.modelId = modelStem;
    if (header.field.empty())
        header.field = fieldKey;
    if (header.model.empty())
        header.model = modelStem;
    return header;
}

// The outputs of the model's configuration file, or of the plug-in when there is no sound file.
host::ModelConfig outputConfiguration(const std::string& path, const std::string& modelStem,
                                      std::vector<std::string>& notes) {
    host::ModelConfig config;
    // The file is found without regard to case. No file at all goes straight to the plug-in's
    // configuration without a note; only a file that exists but does not parse is noted as
    // damaged.
    const std::string found = platform::findPathNoCase(path);
    if (!found.empty()) {
        std::ifstream in(found, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (host::parseModelConfigFile(bytes, config))
            return config;
        notes.push_back("the model configuration " + found + " is damaged; the model's own outputs are used");
    }
    // Only a return of 1 counts as an answer; otherwise the configuration is returned as it
    // stands, and buildReport gives each data set a page of its own.
    if (host::queryModelConfig(modelStem, config) != 1)
        notes.push_back("no output configuration for " + modelStem + "; outputs are placed one to a page");
    return config;
}

// Builds index rows from the register's rows by their item positions; a number text that atoi
// cannot read becomes 0.
std::vector<ListedReport> listedReports(const std::vector<host::ListRow>& rows) {
    std::vector<ListedReport> reports;
    for (const host::ListRow& row : rows)
        reports.push_back({row[host::reportItem::kFarmName], row[host::reportItem::kFieldName],
                           row[host::reportItem::kModelName], row[host::reportItem::kModelClass],
                           std::atoi(row[host::reportItem::kNumber].c_str())});
    return reports;
}

// Writes a file through a temporary one, so that a reader never sees half a page.
bool writeTextFile(const std::string& path, const std::string& text) {
    return platform::replaceFileContent(path, text);
}

// The run's files beside its report, for the overview of every field and model; a report without
// them is still a report.
void keepRun(CompilerKind kind, const std::string& outputFile, int number, std::ostream& errors) {
    // The extension is upper-cased so that .odm and .ODM count alike. Only a run given as an
    // output record file is kept; a single .ODS description never is.
    std::string extension = std::filesystem::path(outputFile).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    std::string error;
    // Failing to keep the run is only a note: the report is already written and the run's code
    // stays kCompiled.
    if (extension == ".ODM" && !advice::keepRunOutputs(outputFile, host::reportPath(number, ".RUN"), error))
        errors << programName(kind) << ": note: the overview keeps no copy of this run: " << error << "\n";
}

// Writes the reason after the program name and hands back the code, so callers can fail and return
// in one expression.
int fail(std::ostream& errors, CompilerKind kind, int code, const std::string& reason) {
    errors << programName(kind) << ": " << reason << "\n";
    return code;
}

// The index of every report, written only from a listing that could be read: a locked register must
// not replace the page with an empty one. kCompiled, or the failure code with the reason.
int writeIndex(const std::string& reports, std::string& reason) {
    // Needs an open register connection, which the caller holds. When readReports gives nothing,
    // the driver's message, or a general one when it is empty, becomes the reason, with
    // kNoReportNumber.
    const auto rows = host::readReports();
    if (!rows) {
        const std::string driverMessage = host::registerReadError();
        reason = "cannot read the register's reports: " +
                 (driverMessage.empty() ? std::string("the listing failed") : driverMessage);
        return kNoReportNumber;
    }
    // The reports folder must exist before the page is written into it; a failure of either step
    // gives kReportNotWritten.
    if (platform::makeDirectories(reports) &&
        writeTextFile(host::allReportsPath(), htmlReportIndex(listedReports(*rows), reports)))
        return kCompiled;
    reason = "cannot write " + host::allReportsPath();
    return kReportNotWritten;
}

// The date text of now, for the pages' headers.
std::string now() {
    // Like runTimeOf, but to the minute and always the current time.
    const std::time_t time = std::time(nullptr);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
}

// WEBREPORT32 --overview [FOLDER]: one page per farm and an index in FOLDER (<Reports>/OVERVIEW by
// default). A cell whose run's files are damaged is reported; the pages are written all the same.
int writeOverview(const std::string& reports, const std::vector<std::string>& arguments,
                  std::ostream& errors) {
    constexpr CompilerKind kind = CompilerKind::Html;
    // Held for the whole function, so the register stays open while the overview is read and its
    // pages are built.
    const RegisterConnection connection;
    if (!connection.connected())
        return fail(errors, kind, kNoReportNumber, "cannot reach the register database");
    std::string error;
    const std::optional<advice::Overview> overview = advice::readOverview(error);
    if (!overview)
        return fail(errors, kind, kNoReportNumber, error);
    // arguments[0] is --overview; compile sends at most one more argument, the folder.
    const std::string folder = arguments.size() > 1 ? arguments[1] : platform::joinPath(reports, "OVERVIEW");
    std::error_code failed;
    // The link from the folder back to Reports is made relative so that the two folders can be
    // moved together: Reports at /r and the folder at /r/OVERVIEW give "..". When no relative path
    // results, the absolute Reports path is used.
    std::string reportsLink = std::filesystem::relative(std::filesystem::absolute(reports, failed),
                                                        std::filesystem::absolute(folder, failed), failed)
                                  .string();
    if (failed || reportsLink.empty())
        reportsLink = std::filesystem::absolute(reports, failed).string();
    const std::string made = now();
    // The folder is made before any page is written into it.
    if (!platform::makeDirectories(folder))
        return fail(errors, kind, kReportNotWritten, "cannot make the folder " + folder);
    // A page that cannot be written stops the run at once, before the index is written and before
    // any problem is reported.
    for (const advice::OverviewFarm& farm : overview->farms) {
        const std::string page = platform::joinPath(folder, overviewPageName(farm));
        if (!writeTextFile(page, overviewPage(farm, reports, reportsLink, made)))
            return fail(errors, kind, kReportNotWritten, "cannot write " + page);
    }
    const std::string index = platform::joinPath(folder, "INDEX.HTM");
    if (!writeTextFile(index, overviewIndex(*overview, made)))
        return fail(errors, kind, kReportNotWritten, "cannot write " + index);
    // Problems with damaged runs are reported only after every page and the index exist. They
    // still make the code kOutputsUnreadable, so the host learns of them.
    for (const std::string& problem : overview->problems)
        errors << programName(kind) << ": " << problem << "\n";
    return overview->problems.empty() ? kCompiled : kOutputsUnreadable;
}

int compile(CompilerKind kind, const std::vector<std::string>& arguments, std::ostream& errors) {
    const std::string reports = host::tilmaDirectory(TRH_DIR_REPORTS);
    // --overview is taken with at most one folder after it; with more arguments the call falls
    // through to the usage error below.
    if (kind == CompilerKind::Html && !arguments.empty() && arguments[0] == "--overview" &&
        arguments.size() <= 2)
        return writeOverview(reports, arguments, errors);
    // --index must stand alone. The connection is opened here because writeIndex does not open
    // one.
    if (kind == CompilerKind::Html && arguments.size() == 1 && arguments[0] == "--index") {
        const RegisterConnection connection;
        if (!connection.connected())
            return fail(errors, kind, kNoReportNumber, "cannot reach the register database");
        std::string reason;
        const int code = writeIndex(reports, reason);
        return code == kCompiled ? code : fail(errors, kind, code, reason);
    }
    // Anything else needs exactly the run output file and the model configuration file, in that
    // order.
    if (arguments.size() != 2)
        return platform::usageError(programName(kind),
                                    "a run output file and a model configuration are needed",
                                    compilerUsage(kind), errors);

    RunOutputs run;
    std::string error;
    // The run is read before the register is opened, so an unreadable run fails with
    // kOutputsUnreadable without touching the register.
    if (!readRunOutputs(arguments[0], run, error))
        return fail(errors, kind, kOutputsUnreadable, error);
    // The model stem is the configuration file's name without folder and extension:
    // "Models/ABC.DAT" gives "ABC".
    const std::string modelStem = std::filesystem::path(arguments[1]).stem().string();
    // The reading notes come first, so that they are printed with the configuration and building
    // notes as one list.
    std::vector<std::string> notes = run.notes;
    const host::ModelConfig config = outputConfiguration(arguments[1], modelStem, notes);

    const RegisterConnection connection;
    if (!connection.connected())
        return fail(errors, kind, kNoReportNumber, "cannot reach the register database");
    // A negative number means the register holds no report for this field and model.
    const int number = host::reportNumber(run.fieldKey, modelStem);
    if (number < 0)
        return fail(errors, kind, kNoReportNumber,
                    "no report number for field " + run.fieldKey + " and model " + modelStem);
    // The notes are printed after the document is built, so all of them appear even when writing
    // then fails.
    const outview::CViewerDoc document =
        buildReport(run, config, headerFor(run.fieldKey, modelStem, arguments[0]), notes);
    for (const std::string& note : notes)
        errors << programName(kind) << ": note: " << note << "\n";

    if (kind == CompilerKind::Standard) {
        const std::string path = host::reportPath(number, ".MPR");
        if (!platform::makeDirectories(reports) || !document.save(path, &error))
            return fail(errors, kind, kReportNotWritten, "cannot write " + path + ": " + error);
        // The run is kept only after the report file is saved; a run whose report failed is never
        // kept.
        keepRun(kind, arguments[0], number, errors);
        return kCompiled;
    }
    // The page's folder is made from the path's parent before the page is written into it.
    const std::string page = host::reportPath(number, "\\INDEX.HTM");
    if (!platform::makeDirectories(std::filesystem::path(page).parent_path().string()) ||
        !writeTextFile(page, htmlReport(document)))
        return fail(errors, kind, kReportNotWritten, "cannot write " + page);
    keepRun(kind, arguments[0], number, errors);
    // The index of all reports follows; a report without it is still a report.
    std::string reason;
    // The index is rewritten after every HTML report so that it links the new one; this uses the
    // connection opened above.
    if (writeIndex(reports, reason) != kCompiled)
        errors << programName(kind) << ": note: " << reason << "\n";
    return kCompiled;
}

} // namespace

// Any way out of a run that skipped finish still leaves kUnexpectedFailure in TILMA.INI, so a
// waiting host is not left reading 1.
CompilerHandshake::~CompilerHandshake() {
    if (!finished_)
        finish(kUnexpectedFailure);
}

bool CompilerHandshake::finish(int code) noexcept {
    // Marked finished before writing, so a failed write is not tried again by the destructor.
    finished_ = true;
    // 1 would keep the host waiting.
    const char value[] = {char('0' + (code == 1 || code < 0 || code > 9 ? kUnexpectedFailure : code)), '\0'};
    // The function is noexcept, so an exception from the settings write must end here; letting it
    // out would call std::terminate.
    try {
        return platform::writeProfileString("TILMA.INI", "TILMA", "Compiler", value);
    } catch (...) {
        return false;
    }
}

const char* compilerUsage(CompilerKind kind) {
    return kind == CompilerKind::Html
               ? "usage: WEBREPORT32 <run output file .ODM or .ODS> <model .DAT file>\n"
                 "       WEBREPORT32 --index\n"
                 "       WEBREPORT32 --overview [FOLDER]\n"
                 "       WEBREPORT32 --help\n"
               : "usage: CHARTBOOK32 <run output file .ODM or .ODS> <model .DAT file>\n"
                 "       CHARTBOOK32 --help\n";
}

int runReportCompilerProgram(CompilerKind kind, const std::vector<std::string>& arguments, std::ostream& out,
                             std::ostream& errors) {
    if (platform::asksForHelp(arguments))
        return platform::printUsage(compilerUsage(kind), out);
    return runReportCompiler(kind, arguments, errors);
}

int runReportCompiler(CompilerKind kind, const std::vector<std::string>& arguments, std::ostream& errors) {
    // Made before anything else, so the code is written whichever way the run leaves.
    CompilerHandshake handshake;
    int code = kUnexpectedFailure;
    try {
        // The first unknown option word in argument order is reported, and compile never runs;
        // known options are left for compile to check.
        const auto option =
            std::find_if(arguments.begin(), arguments.end(), [kind](const std::string& argument) {
                return platform::isOptionWord(argument) && !knownOption(kind, argument);
            });
        code = option != arguments.end()
                   ? platform::unknownOption(programName(kind), *option, compilerUsage(kind), errors)
                   : compile(kind, arguments, errors);
    } catch (const std::exception& e) {
        // Every exception becomes kUnexpectedFailure with a reason, so the code written below is
        // always one the host expects.
        code = fail(errors, kind, kUnexpectedFailure, std::string("unexpected failure: ") + e.what());
    } catch (...) {
        code = fail(errors, kind, kUnexpectedFailure, "unexpected failure");
    }
    // A failed write is only reported; the exit status is still the run's code.
    if (!handshake.finish(code))
        errors << programName(kind) << ": cannot write [TILMA] Compiler into TILMA.INI\n";
    return code;
}

} // namespace tilma::reports
