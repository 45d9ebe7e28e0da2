// The data of the graph kinds the viewer draws: lines, cluster bars, stacked bars, climb & hang, and
// lines with bars. One walk gives their shapes in drawing order, to draw them and to find where a
// legend would cover none of them.

#include "graph_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace tilma::outview::detail {

namespace {

bool hasAllValues(const COutput& out) {
    return out.columns.size() == std::size_t(out.columnCount) &&
           out.values.size() == std::size_t(out.rowCount) * std::size_t(out.columnCount);
}

// A column's line: rows joined in order. A missing value breaks the line; after a fallen value the
// line goes on from 0 at that row.
void walkLine(const COutput& out, int column, DataShapeSink& sink) {
    sink.line(column);
    double previous = kMissingValue;
    for (int r = 0; r < out.rowCount; ++r) {
        const double v = out.value(r, column);
        if (previous != kMissingValue && v != kMissingValue && v != kFallenValue)
            sink.segment({double(r - 1), previous}, {double(r), v});
        previous = v == kFallenValue ? 0 : v;
    }
}

// The bar of one value of a column at row r, from base to top. The gap is a signed 16-bit word in
// the report file: models give -1 for bars that meet without a seam, which reads back as 0xFFFF.
void walkBar(const COutput& out, int column, int r, double base, double top, DataShapeSink& sink) {
    const ColumnRecord& record = out.columns[std::size_t(column)];
    const auto gap = static_cast<std::int16_t>(static_cast<std::uint16_t>(record.pattern));
    sink.bar(column, r, base, r + (100.0 - gap) / 100.0, top);
}

// Per row, the largest value first, so that smaller bars stand in front of larger ones.
void walkClusterBars(const COutput& out, DataShapeSink& sink) {
    std::vector<int> order(std::size_t(out.columnCount));
    for (int r = 0; r < out.rowCount; ++r) {
        std::iota(order.begin(), order.end(), 0);
        // A value that is not a number sorts last, so the order stays a strict one.
        const auto key = [&](int c) {
            const double v = out.value(r, c);
            return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
        for (const int c : order)
            walkBar(out, c, r, 0, out.value(r, c), sink);
    }
}

void walkStackedBars(const COutput& out, DataShapeSink& sink) {
    std::vector<double> base(std::size_t(out.rowCount), 0.0);
    for (int c = 0; c < out.columnCount; ++c)
        for (int r = 0; r < out.rowCount; ++r) {
            const double v = out.value(r, c);
            walkBar(out, c, r, base[std::size_t(r)], base[std::size_t(r)] + v, sink);
            base[std::size_t(r)] += v;
        }
}

// Even columns climb from 0, odd columns hang from the top of the axis.
void walkClimbAndHang(const COutput& out, double top, DataShapeSink& sink) {
    for (int c = 0; c < out.columnCount; ++c)
        for (int r = 0; r < out.rowCount; ++r) {
            const double v = out.value(r, c);
            if (c % 2 == 0)
                walkBar(out, c, r, 0, v, sink);
            else
                walkBar(out, c, r, top - v, top, sink);
        }
}

void walkLinesThenBars(const COutput& out, DataShapeSink& sink) {
    for (int c = 0; c < out.columnCount; c += 2)
        walkLine(out, c, sink);
    for (int c = 1; c < out.columnCount; c += 2)
        for (int r = 0; r < out.rowCount; ++r)
            walkBar(out, c, r, 0, out.value(r, c), sink);
}

// Draws the shapes: lines with each column's pen, bars filled with its colour.
class DataPainter : public DataShapeSink {
public:
    explicit DataPainter(const GraphCanvas& canvas) : canvas_(canvas) {}

    void line(int column) override {
        const ColumnRecord& record = canvas_.output.columns[std::size_t(column)];
        const bool thick = record.flags & kColumnThickLine;
        canvas_.painter.setPen(thick ? canvas_.pen(0, record.pattern, record.colour)
                                     : canvas_.pen(record.pattern, 0, record.colour));
    }
    void segment(QPointF from, QPointF to) override {
        canvas_.clippedLine(canvas_.page(from.x(), from.y()), canvas_.page(to.x(), to.y()));
    }
    void bar(int column, double x1, double base, double x2, double top) override {
        const ColumnRecord& record = canvas_.output.columns[std::size_t(column)];
        canvas_.bar(x1, base, x2, top, QBrush(colourOf(record.colour)), record.flags & kColumnBarBorder);
    }

private:
    const GraphCanvas& canvas_;
};

} // namespace

void walkDataShapes(const COutput& out, double axisTop, DataShapeSink& sink) {
    if (!hasAllValues(out))
        return;
    switch (out.type) {
    case kLineGraph:
        for (int c = 0; c < out.columnCount; ++c)
            walkLine(out, c, sink);
        break;
    case kClusterBarGraph:
        walkClusterBars(out, sink);
        break;
    case kStackedBarGraph:
        walkStackedBars(out, sink);
        break;
    case kClimbHangGraph:
        walkClimbAndHang(out, axisTop, sink);
        break;
    case kLineBarGraph:
        walkLinesThenBars(out, sink);
        break;
    }
}

void drawData(const GraphCanvas& canvas) {
    DataPainter painter(canvas);
    walkDataShapes(canvas.output, canvas.y().maximum, painter);
}

} // namespace tilma::outview::detail
