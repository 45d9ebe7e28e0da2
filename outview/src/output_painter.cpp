// Ranges, layout, zoom and the drawing order of a graph output.

#include "tilma/outview/output_painter.h"

#include "graph_canvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tilma::outview {

namespace {

// Region percentages scale by 320, so 100 percent spans 32000 page units; a left of 10 percent
// starts at 3200.
constexpr int kUnitsPerPercent = 320;
constexpr double kPlotLeftMargin = 2400;
// The plot starts 2400 units inside the region's left and is 3200 narrower, which leaves 800 units
// to its right.
constexpr double kPlotSideMargins = 3200;

// Only these five kinds get drawData; other graphs show axes, annotations and frame only.
bool drawsData(int type) {
    return type == kLineGraph || type == kClusterBarGraph || type == kStackedBarGraph ||
           type == kClimbHangGraph || type == kLineBarGraph;
}

// Automatic y ends: the column extremes, or for stacked bars 0 up to the largest row sum.
void automaticYEnds(const COutput& out, double& low, double& high) {
    // Stacked bars keep the low end at 0 and take the high end from the largest row sum: row sums
    // 3, 7 and 5 give 0 to 7. When the value grid is incomplete, both ends stay 0.
    if (out.type == kStackedBarGraph) {
        low = 0;
        high = 0;
        bool any = false;
        if (out.values.size() == std::size_t(out.rowCount) * std::size_t(out.columnCount))
            for (int r = 0; r < out.rowCount && out.columnCount > 0; ++r) {
                double sum = 0;
                for (int c = 0; c < out.columnCount; ++c)
                    sum += out.value(r, c); // as stored: the missing-value codes count too
                high = any ? std::max(high, sum) : sum;
                any = true;
            }
        return;
    }
    low = kEmptyColumnMinimum;
    high = kEmptyColumnMaximum;
    // Columns without values hold the empty constants; because the folds start from those same
    // constants, such columns leave both ends as they are.
    for (const double v : out.columnMinimum)
        low = std::min(low, v);
    for (const double v : out.columnMaximum)
        high = std::max(high, v);
    // Without any value the axis shows 0 to 1 rather than an empty, inverted range.
    if (low > high) {
        low = 0;
        high = 1;
    }
}

} // namespace

void mapPageOnto(QPainter& painter, const QRectF& target) {
    QTransform mapping;
    mapping.translate(target.left(), target.top());
    // Translate, then scale: page point (0, 0) lands on the target's top-left and (kPageUnits,
    // kPageUnits) on its bottom-right.
    mapping.scale(target.width() / kPageUnits, target.height() / kPageUnits);
    painter.setWorldTransform(mapping);
}

void OutputPainter::setUp(const COutput& output, int index, bool withRegion) {
    output_ = &output;
    index_ = index;
    // −1 matches no line count, so tablePartsOf recomputes the parts for the new output.
    partsLines_ = -1;
    // Without withRegion, the region laid down earlier stays.
    if (withRegion)
        setRegion(output.left, output.top, output.right - output.left, output.bottom - output.top);
    setDefaultRanges();
    // A zero plot width means no layout yet, so a default one lets contains and zoom work before
    // the first draw.
    if (plotWidth_ == 0)
        layOut(DrawSettings{}, DrawContext{});
}

void OutputPainter::resetZoom() {
    if (output_)
        setDefaultRanges();
}

void OutputPainter::setRegion(int leftPercent, int topPercent, int widthPercent, int heightPercent) {
    region_.left = leftPercent * kUnitsPerPercent;
    region_.top = topPercent * kUnitsPerPercent;
    region_.right = region_.left + widthPercent * kUnitsPerPercent;
    region_.bottom = region_.top + heightPercent * kUnitsPerPercent;
}

void OutputPainter::setDefaultRanges() {
    const COutput& out = *output_;
    if (!out.isGraph())
        return;
    // Unless fixed, the x axis runs from row 0 to the row count.
    x_.minimum = (out.xStyle & kStyleFixedMinimum) ? out.xMinimum : 0;
    x_.maximum = (out.xStyle & kStyleFixedMaximum) ? out.xMaximum : out.rowCount;
    double low = 0, high = 0;
    // Automatic ends are worked out only when at least one y end is not fixed.
    if (!(out.yStyle & kStyleFixedMinimum) || !(out.yStyle & kStyleFixedMaximum))
        automaticYEnds(out, low, high);
    y_.minimum = (out.yStyle & kStyleFixedMinimum) ? out.yMinimum : low;
    y_.maximum = (out.yStyle & kStyleFixedMaximum) ? out.yMaximum : high;
    // Steps are chosen only after both ends of each axis are set.
    chooseSteps(x_, (out.xStyle & kStyleDateAxis) != 0, out.intervalMinutes);
    chooseSteps(y_, false, 0);
}

