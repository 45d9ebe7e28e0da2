// The data of the graph kinds the viewer draws: lines, cluster bars, stacked bars, climb & hang, and
// lines with bars.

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
void drawLine(const GraphCanvas& canvas, int column) {
    const COutput& out = canvas.output;
    const ColumnRecord& record = out.columns[std::size_t(column)];
    const bool thick = record.flags & kColumnThickLine;
    canvas.painter.setPen(thick ? canvas.pen(0, record.pattern, record.colour)
                                : canvas.pen(record.pattern, 0, record.colour));
    double previous = kMissingValue;
    for (int r = 0; r < out.rowCount; ++r) {
        const double v = out.value(r, column);
        if (previous != kMissingValue && v != kMissingValue && v != kFallenValue)
            canvas.clippedLine(canvas.page(r - 1, previous), canvas.page(r, v));
        previous = v == kFallenValue ? 0 : v;
    }
}

// The bar of one value of a column at row r, from base to top. The gap is a signed 16-bit word in
// the report file: models give -1 for bars that meet without a seam, which reads back as 0xFFFF.
void drawBar(const GraphCanvas& canvas, int column, int r, double base, double top) {
    const ColumnRecord& record = canvas.output.columns[std::size_t(column)];
    const auto gap = static_cast<std::int16_t>(static_cast<std::uint16_t>(record.pattern));
    const double width = (100.0 - gap) / 100.0;
    canvas.bar(r, base, r + width, top, QBrush(colourOf(record.colour)), record.flags & kColumnBarBorder);
}

// Per row, the largest value first, so that smaller bars stand in front of larger ones.
void drawClusterBars(const GraphCanvas& canvas) {
    const COutput& out = canvas.output;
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
            drawBar(canvas, c, r, 0, out.value(r, c));
    }
}

void drawStackedBars(const GraphCanvas& canvas) {
    const COutput& out = canvas.output;
    std::vector<double> base(std::size_t(out.rowCount), 0.0);
    for (int c = 0; c < out.columnCount; ++c)
        for (int r = 0; r < out.rowCount; ++r) {
            const double v = out.value(r, c);
            drawBar(canvas, c, r, base[std::size_t(r)], base[std::size_t(r)] + v);
            base[std::size_t(r)] += v;
        }
}

// Even columns climb from 0, odd columns hang from the top of the axis.
void drawClimbAndHang(const GraphCanvas& canvas) {
    const COutput& out = canvas.output;
    const double top = canvas.y().maximum;
    for (int c = 0; c < out.columnCount; ++c)
        for (int r = 0; r < out.rowCount; ++r) {
            const double v = out.value(r, c);
            if (c % 2 == 0)
                drawBar(canvas, c, r, 0, v);
            else
                drawBar(canvas, c, r, top - v, top);
        }
}

void drawLinesThenBars(const GraphCanvas& canvas) {
    const COutput& out = canvas.output;
    for (int c = 0; c < out.columnCount; c += 2)
        drawLine(canvas, c);
    for (int c = 1; c < out.columnCount; c += 2)
        for (int r = 0; r < out.rowCount; ++r)
            drawBar(canvas, c, r, 0, out.value(r, c));
}

} // namespace

void drawData(const GraphCanvas& canvas) {
    const COutput& out = canvas.output;
    if (!hasAllValues(out))
        return;
    switch (out.type) {
    case kLineGraph:
        for (int c = 0; c < out.columnCount; ++c)
            drawLine(canvas, c);
        break;
    case kClusterBarGraph:
        drawClusterBars(canvas);
        break;
    case kStackedBarGraph:
        drawStackedBars(canvas);
        break;
    case kClimbHangGraph:
        drawClimbAndHang(canvas);
        break;
    case kLineBarGraph:
        drawLinesThenBars(canvas);
        break;
    }
}

} // namespace tilma::outview::detail
