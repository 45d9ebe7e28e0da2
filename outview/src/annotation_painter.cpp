// Graphic annotations over a graph: lines, arrows, texts and keys.

#include "graph_canvas.h"
#include "tilma/outview/annotations.h"

#include <algorithm>
#include <cmath>

namespace tilma::outview::detail {

namespace {

constexpr double kHorizontalArrowScale = 100;
constexpr double kVerticalArrowScale = 10;
constexpr double kKeyGap = 100;
constexpr double kKeyTextGap = 200;
// Room between the x axis and the lowest line of a legend, clear of the axis pen and tick marks.
constexpr double kLegendAboveAxis = 200;

// The axis ends stand in for the two marker values.
double onAxis(double v, const AxisRange& axis) {
    if (v == kAtAxisMinimum)
        return axis.minimum;
    if (v == kAtAxisMaximum)
        return axis.maximum;
    return v;
}

bool within(double v, const AxisRange& axis) {
    return axis.minimum <= v && v <= axis.maximum;
}

// An arrow from `from` to `to` (page units) with a shaft 2s thick; a head is a triangle 4s wide whose
// base lies 2s inward from its tip; an end without head is square.
QPolygonF arrowOutline(QPointF from, QPointF to, double s, bool headFrom, bool headTo) {
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF d = length > 0 ? (to - from) / length : QPointF(1, 0);
    const QPointF n(-d.y(), d.x());
    QPolygonF outline;
    const auto end = [&](QPointF tip, QPointF inward, bool head, bool firstSide) {
        const QPointF side = firstSide ? n : -n;
        if (!head) {
            outline << tip - side * s << tip + side * s;
            return;
        }
        const QPointF base = tip + inward * (2 * s);
        outline << base - side * s << base - side * (2 * s) << tip << base + side * (2 * s)
                << base + side * s;
    };
    // Around the outline: along one side to the far end, round it, and back along the other side.
    end(from, d, headFrom, false);
    end(to, -d, headTo, true);
    return outline;
}

void fillArrow(const GraphCanvas& canvas, const Annotation& a, const QPolygonF& outline) {
    QPolygonF kept;
    for (const QPointF& p : outline)
        kept << QPointF(bounded(p.x()), bounded(p.y()));
    canvas.painter.setPen(canvas.pen(a.penStyle, a.penWidth, a.penColour));
    canvas.painter.setBrush(brushOf(a.brushStyle, a.brushColour, a.brushHatch));
    canvas.painter.drawPolygon(kept);
}

void drawLine(const GraphCanvas& canvas, const Annotation& a) {
    const double width = a.penWidth < 2 ? a.penWidth : a.penWidth * 50.0;
    canvas.painter.setPen(canvas.pen(a.penStyle, width, a.penColour));
    canvas.clippedLine(canvas.page(onAxis(a.x1, canvas.x()), onAxis(a.y1, canvas.y())),
                       canvas.page(onAxis(a.x2, canvas.x()), onAxis(a.y2, canvas.y())));
}

// Both ends carry a head, except an end cut back to the axis range.
void drawHorizontalArrow(const GraphCanvas& canvas, const Annotation& a) {
    const AxisRange& x = canvas.x();
    double x1 = onAxis(a.x1, x), x2 = onAxis(a.x2, x);
    if (x1 > x2)
        std::swap(x1, x2);
    if (x2 < x.minimum || x1 > x.maximum || !std::isfinite(x1) || !std::isfinite(x2))
        return;
    const bool headFrom = x1 >= x.minimum, headTo = x2 <= x.maximum;
    x1 = std::max(x1, x.minimum);
    x2 = std::min(x2, x.maximum);
    const double s = a.size * kHorizontalArrowScale;
    const double centre = canvas.frame.pageY(onAxis(a.y1, canvas.y())) + 2 * s;
    fillArrow(canvas, a,
              arrowOutline({canvas.frame.pageX(x1), centre}, {canvas.frame.pageX(x2), centre}, s, headFrom,
                           headTo));
}

void drawVerticalArrow(const GraphCanvas& canvas, const Annotation& a) {
    const AxisRange& y = canvas.y();
    const double x = onAxis(a.x1, canvas.x());
    const double y1 = onAxis(a.y1, y), y2 = onAxis(a.y2, y);
    if (!within(x, canvas.x()) || y2 < y.minimum || y1 > y.maximum)
        return;
    const double s = a.size * kVerticalArrowScale;
    const double px = canvas.frame.pageX(x);
    fillArrow(canvas, a,
              arrowOutline({px, canvas.frame.pageY(y1)}, {px, canvas.frame.pageY(y2)}, s, a.heads & 1,
                           a.heads & 2));
}

// A text hung from the lower left corner of the axes in lines (the orchard models' legends: " Conidia",
// " Ascospore Light", " Ascospore Night" at line offsets 0, 1, 2). Placed as stored its lines would
// lie below the x axis, over the date labels and the bottom title, and run out of the graph.
bool isCornerLegend(const Annotation& a) {
    return a.type == kAnnotationText && a.x1 == kAtAxisMinimum && a.y1 == kAtAxisMinimum &&
           a.lineOffset >= 0 && (a.alignment & kAlignBaseline) == kAlignTop;
}

// `legendLines`: the lines of the graph's corner legend (the largest line offset + 1). Its lines are
// stacked upward inside the plot from just above the x axis, in their order, each on the plot's own
// colour so that the data lines drawn before it do not run through its words; other texts stay where
// they are anchored.
void drawText(const GraphCanvas& canvas, const Annotation& a, int legendLines) {
    const double x = onAxis(a.x1, canvas.x()), y = onAxis(a.y1, canvas.y());
    if (!within(x, canvas.x()) || !within(y, canvas.y()))
        return;
    const double line = 8 * canvas.fontUnit;
    double top = canvas.frame.pageY(y) + a.lineOffset * line;
    if (isCornerLegend(a)) {
        top = canvas.plot().bottom() - kLegendAboveAxis - (legendLines - a.lineOffset) * line;
        const double left = canvas.frame.pageX(x);
        canvas.painter.fillRect(
            QRectF(QPointF(left, top), QPointF(left + canvas.textWidth(a.text, line), top + line)),
            plotBackground(canvas));
    }
    canvas.text({canvas.frame.pageX(x), top}, a.text, line, a.alignment, colourOf(a.textColour));
}

void drawKey(const GraphCanvas& canvas, const Annotation& a) {
    const double x = onAxis(a.x1, canvas.x()), y = onAxis(a.y1, canvas.y());
    if (!within(x, canvas.x()) || !within(y, canvas.y()))
        return;
    const double unit = canvas.fontUnit;
    const double px = canvas.frame.pageX(x);
    const double top = bounded(canvas.frame.pageY(y) + a.lineOffset * 8 * unit);
    canvas.painter.setPen(QPen(Qt::black, 0));
    canvas.painter.setBrush(brushOf(a.brushStyle, a.brushColour, a.brushHatch));
    canvas.painter.drawRect(
        QRectF(QPointF(px + kKeyGap, top), QPointF(px + kKeyGap + 14 * unit, top + 7 * unit)));
    canvas.text({px + kKeyTextGap + 14 * unit, top}, a.text, 8 * unit, kAlignLeft | kAlignTop);
}

} // namespace

void drawAnnotations(const GraphCanvas& canvas) {
    const std::vector<Annotation> annotations = parseAnnotations(canvas.output.annotations);
    int legendLines = 0;
    for (const Annotation& a : annotations)
        if (isCornerLegend(a))
            legendLines = std::max(legendLines, a.lineOffset + 1);
    for (const Annotation& a : annotations) {
        switch (a.type) {
        case kAnnotationLine:
            drawLine(canvas, a);
            break;
        case kAnnotationHorizontalArrow:
            drawHorizontalArrow(canvas, a);
            break;
        case kAnnotationText:
            drawText(canvas, a, legendLines);
            break;
        case kAnnotationVerticalArrow:
            drawVerticalArrow(canvas, a);
            break;
        case kAnnotationKey:
            drawKey(canvas, a);
            break;
        }
    }
}

} // namespace tilma::outview::detail
