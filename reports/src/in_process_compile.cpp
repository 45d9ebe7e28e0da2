// A report compiled in the process of the run that made its outputs, instead of by a started program.

#include "tilma/reports/compiler_run.h"

#include "tilma/platform/text.h"

#include <QGuiApplication>

#include <memory>

namespace tilma::reports {

std::optional<CompilerKind> ownCompiler(std::string_view setting) {
    if (setting.size() > 4 && platform::equalsNoCase(setting.substr(setting.size() - 4), ".EXE"))
        setting.remove_suffix(4);
    if (platform::equalsNoCase(setting, "CHARTBOOK32"))
        return CompilerKind::Standard;
    if (platform::equalsNoCase(setting, "WEBREPORT32"))
        return CompilerKind::Html;
    return std::nullopt;
}

std::optional<int> compileInProcess(const std::string& setting, const std::string& outputFile,
                                    const std::string& configuration, std::ostream& errors) {
    const std::optional<CompilerKind> kind = ownCompiler(setting);
    if (!kind)
        return std::nullopt;
    // As WEBREPORT32 does: graphs are drawn with fonts, never on a screen.
    std::unique_ptr<QGuiApplication> application;
    if (*kind == CompilerKind::Html && !QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "WEBREPORT32";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    return runReportCompiler(*kind, {outputFile, configuration}, errors);
}

} // namespace tilma::reports
