// Pages drawn onto images, SVG pictures and PDF sheets.

#include "tilma/outview/page_export.h"

#include "tilma/outview/report_painters.h"
#include "tilma/platform/cp1252.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>

namespace tilma::outview {

namespace {

// A printed sheet holds the page on 95 % of its drawing area, 2.5 % in from each side.
constexpr double kPrintMargin = 0.025;

void drawPageOn(QPainter& painter, const CViewerDoc& document, int page, const QRectF& target,
                const PageExportOptions& options, DrawTarget drawTarget) {
    if (options.antialiasing)
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    mapPageOnto(painter, target);
    ReportPainters painters;
    painters.build(document);
    DrawContext context{drawTarget, options.look};
    context.look.pictureWidth = options.width;
    context.look.pictureHeight = options.height;
    painters.drawPage(painter, page, options.settings, context);
}

std::string lowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

bool fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

QImage renderPageImage(const CViewerDoc& document, int page, const PageExportOptions& options) {
    QImage image(std::max(options.width, 1), std::max(options.height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPageOn(painter, document, page, QRectF(0, 0, image.width(), image.height()), options,
               DrawTarget::Picture);
    return image;
}

QByteArray renderPageSvg(const CViewerDoc& document, int page, const PageExportOptions& options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(options.width, options.height));
    svg.setViewBox(QRect(0, 0, options.width, options.height));
    svg.setTitle(QString::fromStdString(platform::cp1252ToUtf8(document.title())));
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(0, 0, options.width, options.height), Qt::white);
        drawPageOn(painter, document, page, QRectF(0, 0, options.width, options.height), options,
                   DrawTarget::Picture);
    }
    return bytes;
}

bool writePage(const CViewerDoc& document, int page, const std::string& path,
               const PageExportOptions& options, std::string* error) {
    if (page < 0 || page >= document.pageCount())
        return fail(error, "the report has no page " + std::to_string(page + 1));
    const std::string extension = lowerExtension(path);
    const QString file = QString::fromStdString(path);
    if (extension == "png") {
        if (!renderPageImage(document, page, options).save(file, "PNG"))
            return fail(error, "cannot write " + path);
        return true;
    }
    if (extension == "svg") {
        QFile out(file);
        const QByteArray svg = renderPageSvg(document, page, options);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(svg) != svg.size())
            return fail(error, "cannot write " + path);
        return true;
    }
    if (extension == "pdf") {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(options.width > options.height ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
        pdf.setTitle(QString::fromStdString(platform::cp1252ToUtf8(document.title())));
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(error, "cannot write " + path);
        const double w = pdf.width(), h = pdf.height();
        drawPageOn(painter, document, page,
                   QRectF(w * kPrintMargin, h * kPrintMargin, w * (1 - 2 * kPrintMargin),
                          h * (1 - 2 * kPrintMargin)),
                   options, DrawTarget::Print);
        return painter.end() || fail(error, "cannot write " + path);
    }
    return fail(error, "unknown picture type \"" + extension + "\" (use .png, .svg or .pdf)");
}

} // namespace tilma::outview
