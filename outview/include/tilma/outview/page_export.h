#pragma once

#include "tilma/outview/draw_settings.h"
#include "tilma/outview/report_document.h"
#include "tilma/outview/report_painters.h"

#include <QByteArray>
#include <QImage>

#include <ctime>
#include <string>
#include <vector>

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
    // A page whose table has more rows than the picture holds: one picture as tall as the table needs
    // instead of one picture for each part of it.
    bool tallTables = false;
    // The part of the page drawn (1 = first): the further rows of its tables, below their column
    // headings.
    int part = 1;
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

// The pictures of the options' size a page needs: the most parts one of its tables is cut into (1
// for a page without tables, or whose tables fit).
int pagePictures(const ReportPainters& painters, int page, const PageExportOptions& options);
// The height in pixels of a picture of the options' width that holds every row of the page's tables
// (at least the options' height).
int tallPictureHeight(const ReportPainters& painters, int page, const PageExportOptions& options);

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
// needs. A PNG or SVG picture of a page whose table is longer than the picture is followed by a
// picture for each further part, named with "-2", "-3" ... before the extension, unless the options
// ask for one tall picture. False, with a reason, when the extension is unknown, the page does not
// exist or a file cannot be written. `written` receives the files written, in order.
bool writePage(const CViewerDoc& document, int page, const std::string& path,
               const PageExportOptions& options, std::string* error = nullptr,
               std::vector<std::string>* written = nullptr);

// The file of part `part` (1 = first) of a picture written to `path`: the path itself for the first,
// "-<part>" before the extension for the others.
std::string picturePartPath(const std::string& path, int part);

} // namespace tilma::outview
