// MPRRENDER: draws a page of a report file to a PNG, SVG or PDF file, without a window.
//
// Pages count from 1, as the viewer's page tabs do. A page whose table has more rows than the picture
// holds is drawn as several pictures, each after the first below the table's column headings and named
// with "-2", "-3" ... before the extension; --tall draws it as one picture as tall as the table. Exit
// codes: 0 written, 1 report not readable, 2 wrong command line (the usage follows the reason on the
// error output), 3 page not written.

#include "tilma/outview/page_export.h"
#include "tilma/outview/report_document.h"

#include "tilma/platform/command_line.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kReportNotReadable = 1;
constexpr int kPageNotWritten = 3;

constexpr const char* kUsage =
    "usage: MPRRENDER FILE.MPR --out PAGE.png|.svg|.pdf [--page N] [--size WxH] [--font 0-4]\n"
    "                 [--grid lines|ticks] [--axis box|axis] [--tall]\n"
    "       a long table goes on PAGE.png, PAGE-2.png ... (one tall PAGE.png with --tall)\n"
    "       MPRRENDER --help\n";

int usage(const std::string& why) {
    return tilma::platform::usageError("MPRRENDER", why, kUsage, std::cerr);
}

bool number(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high)
        return false;
    value = int(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (tilma::platform::asksForHelp(arguments))
        return tilma::platform::printUsage(kUsage, std::cout);

    std::string input, output;
    int page = 1;
    tilma::outview::PageExportOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const char* value = i + 1 < arguments.size() ? arguments[i + 1].c_str() : nullptr;
        const bool takesValue = arg == "--out" || arg == "--page" || arg == "--size" || arg == "--font" ||
                                arg == "--grid" || arg == "--axis";
        if (takesValue && !value)
            return usage(arg + " needs a value");
        if (arg == "--out")
            output = value;
        else if (arg == "--page") {
            if (!number(value, 1, 65536, page))
                return usage("--page takes a page number from 1");
        } else if (arg == "--size") {
            const char* x = std::strchr(value, 'x');
            const std::string width(value, x ? std::size_t(x - value) : std::strlen(value));
            if (!x || !number(width.c_str(), 16, 20000, options.width) ||
                !number(x + 1, 16, 20000, options.height))
                return usage("--size takes WIDTHxHEIGHT in pixels (16 to 20000)");
        } else if (arg == "--font") {
            if (!number(value, 0, 4, options.settings.fontSizeIndex))
                return usage("--font takes 0 (print), 1 (small), 2 (medium), 3 (large) or 4 (picture)");
        } else if (arg == "--grid") {
            if (std::strcmp(value, "lines") != 0 && std::strcmp(value, "ticks") != 0)
                return usage("--grid takes lines or ticks");
            options.settings.gridStyle = std::strcmp(value, "lines") == 0 ? 0 : 1;
        } else if (arg == "--axis") {
            if (std::strcmp(value, "box") != 0 && std::strcmp(value, "axis") != 0)
                return usage("--axis takes box or axis");
            options.settings.axisStyle = std::strcmp(value, "box") == 0 ? 0 : 1;
        } else if (arg == "--tall") {
            options.tallTables = true;
            continue;
        } else if (tilma::platform::isOptionWord(arg)) {
            return tilma::platform::unknownOption("MPRRENDER", arg, kUsage, std::cerr);
        } else if (input.empty()) {
            input = arg;
            continue;
        } else
            return usage("one report file at a time: " + arg);
        ++i;
    }
    if (input.empty() || output.empty())
        return usage("a report file and --out are needed");

    // Drawing needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    tilma::outview::CViewerDoc document;
    if (!document.open(input) || document.exitRequested()) {
        std::fprintf(stderr, "MPRRENDER: %s: %s\n", input.c_str(),
                     document.exitRequested() ? "the report's first output is damaged"
                                              : "the report cannot be read");
        return kReportNotReadable;
    }
    std::string error;
    if (!tilma::outview::writePage(document, page - 1, output, options, &error)) {
        std::fprintf(stderr, "MPRRENDER: %s\n", error.c_str());
        return kPageNotWritten;
    }
    return 0;
}