void OutputPainter::layOut(const DrawSettings& settings, const DrawContext& context) {
    if (!output_)
        return;
    const double a = context.look.fontUnit(settings.fontSizeIndex);
    // The bottom margin is 2 font units, or 11 with a bottom title, plus 9 for shown x labels;
    // with a = 100, both together make 2000 page units.
    double margin = output_->bottomTitle.empty() ? 2 * a : 11 * a;
    if (!(output_->xStyle & kStyleHideLabels))
        margin += 9 * a;
    const double titleSpace = context.target == DrawTarget::Print ? 15 * a : 13 * a;
    plotLeft_ = region_.left + kPlotLeftMargin;
    plotWidth_ = region_.right - region_.left - kPlotSideMargins;
    plotBottom_ = region_.bottom - margin;
    plotHeight_ = region_.bottom - region_.top - margin - titleSpace;
    // The legend band is cleared here and set again by draw after this layout, so it is never
    // taken off the plot height twice.
    legendBand_ = 0;
}

void OutputPainter::draw(QPainter& painter, const DrawSettings& settings, const DrawContext& context) {
    if (!output_)
        return;
    if (output_->isTable()) {
        drawTableOutput(painter, settings, context);
        return;
    }
    layOut(settings, context);
    const COutput& out = *output_;
    const QTransform mapping = painter.combinedTransform();
    // A degenerate mapping gives pixel sizes of 0, and GraphCanvas::pen then keeps any width.
    const bool mapped = mapping.m11() != 0 && mapping.m22() != 0;
    const detail::GraphCanvas canvas{painter,
                                     *this,
                                     out,
                                     settings,
                                     context,
                                     double(context.look.fontUnit(settings.fontSizeIndex)),
                                     mapped ? 1 / std::abs(mapping.m11()) : 0,
                                     mapped ? 1 / std::abs(mapping.m22()) : 0,
                                     !out.embeddedDrawing};
    // legendBand must run on the plot as laid out without a band; its height is then taken from
    // the plot.
    if (out.isGraph() && !out.bad && plotWidth_ > 0 && plotHeight_ > 0) {
        // A legend with no place clear of the data gets rows of its own above the plot.
        legendBand_ = detail::legendBand(canvas);
        plotHeight_ -= legendBand_;
    }
    // Saving and restoring keeps the pens, brushes and background mode set by the parts from
    // leaking to the caller.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    detail::drawBackgroundAndTitles(canvas);
    // Titles and background are drawn for any output; the plot parts need a good graph with a plot
    // of positive size.
    if (out.isGraph() && !out.bad && plotWidth_ > 0 && plotHeight_ > 0) {
        detail::drawAxes(canvas);
        if (drawsData(out.type))
            detail::drawData(canvas);
        detail::drawAnnotations(canvas);
        detail::drawFrame(canvas);
    }
    painter.restore();
}

int OutputPainter::sheets(bool landscape) const {
    if (!output_ || !output_->isTable())
        return 1;
    const int lines = landscape ? kRowsPerLandscapeSheet : kRowsPerPortraitSheet;
    return sheetsOfParts(tablePartsOf(lines), lines);
}

const std::vector<TablePart>& OutputPainter::tablePartsOf(int lines) const {
    // The parts are cached by line count and recomputed only when the count changes; the returned
    // reference lasts until then.
    if (lines != partsLines_) {
        parts_ = output_ ? tableParts(*output_, lines) : std::vector<TablePart>{};
        partsLines_ = lines;
    }
    return parts_;
}

TableScreenLayout OutputPainter::layOutTable(const QRect& pageArea, const DrawSettings& settings) {
    if (!output_ || !output_->isTable())
        return {};
    const TableScreenLayout layout =
        layOutTableOnScreen(*output_, screenTableMetrics(settings.tableFontSizeIndex), pageArea);
    // The scroll position is pulled inside the new layout's limits, so a smaller page area never
    // leaves it past the end.
    scroll_.offset = std::clamp(scroll_.offset, 0, layout.horizontalMaximum);
    scroll_.firstRow = std::clamp(scroll_.firstRow, 0, layout.verticalMaximum);
    return layout;
}

