#pragma once

#include "tilma/outview/draw_settings.h"
#include "tilma/outview/report_document.h"
#include "tilma/outview/report_painters.h"

#include <QByteArray>
#include <QImage>

#include <ctime>
#include <string>

class QPainter;
class QRectF;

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
// The same with a view's painters, as zoomed; `onlyOutput` >= 0 draws that output alone.
QImage renderPageImage(ReportPainters& painters, int page, const PageExportOptions& options,
                       int onlyOutput = -1);
QByteArray renderPageSvg(ReportPainters& painters, const std::string& title, int page,
                         const PageExportOptions& options, int onlyOutput = -1);

// One printed sheet of a page.
struct SheetRequest {
    int page = 0;
    int sheet = 1; // 1 = first; later sheets carry the further rows of tables
    bool landscape = false;
    int onlyOutput = -1;
    std::string title; // the document's title, for the header line
    std::time_t printedAt = 0;
};
// Draws a sheet onto `sheet` (device coordinates of the printable area): the page on 95 % of it, 2.5 %
// in from each side, with the header line above it (the title in the middle, "TILMA Report" on the
// left, "Printed" and the time on the right). Graphs use the print font size and tables the print sizes.
void drawPrintedSheet(QPainter& painter, const QRectF& sheet, ReportPainters& painters,
                      const SheetRequest& request, const DrawSettings& settings, const ViewerLook& look);
// The time of a header line: "Wed Jun 30 21:49:08 1993" (English names, local time).
std::string printedStamp(std::time_t time);

// Writes the page to `path` as PNG, SVG or PDF, chosen by the file's extension (any case). A PDF is
// printed: A4 sheets, landscape when the picture size is wider than high, every sheet the page
// needs. False, with a reason, when the extension is unknown, the page does not exist or the file
// cannot be written.
bool writePage(const CViewerDoc& document, int page, const std::string& path,
               const PageExportOptions& options, std::string* error = nullptr);

} // namespace tilma::outview
