// Draws every page of whatever the report reader accepts, on a small image.

#include "tilma/outview/page_export.h"
#include "tilma/outview/report_document.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tilma::outview::CViewerDoc doc;
    if (!doc.read(data, size).ok)
        return 0;
    tilma::outview::PageExportOptions options;
    options.width = 64;
    options.height = 48;
    options.antialiasing = false;
    // A few pages are enough; a report may name page 65535.
    for (int page = 0; page < doc.pageCount() && page < 4; ++page)
        (void)tilma::outview::renderPageImage(doc, page, options);
    return 0;
}
