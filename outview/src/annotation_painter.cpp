// Graphic annotations over a graph: lines, arrows, texts and keys.

#include "graph_canvas.h"
#include "tilma/outview/annotations.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tilma::outview::detail {

namespace {

constexpr double kHorizontalArrowScale = 100;
constexpr double kVerticalArrowScale = 10;
constexpr double kKeyGap = 100;
constexpr double kKeyTextGap = 200;
// Room between the x axis and the lowest line of a legend, clear of the axis pen and tick marks.
constexpr double kLegendAboveAxis = 200;
// Room between a legend in a corner and the plot's edges, beyond the tick marks and the axis line.
constexpr double kLegendInsetX = 200;
constexpr double kLegendInsetY = 120;
// Room kept between a legend's words and the data around them.
constexpr double kLegendAir = 80;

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

// A text hung from the lower left corner of the axes in lines (the models' legends: " Conidia",
// " Ascospore Light", " Ascospore Night" at line offsets 0, 1, 2). Placed as stored its lines would
// lie below the x axis, over the date labels and the bottom title, and run out of the graph.
bool isCornerLegend(const Annotation& a) {
    return a.type == kAnnotationText && a.x1 == kAtAxisMinimum && a.y1 == kAtAxisMinimum &&
           a.lineOffset >= 0 && (a.alignment & kAlignBaseline) == kAlignTop;
}

// A way to lay out the legend: where each entry's words start (their top left corner, in page units,
// in the order of the entries), the box all of them take, and whether they lie on the plot.
struct LegendLayout {
    std::vector<QPointF> at;
    QRectF box;
    bool onPlot = true; // inside the plot (drawn on the plot's colour) or beside it
};

// Counts, for each candidate box, the data shapes that would show through it.
class LegendSpace : public DataShapeSink {
public:
    LegendSpace(const GraphCanvas& canvas, const std::vector<LegendLayout>& layouts)
        : canvas_(canvas), layouts_(layouts), covered_(layouts.size(), 0) {}

    void segment(QPointF from, QPointF to) override {
        const QPointF a = canvas_.page(from.x(), from.y()), b = canvas_.page(to.x(), to.y());
        for (std::size_t i = 0; i < layouts_.size(); ++i)
            if (QPointF inA = a, inB = b; clipSegment(inA, inB, padded(layouts_[i].box)))
                ++covered_[i];
    }
    void bar(int, double x1, double base, double x2, double top) override {
        const AxisRange& x = canvas_.x();
        const AxisRange& y = canvas_.y();
        if (!(x2 > x1) || !(top > base) || x2 < x.minimum || x1 > x.maximum || top < y.minimum ||
            base > y.maximum)
            return; // a bar that is not drawn
        const QRectF drawn(
            canvas_.page(std::clamp(x1, x.minimum, x.maximum), std::clamp(top, y.minimum, y.maximum)),
            canvas_.page(std::clamp(x2, x.minimum, x.maximum), std::clamp(base, y.minimum, y.maximum)));
        for (std::size_t i = 0; i < layouts_.size(); ++i)
            if (drawn.normalized().intersects(padded(layouts_[i].box)))
                ++covered_[i];
    }
    const std::vector<int>& covered() const { return covered_; }

private:
    // A line's width and a little air around the words.
    static QRectF padded(const QRectF& box) {
        return box.adjusted(-kLegendAir, -kLegendAir, kLegendAir, kLegendAir);
    }

    const GraphCanvas& canvas_;
    const std::vector<LegendLayout>& layouts_;
    std::vector<int> covered_;
};

// The legend's entries, sorted by their line offsets, with the widths of their words.
struct LegendEntries {
    const std::vector<Annotation>& annotations; // all of the graph's
    std::vector<const Annotation*> entries;
    std::vector<double> widths;
    double line = 0;

