// MPRRENDER: draws a page of a report file to a PNG, SVG or PDF file, without a window.
//
//   MPRRENDER FILE.MPR --out PAGE.png|.svg|.pdf [--page N] [--size WxH] [--font 0-4]
//             [--grid lines|ticks] [--axis box|axis]
//
// Pages count from 1, as the viewer's page tabs do. Exit codes: 0 written, 1 wrong arguments,
// 2 report not readable, 3 page not written.

#include "tilma/outview/page_export.h"
#include "tilma/outview/report_document.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "MPRRENDER: %s\n"
                 "usage: MPRRENDER FILE.MPR --out PAGE.png|.svg|.pdf [--page N] [--size WxH] [--font 0-4]\n"
                 "                 [--grid lines|ticks] [--axis box|axis]\n",
                 why);
    return 1;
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
    // Drawing needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    std::string input, output;
    int page = 1;
    tilma::outview::PageExportOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const bool takesValue = arg == "--out" || arg == "--page" || arg == "--size" || arg == "--font" ||
                                arg == "--grid" || arg == "--axis";
        if (takesValue && !value)
            return usage((arg + " needs a value").c_str());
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
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
            continue;
        } else
            return usage(("unknown argument " + arg).c_str());
        ++i;
    }
    if (input.empty() || output.empty())
        return usage("a report file and --out are needed");

    tilma::outview::CViewerDoc document;
    if (!document.open(input) || document.exitRequested()) {
        std::fprintf(stderr, "MPRRENDER: %s: %s\n", input.c_str(),
                     document.exitRequested() ? "the report's first output is damaged"
                                              : "the report cannot be read");
        return 2;
    }
    std::string error;
    if (!tilma::outview::writePage(document, page - 1, output, options, &error)) {
        std::fprintf(stderr, "MPRRENDER: %s\n", error.c_str());
        return 3;
    }
    return 0;
}
