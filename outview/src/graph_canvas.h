#pragma once

#include "tilma/outview/output_painter.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <cstdint>
#include <string>

// Drawing helpers shared by the parts of a graph: the platform's colour, pen, brush and text-align
// codes, clipping to the plot, bars and texts in page units.
namespace tilma::outview::detail {

// Text-align flags as stored in reports.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignCenter = 6;
inline constexpr int kAlignTop = 0;
inline constexpr int kAlignBottom = 8;
inline constexpr int kAlignBaseline = 24;

// The graph's title stands on a line this many page units above the plot.
inline constexpr double kTitleGap = 100;

inline constexpr std::uint32_t kPageGrey = 0x02C0C0C0;
inline constexpr std::uint32_t kWhite = 0x02FFFFFF;
inline constexpr std::uint32_t kBlack = 0x02000000;

// 0x02BBGGRR to a colour.
QColor colourOf(std::uint32_t value);
// Pen styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none; width in page units, 0 for
// the thinnest line the device draws.
QPen penOf(int style, double width, std::uint32_t colour);
// Brush styles 0 solid, 1 none, 2 hatched with hatch 0 horizontal, 1 vertical, 2 falling diagonal,
// 3 rising diagonal, 4 cross, 5 diagonal cross.
QBrush brushOf(int style, std::uint32_t colour, int hatch);

// A font of `face` whose whole character cell is `cellHeight` device units high.
QFont fontOfCellHeight(const std::string& face, double cellHeight);
// A Windows-1252 text of a report as Qt shows it.
QString fromSuiteText(const std::string& text);

// Keeps coordinates handed to the device within a few pages of the page, whatever a damaged report
// holds.
double bounded(double pageUnits);

// Cuts the segment from a to b to the part inside `box` (all in one unit); false, leaving them as
// they were, when no part of it lies inside or an end is not a finite point.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box);

// One graph being drawn: the painter (mapped onto page units), the output, its axes and plot.
struct GraphCanvas {
    QPainter& painter;
    const OutputPainter& frame;
    const COutput& output;
    const DrawSettings& settings;
    const DrawContext& context;
    double fontUnit;
    // One device pixel in page units.
    double pixelX, pixelY;
    // Whether bars are stretched by a pixel to meet their neighbours (not in embedded pictures).
    bool extendBars;

    const AxisRange& x() const { return frame.x(); }
    const AxisRange& y() const { return frame.y(); }
    QRectF plot() const { return frame.plot(); }
    QPointF page(double vx, double vy) const { return {frame.pageX(vx), frame.pageY(vy)}; }

    // A pen as penOf gives it, at least one device pixel wide.
    QPen pen(int style, double width, std::uint32_t colour) const;
    // A segment in page units clipped to the plot; nothing when it misses the plot.
    void clippedLine(QPointF a, QPointF b) const;
    // A bar from (x1, y1) to (x2, y2) in axis units, y1 the base; skipped when it lies wholly beyond
    // one side or has no width or height, otherwise clamped to the plot.
    void bar(double x1, double y1, double x2, double y2, const QBrush& fill, bool outline) const;
    // A text at a page point, `height` page units high, placed by text-align flags.
    void text(QPointF at, const std::string& text, double height, int align,
              const QColor& colour = Qt::black) const;
    // The width in page units of a text `height` page units high, as text() draws it.
    double textWidth(const std::string& text, double height) const;
    // A text rotated a quarter turn (reading upward), centred on `at` along its length, its top at at.x.
    void upwardText(QPointF at, const std::string& text, double height) const;
};

// The colour the plot area is filled with (grey on screen in the axis style, else white).
QColor plotBackground(const GraphCanvas& canvas);

// Receives the data of a graph as the kinds draw it, in drawing order, in axis units.
class DataShapeSink {
public:
    virtual ~DataShapeSink() = default;
    // The line of a column starts; its segments follow.
    virtual void line(int /*column*/) {}
    virtual void segment(QPointF from, QPointF to) = 0;
    // A bar of a column from x1 to x2 and from its base up to its top (the top may lie below the base).
    virtual void bar(int column, double x1, double base, double x2, double top) = 0;
};
// Walks the data of the graph kinds that draw data; `axisTop` is the y axis maximum, which the bars
// hanging from the top of a climb & hang graph start from.
void walkDataShapes(const COutput& output, double axisTop, DataShapeSink& sink);

// The parts of a graph, in drawing order.
void drawBackgroundAndTitles(const GraphCanvas& canvas);
void drawAxes(const GraphCanvas& canvas);
void drawData(const GraphCanvas& canvas);
void drawAnnotations(const GraphCanvas& canvas);
// The height to keep free above the plot for the corner legend (0 when it has a place clear of the data
// in the plot or beside the title, or no legend), for the plot as laid out without it.
double legendBand(const GraphCanvas& canvas);
void drawFrame(const GraphCanvas& canvas);

} // namespace tilma::outview::detail