    // The width of entries [first, last) side by side, a line's height apart.
    double rowWidth(std::size_t first, std::size_t last) const {
        double width = 0;
        for (std::size_t i = first; i < last; ++i)
            width += widths[i] + (i > first ? line : 0);
        return width;
    }
    // Entries [first, last) side by side from `left` on the line whose top is `top`.
    void putRow(LegendLayout& layout, std::size_t first, std::size_t last, double left, double top) const {
        if (first >= last)
            return;
        const QRectF row(left, top, rowWidth(first, last), line);
        layout.box = layout.box.isNull() ? row : layout.box.united(row);
        for (std::size_t i = first; i < last; ++i) {
            layout.at.push_back({left, top});
            left += widths[i] + line;
        }
    }
};

LegendEntries legendEntries(const GraphCanvas& canvas, const std::vector<Annotation>& annotations) {
    LegendEntries legend{annotations, {}, {}, 0};
    for (const Annotation& a : annotations)
        if (isCornerLegend(a))
            legend.entries.push_back(&a);
    std::stable_sort(legend.entries.begin(), legend.entries.end(),
                     [](const Annotation* a, const Annotation* b) { return a->lineOffset < b->lineOffset; });
    legend.line = 8 * canvas.fontUnit;
    for (const Annotation* a : legend.entries)
        legend.widths.push_back(canvas.textWidth(a->text, legend.line));
    return legend;
}

// The places the legend may take, in the order tried: the corners of the plot (top right, top left,
// bottom right, bottom left), its lines stacked and then side by side. Each is checked against the data.
std::vector<LegendLayout> cornerLayouts(const GraphCanvas& canvas, const LegendEntries& legend) {
    const double line = legend.line;
    const QRectF plot = canvas.plot();
    const int lines = legend.entries.back()->lineOffset + 1;
    const std::size_t n = legend.entries.size();
    double stackedWidth = 0;
    for (const double width : legend.widths)
        stackedWidth = std::max(stackedWidth, width);
    std::vector<LegendLayout> corners;
    for (const bool row : {false, true}) {
        const QSizeF size(row ? legend.rowWidth(0, n) : stackedWidth, row ? line : lines * line);
        if (size.width() + 2 * kLegendInsetX > plot.width() ||
            size.height() + 2 * kLegendInsetY > plot.height())
            continue;
        const double left = plot.left() + kLegendInsetX, right = plot.right() - kLegendInsetX - size.width();
        const double top = plot.top() + kLegendInsetY, bottom = plot.bottom() - kLegendInsetY - size.height();
        for (const QPointF corner :
             {QPointF(right, top), QPointF(left, top), QPointF(right, bottom), QPointF(left, bottom)}) {
            LegendLayout layout;
            if (row)
                legend.putRow(layout, 0, n, corner.x(), corner.y());
            else
                for (const Annotation* a : legend.entries)
                    layout.at.push_back({corner.x(), corner.y() + a->lineOffset * line});
            layout.box = QRectF(corner, size);
            corners.push_back(std::move(layout));
        }
    }
    return corners;
}

// Beside the plot, on the title's line: every entry to the right of the title, or to its left, or the
// first ones to its left and the rest to its right; nothing when they do not fit beside the title.
std::optional<LegendLayout> besideTitle(const GraphCanvas& canvas, const LegendEntries& legend) {
    const double line = legend.line;
    const QRectF plot = canvas.plot();
    const double titleHalf = canvas.textWidth(canvas.output.title, 12 * canvas.fontUnit) / 2;
    const double centre = plot.left() + plot.width() / 2;
    const double top = plot.top() - kTitleGap - line;
    const std::size_t n = legend.entries.size();
    std::vector<std::size_t> splits{0, n};
    for (std::size_t k = 1; k < n; ++k)
        splits.push_back(k);
    for (const std::size_t k : splits) {
        const double leftWidth = legend.rowWidth(0, k), rightWidth = legend.rowWidth(k, n);
        if ((k < n && plot.right() - rightWidth < centre + titleHalf + line) ||
            (k > 0 && plot.left() + leftWidth > centre - titleHalf - line))
            continue;
        LegendLayout layout;
        layout.onPlot = false;
        legend.putRow(layout, 0, k, plot.left(), top);
        legend.putRow(layout, k, n, plot.right() - rightWidth, top);
        return layout;
    }
    return std::nullopt;
}

// The entries flowed into rows as wide as the plot: the number of rows, and the layout with the first
// row's top at `top`.
LegendLayout inRows(const GraphCanvas& canvas, const LegendEntries& legend, double top, int& rows) {
    const QRectF plot = canvas.plot();
    LegendLayout layout;
    layout.onPlot = false;
    rows = 0;
    for (std::size_t first = 0; first < legend.entries.size(); ++rows) {
        std::size_t last = first + 1;
        while (last < legend.entries.size() && legend.rowWidth(first, last + 1) <= plot.width())
            ++last;
        legend.putRow(layout, first, last, plot.left(), top + rows * legend.line);
        first = last;
    }
    return layout;
}

// A place where no data shows through the legend: a corner of the plot, else beside the title.
std::optional<LegendLayout> freePlace(const GraphCanvas& canvas, const LegendEntries& legend,
                                      std::vector<LegendLayout>& corners, std::vector<int>& covered) {
    corners = cornerLayouts(canvas, legend);
    LegendSpace space(canvas, corners);
    walkDataShapes(canvas.output, canvas.y().maximum, space);
    // Marker lines drawn over the data (a seam, a threshold) should not run through the words either.
    for (const Annotation& a : legend.annotations)
        if (a.type == kAnnotationLine)
            space.segment({onAxis(a.x1, canvas.x()), onAxis(a.y1, canvas.y())},
                          {onAxis(a.x2, canvas.x()), onAxis(a.y2, canvas.y())});
    covered = space.covered();
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (covered[i] == 0)
            return corners[i];
    return besideTitle(canvas, legend);
}

// Where the corner legend goes: the first free corner of the plot, its lines stacked or else side by
// side; failing that beside the title; failing that in rows of the band kept above the plot for it
// (legendBand); without a band, the corner that covers the fewest data.
LegendLayout placeLegend(const GraphCanvas& canvas, const LegendEntries& legend) {
    const QRectF plot = canvas.plot();
    if (const double band = canvas.frame.legendBand(); band > 0) {
        int rows = 0;
        return inRows(canvas, legend, plot.top() - band, rows);
    }
    std::vector<LegendLayout> corners;
    std::vector<int> covered;
    if (auto free = freePlace(canvas, legend, corners, covered))
        return *free;
    if (corners.empty()) { // not even one line fits the plot: stacked from the x axis up, as before
        LegendLayout layout;
        const double top =
            plot.bottom() - kLegendAboveAxis - (legend.entries.back()->lineOffset + 1) * legend.line;
        for (const Annotation* a : legend.entries)
            layout.at.push_back({plot.left(), top + a->lineOffset * legend.line});
        return layout;
    }
    return corners[std::size_t(std::min_element(covered.begin(), covered.end()) - covered.begin())];
}

void drawCornerLegend(const GraphCanvas& canvas, const LegendEntries& legend) {
    if (legend.entries.empty())
        return;
    const LegendLayout layout = placeLegend(canvas, legend);
    for (std::size_t i = 0; i < legend.entries.size(); ++i) {
        const Annotation& a = *legend.entries[i];
        // On the plot's own colour, so that grid lines do not run through the words.
        if (layout.onPlot)
            canvas.painter.fillRect(QRectF(layout.at[i], QSizeF(legend.widths[i], legend.line)),
                                    plotBackground(canvas));
        canvas.text(layout.at[i], a.text, legend.line, kAlignLeft | kAlignTop, colourOf(a.textColour));
    }
}

// Texts other than the corner legend stay where they are anchored.
void drawText(const GraphCanvas& canvas, const Annotation& a) {
    const double x = onAxis(a.x1, canvas.x()), y = onAxis(a.y1, canvas.y());
    if (!within(x, canvas.x()) || !within(y, canvas.y()))
        return;
    const double line = 8 * canvas.fontUnit;
    canvas.text({canvas.frame.pageX(x), canvas.frame.pageY(y) + a.lineOffset * line}, a.text, line,
                a.alignment, colourOf(a.textColour));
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
    for (const Annotation& a : annotations) {
        switch (a.type) {
        case kAnnotationLine:
            drawLine(canvas, a);
            break;
        case kAnnotationHorizontalArrow:
            drawHorizontalArrow(canvas, a);
            break;
        case kAnnotationText:
            if (!isCornerLegend(a))
                drawText(canvas, a);
            break;
        case kAnnotationVerticalArrow:
            drawVerticalArrow(canvas, a);
            break;
        case kAnnotationKey:
            drawKey(canvas, a);
            break;
        }
    }
    drawCornerLegend(canvas, legendEntries(canvas, annotations));
}

double legendBand(const GraphCanvas& canvas) {
    const std::vector<Annotation> annotations = parseAnnotations(canvas.output.annotations);
    const LegendEntries legend = legendEntries(canvas, annotations);
    if (legend.entries.empty())
        return 0;
    std::vector<LegendLayout> corners;
    std::vector<int> covered;
    if (freePlace(canvas, legend, corners, covered))
        return 0;
    int rows = 0;
    inRows(canvas, legend, 0, rows);
    const double band = rows * legend.line + kLegendInsetY;
    // A plot left lower than a line would show nothing: the legend covers the least there instead.
    return canvas.plot().height() - band >= legend.line ? band : 0;
}

} // namespace tilma::outview::detail