void OutputPainter::drawTableOutput(QPainter& painter, const DrawSettings& settings,
                                    const DrawContext& context) {
    // The page area in device units: the table leaves the page mapping for sizes of its own.
    const QRectF pageArea = painter.combinedTransform().mapRect(QRectF(0, 0, kPageUnits, kPageUnits));
    // The world transform is kept and reset so the table draws in device units; the world
    // transform is put back at the end.
    const QTransform mapping = painter.worldTransform();
    painter.resetTransform();
    const COutput& out = *output_;
    if (context.target == DrawTarget::Print) {
        // A table with fewer sheets than the page has nothing on the later ones.
        if (context.sheet >= 1 && context.sheet <= sheets(context.landscape)) {
            // The table scales by dpi / 100, and without a device 100 dpi gives a scale of 1.
            const double dpi = painter.device() ? painter.device()->logicalDpiY() : 100;
            const TablePart part =
                partOrEnd(tablePartsOf(context.landscape ? kRowsPerLandscapeSheet : kRowsPerPortraitSheet),
                          context.sheet, out.rowCount);
            outview::drawTable(painter, out, context.look, printTableMetrics(), pageArea, dpi / 100,
                               TableSlice{part.firstRow, part.rows, 0, part.headings});
        }
    } else {
        const TableMetrics metrics = screenTableMetrics(settings.tableFontSizeIndex);
        if (context.target == DrawTarget::Screen) {
            const TableScreenLayout layout = layOutTable(pageArea.toAlignedRect(), settings);
            outview::drawTable(painter, out, context.look, metrics, QRectF(layout.area), 1,
                               screenTableSlice(out, scroll_.firstRow, layout.rowsShown, scroll_.offset));
        } else {
            // A picture shows the part of the table its sheet number names (the first by default).
            const std::vector<TablePart>& parts = tablePartsOf(pictureTableLines(metrics, pageArea.height()));
            // Without any parts the whole table shows, from its first row.
            const TablePart part = parts.empty() ? TablePart{{}, 0, out.rowCount}
                                                 : partOrEnd(parts, std::max(context.sheet, 1), out.rowCount);
            const TableSlice slice{part.firstRow, part.rows, 0, part.headings};
            outview::drawTable(painter, out, context.look, metrics, pageArea, 1, slice);
        }
    }
    painter.setWorldTransform(mapping);
}

bool OutputPainter::contains(double x, double y) const {
    // A table has no plot: it is chosen through its page tab, never by pointing at it.
    if (output_ && output_->isTable())
        return false;
    // Page y grows downward, so the plot spans from plotBottom_ − plotHeight_ at the top to
    // plotBottom_.
    return plotLeft_ <= x && x <= plotLeft_ + plotWidth_ && plotBottom_ - plotHeight_ <= y &&
           y <= plotBottom_;
}

void OutputPainter::zoomPage(QPointF corner1, QPointF corner2) {
    if (!output_ || !output_->isGraph() || !(plotWidth_ > 0) || !(plotHeight_ > 0))
        return;
    // Sorting the corners makes the result the same for a drag in any direction.
    const double smallerX = std::min(corner1.x(), corner2.x()), largerX = std::max(corner1.x(), corner2.x());
    const double smallerY = std::min(corner1.y(), corner2.y()), largerY = std::max(corner1.y(), corner2.y());
    const int xStyle = output_->xStyle, yStyle = output_->yStyle;
    // Both new ends are measured from the old minimum and range.
    if (!(xStyle & kStyleZoomKeepsMaximum))
        x_.maximum = x_.minimum + x_.range * (largerX - plotLeft_) / plotWidth_;
    if (!(xStyle & kStyleZoomKeepsMinimum))
        x_.minimum = x_.minimum + x_.range * (smallerX - plotLeft_) / plotWidth_;
    if (!(yStyle & kStyleZoomKeepsMaximum))
        y_.maximum = y_.minimum + y_.range * (plotBottom_ - smallerY) / plotHeight_;
    if (!(yStyle & kStyleZoomKeepsMinimum))
        y_.minimum = y_.minimum + y_.range * (plotBottom_ - largerY) / plotHeight_;
    chooseSteps(x_, (xStyle & kStyleDateAxis) != 0, output_->intervalMinutes);
    chooseSteps(y_, false, 0);
}

void OutputPainter::zoom(QPointF corner1, QPointF corner2, int clientWidth, int clientHeight) {
    // The tab strip's pixels are not part of the page.
    const int pageHeight = clientHeight - kTabStripPixels;
    if (clientWidth <= 0 || pageHeight <= 0)
        return;
    const auto toPage = [&](QPointF p) {
        // Client pixels scale to page units by kPageUnits over the client size on each axis.
        return QPointF(p.x() * kPageUnits / clientWidth, p.y() * kPageUnits / pageHeight);
    };
    zoomPage(toPage(corner1), toPage(corner2));
}

void OutputPainter::followXAxis(const OutputPainter& leader) {
    // The whole range, steps included, is copied, so a follower shares the leader's x scale until
    // its own ranges are set again.
    x_ = leader.x_;
}

} // namespace tilma::outview
