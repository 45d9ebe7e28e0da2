#pragma once

#include "tilma/outview/draw_settings.h"
#include "tilma/outview/report_document.h"

#include <QByteArray>
#include <QImage>

#include <string>

// Pages of a report drawn without a window: as an image, an SVG picture or a PDF sheet.
namespace tilma::outview {

struct PageExportOptions {
    int width = 800; // picture size in pixels (the 32000 x 32000 page is mapped onto it)
    int height = 600;
    DrawSettings settings;
    ViewerLook look;
    bool antialiasing = true;
};

// Page `page` (0-based) drawn as a picture onto a white image of the options' size.
QImage renderPageImage(const CViewerDoc& document, int page, const PageExportOptions& options);
// The same page as an SVG document.
QByteArray renderPageSvg(const CViewerDoc& document, int page, const PageExportOptions& options);
// Writes the page to `path` as PNG, SVG or PDF, chosen by the file's extension (any case). A PDF is
// drawn as printed: one A4 sheet, landscape when the picture size is wider than high, the page on 95 %
// of it. False, with a reason, when the extension is unknown, the page does not exist or the file
// cannot be written.
bool writePage(const CViewerDoc& document, int page, const std::string& path,
               const PageExportOptions& options, std::string* error = nullptr);

} // namespace tilma::outview
