// Pages drawn onto images, SVG pictures and PDF sheets.

#include "tilma/outview/page_export.h"

#include "graph_canvas.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <QFontMetricsF>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tilma::outview {

namespace {

// A printed sheet holds the page on 95 % of its drawing area, 2.5 % in from each side.
constexpr double kPrintMargin = 0.025;
// Pictures are drawn for the screen and written once: light compression writes them in a fraction of
// the time of the default, for files about a fifth larger.
constexpr int kPngQuality = 80;
// Height of the header line's texts, in page units; their bottoms stand at the page's top edge.
constexpr double kHeaderHeight = 300;
// Text at the left end of each printed sheet's header line.
constexpr const char* kHeaderLeft = "TILMA Report";
// A tall picture of a table is never made taller than this many pixels.
constexpr std::int64_t kTallestPicture = 20000;

// Shared by the PNG and SVG paths: maps the page onto target and draws it with a picture context
// whose look carries the picture size and whose sheet is the part number, so each part writePage
// asks for is drawn as its own sheet.
void drawPicture(QPainter& painter, ReportPainters& painters, int page, const QRectF& target,
                 const PageExportOptions& options, int onlyOutput) {
    if (options.antialiasing)
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    mapPageOnto(painter, target);
    DrawContext context{DrawTarget::Picture, options.look};
    context.sheet = options.part;
    context.look.pictureWidth = options.width;
    context.look.pictureHeight = options.height;
    painters.drawPage(painter, page, options.settings, context, onlyOutput);
}

// A header text at page x, its bottom at the page's top edge.
void headerText(QPainter& painter, double x, const QString& text, Qt::Alignment align,
                const ViewerLook& look) {
    // Finds where page point (x, 0) lands on the device, then draws with the transform reset so
    // the text is measured and drawn unscaled. Its height is kHeaderHeight times the vertical
    // scale, for example 150 device units when m22 is 0.5.
    const QTransform mapping = painter.combinedTransform();
    const QPointF device = mapping.map(QPointF(x, 0));
    painter.save();
    painter.resetTransform();
    const QFont font = detail::fontOfCellHeight(look.graphicsFace, kHeaderHeight * std::abs(mapping.m22()));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    const double width = metrics.horizontalAdvance(text);
    const double left = align == Qt::AlignLeft    ? device.x()
                        : align == Qt::AlignRight ? device.x() - width
                                                  : device.x() - width / 2;
    // Raising the baseline by the descent puts the lowest glyph edges on the page's top edge, so
    // the header sits in the margin above the page.
    painter.drawText(QPointF(left, device.y() - metrics.descent()), text);
    painter.restore();
}

// Returns the text after the last dot, lower-cased: "Page.PNG" gives "png". A path with no dot
// gives an empty string, which writePage refuses as an unknown picture type. The cast to unsigned
// char keeps std::tolower defined for bytes above 127.
std::string lowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// Stores the reason only when the caller gave a place for it, and always returns false, so callers
// can end with return fail(...).
bool fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

// Both sides are raised to at least 1, so a zero or negative size still gives a 1-by-1 image. The
// format has no alpha, so the white fill is the background everything is drawn over.
QImage renderPageImage(ReportPainters& painters, int page, const PageExportOptions& options, int onlyOutput) {
    QImage image(std::max(options.width, 1), std::max(options.height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPicture(painter, painters, page, QRectF(0, 0, image.width(), image.height()), options, onlyOutput);
    return image;
}

QByteArray renderPageSvg(ReportPainters& painters, const std::string& title, int page,
                         const PageExportOptions& options, int onlyOutput) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(options.width, options.height));
    svg.setViewBox(QRect(0, 0, options.width, options.height));
    svg.setTitle(detail::fromSuiteText(title));
    {
        // The painter lives in its own block so that it ends, and the generator finishes the SVG
        // into the buffer, before the bytes are returned. Size and view box are both the picture
        // size, so one SVG unit matches one PNG pixel.
        QPainter painter(&svg);
        painter.fillRect(QRect(0, 0, options.width, options.height), Qt::white);
        drawPicture(painter, painters, page, QRectF(0, 0, options.width, options.height), options,
                    onlyOutput);
    }
    return bytes;
}

QImage renderPageImage(const CViewerDoc& document, int page, const PageExportOptions& options) {
    ReportPainters painters;
    painters.build(document);
    return renderPageImage(painters, page, options);
}

QByteArray renderPageSvg(const CViewerDoc& document, int page, const PageExportOptions& options) {
    ReportPainters painters;
    painters.build(document);
    return renderPageSvg(painters, document.title(), page, options);
}

// Lines per picture come from the screen table metrics and the picture height. The page needs as
// many pictures as its most-split table has parts: tables splitting into 3 and 2 parts give 3, and
// a page without tables gives 1.
int pagePictures(const ReportPainters& painters, int page, const PageExportOptions& options) {
    const TableMetrics metrics = screenTableMetrics(options.settings.tableFontSizeIndex);
    const int lines = pictureTableLines(metrics, options.height);
    int pictures = 1;
    for (int i = 0; i < painters.count(); ++i) {
        const COutput& out = *painters.painter(i).output();
        if (out.page == page && out.isTable())
            pictures = std::max(pictures, int(tableParts(out, lines).size()));
    }
    return pictures;
}

// Grows the height until each table on the page fits whole: heading band, one row height per row,
// plus 1. With a band of 40 and rows of 20, a 500-row table asks for 10041. The sum is done in 64
// bits and negative row counts count as zero; the cap means larger tables still split.
int tallPictureHeight(const ReportPainters& painters, int page, const PageExportOptions& options) {
    const TableMetrics metrics = screenTableMetrics(options.settings.tableFontSizeIndex);
    std::int64_t height = options.height;
    for (int i = 0; i < painters.count(); ++i) {
        const COutput& out = *painters.painter(i).output();
        if (out.page == page && out.isTable())
            height = std::max<std::int64_t>(
                height,
                metrics.headingBand + std::int64_t(std::max(out.rowCount, 0)) * metrics.rowHeight + 1);
    }
    return int(std::min<std::int64_t>(height, kTallestPicture));
}

// Part 1 keeps the path; later parts get "-n" before the extension, so "p.png" part 2 gives
// "p-2.png". A dot counts only after the last slash, so "out.d/page" gives "out.d/page-2".
std::string picturePartPath(const std::string& path, int part) {
    if (part <= 1)
        return path;
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    const auto at =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
    return path.substr(0, at) + "-" + std::to_string(part) + path.substr(at);
}

// Formats local time with fixed English weekday and month names, a space-padded day, 24-hour
// hh:mm:ss and a four-digit year. If the time cannot be converted the stamp is empty and the
// header reads only "Printed ".
std::string printedStamp(std::time_t time) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    if (!localtime_r(&time, &local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return text;
}

// The page is mapped onto the sheet inset by kPrintMargin on each side; a 1000-wide sheet places
// it between 25 and 975. Header texts go at the page's centre, left and right edges, then the page
// is drawn with print font sizes. save and restore leave the painter as it was, which writePage
// relies on when it reuses one painter for every sheet.
void drawPrintedSheet(QPainter& painter, const QRectF& sheet, ReportPainters& painters,
                      const SheetRequest& request, const DrawSettings& settings, const ViewerLook& look) {
    painter.save();
    mapPageOnto(painter,
                QRectF(sheet.left() + sheet.width() * kPrintMargin,
                       sheet.top() + sheet.height() * kPrintMargin, sheet.width() * (1 - 2 * kPrintMargin),
                       sheet.height() * (1 - 2 * kPrintMargin)));
    headerText(painter, kPageUnits / 2, detail::fromSuiteText(request.title), Qt::AlignHCenter, look);
    headerText(painter, 0, kHeaderLeft, Qt::AlignLeft, look);
    headerText(painter, kPageUnits, QString::fromStdString("Printed " + printedStamp(request.printedAt)),
               Qt::AlignRight, look);
    DrawSettings printSettings = settings;
    printSettings.fontSizeIndex = kFontPrint;
    printSettings.tableFontSizeIndex = kFontPrint;
    DrawContext context{DrawTarget::Print, look, request.sheet, request.landscape};
    painters.drawPage(painter, request.page, printSettings, context, request.onlyOutput);
    painter.restore();
}

// Page is zero-based, while the error names it one-based. PNG and SVG give one file per picture
// part, PDF one file with a page per sheet. The first failure stops the work; files already
// written stay and are listed in written.
bool writePage(const CViewerDoc& document, int page, const std::string& path,
               const PageExportOptions& options, std::string* error, std::vector<std::string>* written) {
    if (page < 0 || page >= document.pageCount())
        return fail(error, "the report has no page " + std::to_string(page + 1));
    const std::string extension = lowerExtension(path);
    if (extension == "png" || extension == "svg") {
        ReportPainters painters;
        painters.build(document);
        PageExportOptions picture = options;
        // The height is raised before the parts are counted, so a table whose height stays within
        // the cap fits in one picture.
        if (options.tallTables)
            picture.height = tallPictureHeight(painters, page, options);
        const int parts = pagePictures(painters, page, picture);
        for (picture.part = 1; picture.part <= parts; ++picture.part) {
            const std::string partPath = picturePartPath(path, picture.part);
            QFile out(QString::fromStdString(partPath));
            bool saved = false;
            if (extension == "png") {
                saved = renderPageImage(painters, page, picture)
                            .save(QString::fromStdString(partPath), "PNG", kPngQuality);
            } else {
                const QByteArray svg = renderPageSvg(painters, document.title(), page, picture);
                // Counts as saved only if the file opens and every byte of the SVG is written.
                saved = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(svg) == svg.size();
            }
            if (!saved)
                return fail(error, "cannot write " + partPath);
            if (written)
                written->push_back(partPath);
        }
        return true;
    }
    const QString file = QString::fromStdString(path);
    if (extension == "pdf") {
        // Wider-than-tall picture options print on landscape A4.
        const bool landscape = options.width > options.height;
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setTitle(detail::fromSuiteText(document.title()));
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(error, "cannot write " + path);
        if (options.antialiasing)
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        ReportPainters painters;
        painters.build(document);
        SheetRequest request{page, 1, landscape, -1, document.title(), std::time(nullptr)};
        // Each sheet after the first starts a new PDF page, and each is drawn across the writer's
        // full page area, which drawPrintedSheet then insets.
        const int sheets = painters.sheets(page, landscape);
        for (request.sheet = 1; request.sheet <= sheets; ++request.sheet) {
            if (request.sheet > 1)
                pdf.newPage();
            drawPrintedSheet(painter, QRectF(0, 0, pdf.width(), pdf.height()), painters, request,
                             options.settings, options.look);
        }
        // Ending the painter can still fail after every sheet is drawn; only when it succeeds is
        // the path listed as written.
        if (!painter.end())
            return fail(error, "cannot write " + path);
        if (written)
            written->push_back(path);
        return true;
    }
    // Any other extension, including none, is refused without writing.
    return fail(error, "unknown picture type \"" + extension + "\" (use .png, .svg or .pdf)");
}

} // namespace tilma::outview
