#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// A report compiler's run, as the host starts it after a model run:
//
//   CHARTBOOK32 <Sites>/<field key>.ODM|.ODS <Models>/<model stem>.DAT   -> <Reports>/<number>.MPR
//   WEBREPORT32 <Sites>/<field key>.ODM|.ODS <Models>/<model stem>.DAT   -> <Reports>/<number>/INDEX.HTM
//   WEBREPORT32 --index                                                  -> <Reports>/INDEX.HTM
//
// The report number is the register's for the field key and the model stem. The compiler tells the
// waiting host how it ended through [TILMA] Compiler in TILMA.INI: 0 when the report was written,
// otherwise one of the codes below (never 1, which the host reads as "still working"), also when
// something unforeseen went wrong. The same code is the exit status; a reason goes to the errors.
namespace tilma::reports {

enum class CompilerKind {
    Standard, // the report file the viewer opens
    Html,     // a folder with an HTML page
};

inline constexpr int kCompiled = 0;
inline constexpr int kBadArguments = 2;
inline constexpr int kOutputsUnreadable = 3;
inline constexpr int kNoReportNumber = 4;
inline constexpr int kReportNotWritten = 5;
inline constexpr int kUnexpectedFailure = 6;

// Runs a compiler on its arguments (the program name left out); notes on what was read with a loss go
// to `errors` as well. An unknown option ends it with kBadArguments and the usage. Returns the code it
// wrote into [TILMA] Compiler.
int runReportCompiler(CompilerKind kind, const std::vector<std::string>& arguments, std::ostream& errors);

// The compiler's usage, printed for --help and with a wrong command line.
const char* compilerUsage(CompilerKind kind);

// The compiler program: "--help" prints the usage to `out` and ends with 0, leaving [TILMA] Compiler
// alone (nothing was compiled and no host waits for it); anything else is runReportCompiler.
int runReportCompilerProgram(CompilerKind kind, const std::vector<std::string>& arguments, std::ostream& out,
                             std::ostream& errors);

// The suite's compiler that a [Defaults] ReportCompiler setting names: "CHARTBOOK32" or "WEBREPORT32",
// with or without ".EXE", in any case; nullopt for any other program.
std::optional<CompilerKind> ownCompiler(std::string_view setting);

// Compiles a run's report in this process as the compiler program named by `setting` would from the
// same two arguments: the same report, hand-shake and notes on `errors`. Returns the code it wrote
// into [TILMA] Compiler, or nullopt when `setting` names another program (which is to be started).
// An HTML report draws its graphs with fonts: without an application of Qt's in the process, one
// on the offscreen platform lives for the compile.
std::optional<int> compileInProcess(const std::string& setting, const std::string& outputFile,
                                    const std::string& configuration, std::ostream& errors);

// The [TILMA] Compiler hand-shake of one compiler run: writes `code` when it ends, whatever way the
// run leaves, unless `finish` wrote it before.
class CompilerHandshake {
public:
    CompilerHandshake() = default;
    CompilerHandshake(const CompilerHandshake&) = delete;
    CompilerHandshake& operator=(const CompilerHandshake&) = delete;
    ~CompilerHandshake();

    // Writes the code now. False when TILMA.INI could not be written.
    bool finish(int code) noexcept;

private:
    bool finished_ = false;
};

} // namespace tilma::reports
