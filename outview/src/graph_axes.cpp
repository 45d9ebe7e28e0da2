// Background, titles, axes and frame of a graph.

#include "graph_canvas.h"

#include <cmath>
#include <limits>

namespace tilma::outview::detail {

namespace {

constexpr double kTickHalf = 100;
constexpr double kLabelGap = 200;
constexpr double kLabelSpacing = 150; // least room between two x labels
constexpr double kYLabelBaselineDrop = 180;
constexpr double kTitleStrip = 2400;
constexpr double kThickPen = 100;
constexpr long long kLargestStride = 1000000;
// Two y labels stand at least this many label heights apart.
constexpr double kLabelRoom = 1.25;

QPen gridPen(const GraphCanvas& canvas) {
    return canvas.settings.gridStyle == 0 ? QPen(Qt::black, 0, Qt::DotLine)
                                          : canvas.pen(0, kThickPen, kBlack);
}

// Page units from one y value to a value `step` above it.
double yStepOnPage(const GraphCanvas& canvas, double step) {
    const AxisRange& y = canvas.y();
    return std::abs(canvas.frame.pageY(y.minimum + step) - canvas.frame.pageY(y.minimum));
}

// Which y labels stand: every one when a label step leaves room for a label's height and a little air,
// else only those at multiples of 2, 5, 10, 20, 50 ... steps, the fewest that part them so (a low
// plot, or a large font).
long long yLabelStride(const GraphCanvas& canvas, double labelHeight) {
    const double step = yStepOnPage(canvas, canvas.y().major);
    if (!(step > 0) || !std::isfinite(step))
        return 1;
    constexpr long long kStrides[] = {1, 2, 5};
    for (long long scale = 1; scale < kLargestStride; scale *= 10)
        for (const long long stride : kStrides)
            if (stride * scale * step >= kLabelRoom * labelHeight)
                return stride * scale;
    return kLargestStride;
}

// Whether `v` is a multiple of `step` (within the rounding of the marks' positions).
bool onStep(double v, double step) {
    return std::abs(v / step - std::round(v / step)) < 1e-6;
}

} // namespace

QColor plotBackground(const GraphCanvas& canvas) {
    const bool greyPlot = canvas.context.target != DrawTarget::Print && canvas.settings.axisStyle == 1;
    return colourOf(greyPlot ? kPageGrey : kWhite);
}

void drawBackgroundAndTitles(const GraphCanvas& canvas) {
    QPainter& p = canvas.painter;
    const OutputPainter::Region& region = canvas.frame.region();
    const bool print = canvas.context.target == DrawTarget::Print;
    if (!print)
        p.fillRect(QRectF(QPointF(region.left, region.top), QPointF(region.right, region.bottom)),
                   colourOf(kPageGrey));
    const QRectF plot = canvas.plot();
    if (plot.width() > 0 && plot.height() > 0)
        p.fillRect(plot, plotBackground(canvas));
    const double a = canvas.fontUnit;
    const double centre = plot.left() + plot.width() / 2;
    canvas.text({centre, plot.top() - canvas.frame.legendBand() - kTitleGap}, canvas.output.title, 12 * a,
                kAlignCenter | kAlignBottom);
    canvas.text({centre, plot.bottom() + 10 * a}, canvas.output.bottomTitle, 8 * a, kAlignCenter | kAlignTop);
    canvas.upwardText({plot.left() - kTitleStrip, plot.top() + plot.height() / 2}, canvas.output.leftTitle,
                      8 * a);
}

void drawAxes(const GraphCanvas& canvas) {
    QPainter& p = canvas.painter;
    const QRectF plot = canvas.plot();
    const bool gridLines = canvas.settings.gridStyle == 0;
    const double labelHeight = 8 * canvas.fontUnit;
    const AxisRange& x = canvas.x();
    const AxisRange& y = canvas.y();

    const AxisMarks xMarks = xAxisMarks(canvas.output, x);
    p.setPen(gridPen(canvas));
    for (const double v : xMarks.lines) {
        if (gridLines)
            canvas.clippedLine(canvas.page(v, y.minimum), canvas.page(v, y.maximum));
        else
            p.drawLine(QPointF(canvas.frame.pageX(v), plot.bottom() - kTickHalf),
                       QPointF(canvas.frame.pageX(v), plot.bottom() + kTickHalf));
    }
    // Labels centred on their marks; one that would run into the label before it or out of the
    // graph's region is left out (month starts lie closer than a label is wide on a year's axis).
    double labelsEnd = -std::numeric_limits<double>::infinity();
    for (const auto& label : xMarks.labels) {
        const double at = canvas.frame.pageX(label.at);
        const double half = canvas.textWidth(label.text, labelHeight) / 2;
        if (at - half < labelsEnd + kLabelSpacing || at + half > canvas.frame.region().right)
            continue;
        canvas.text({at, plot.bottom() + kLabelGap}, label.text, labelHeight, kAlignCenter | kAlignTop);
        labelsEnd = at + half;
    }

    const AxisMarks yMarks = yAxisMarks(canvas.output, y);
    p.setPen(gridPen(canvas));
    // Marks closer than half a label's height would run into a comb: they stand at the label step.
    const bool crowded = yStepOnPage(canvas, y.minor) < labelHeight / 2;
    for (const double v : yMarks.lines) {
        if (crowded && y.major > 0 && !onStep(v, y.major))
            continue;
        if (gridLines)
            canvas.clippedLine(canvas.page(x.minimum, v), canvas.page(x.maximum, v));
        else
            p.drawLine(QPointF(plot.left() - kTickHalf, canvas.frame.pageY(v)),
                       QPointF(plot.left() + kTickHalf, canvas.frame.pageY(v)));
    }
    const long long every = yLabelStride(canvas, labelHeight);
    for (const auto& label : yMarks.labels) {
        if (std::llround(label.at / y.major) % every != 0)
            continue;
        canvas.text({plot.left() - kLabelGap, canvas.frame.pageY(label.at) + kYLabelBaselineDrop}, label.text,
                    labelHeight, kAlignRight | kAlignBaseline);
    }
}

void drawFrame(const GraphCanvas& canvas) {
    QPainter& p = canvas.painter;
    const QRectF plot = canvas.plot();
    p.setPen(canvas.pen(0, kThickPen, kBlack));
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (canvas.settings.axisStyle == 0) {
        p.drawLine(plot.bottomRight(), plot.topRight());
        p.drawLine(plot.topRight(), plot.topLeft());
    }
}

} // namespace tilma::outview::detail
