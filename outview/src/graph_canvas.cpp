// Colours, pens, brushes, clipping, bars and texts of graph drawing.

#include "graph_canvas.h"

#include "tilma/platform/cp1252.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tilma::outview::detail {

namespace {

// A font's height counts its whole cell; the em size Qt asks for is a little smaller.
constexpr double kEmPerCellHeight = 0.87;
// The largest size, in page units, that bounded() passes on to the device; fontOfCellHeight also
// caps a cell height at it, in device units, before converting it to a pixel size.
constexpr double kCoordinateLimit = 1e6;

// The font for a text `height` page units high, in device pixels of the painter's current mapping.
QFont fontFor(const GraphCanvas& canvas, double height, double deviceUnitsPerPageUnit) {
    // The page height times the vertical device scale gives the cell in device pixels: 200 page
    // units at 0.5 pixels per unit is a 100-pixel cell, asked for as an 87-pixel em.
    return fontOfCellHeight(canvas.context.look.graphicsFace, height * deviceUnitsPerPageUnit);
}

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

QFont fontOfCellHeight(const std::string& face, double cellHeight) {
    QFont font(QString::fromStdString(face));
    // Capping before the multiply keeps lround inside int range, and the floor of 1 gives a usable
    // font for zero, negative or tiny heights: a 0.2-pixel cell rounds to 0 and becomes 1.
    font.setPixelSize(
        std::max(1, int(std::lround(std::min(cellHeight, kCoordinateLimit) * kEmPerCellHeight))));
    return font;
}

QString fromSuiteText(const std::string& text) {
    // The report's Windows-1252 bytes become UTF-8 first, since fromStdString reads its input as
    // UTF-8.
    return QString::fromStdString(platform::cp1252ToUtf8(text));
}

QColor colourOf(std::uint32_t value) {
    // The low byte is red, then green, then blue, and the top byte is ignored: kPageGrey
    // 0x02C0C0C0 gives (192, 192, 192).
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QPen penOf(int style, double width, std::uint32_t colour) {
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pen(colourOf(colour));
    pen.setWidthF(std::clamp(width, 0.0, kPageUnits));
    // A style outside 0 to 5 falls back to a solid line.
    pen.setStyle(style >= 0 && style < 6 ? kStyles[style] : Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QBrush brushOf(int style, std::uint32_t colour, int hatch) {
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // An unknown brush style fills solid, and style 2 with a hatch outside 0 to 5 also fills
    // solid.
    switch (style) {
    case 1:
        return Qt::NoBrush;
    case 2:
        return QBrush(colourOf(colour), hatch >= 0 && hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    default:
        return QBrush(colourOf(colour));
    }
}

double bounded(double pageUnits) {
    // Infinite and NaN values become 0 rather than a limit; 5e6 becomes 1e6.
    return std::isfinite(pageUnits) ? std::clamp(pageUnits, -kCoordinateLimit, kCoordinateLimit) : 0.0;
}

QPen GraphCanvas::pen(int style, double width, std::uint32_t colour) const {
    // A width thinner than one device pixel in either direction becomes 0, the device's thinnest
    // line, so that it still shows. When the painter is unmapped both pixel sizes are 0 and every
    // width is kept.
    return penOf(style, width < std::max(pixelX, pixelY) ? 0 : width, colour);
}

bool clipSegment(QPointF& a, QPointF& b, const QRectF& box) {
    if (!finite(a) || !finite(b))
        return false;
    // Each end beyond an edge moves onto it along the segment; what lies wholly beyond is dropped.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // t0 and t1 are the fractions of the segment still kept, measured from a; the whole segment to
    // start with.
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    // For edge i (left, right, top, bottom), the point at t lies on the inner side when p[i]·t ≤
    // q[i].
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge lies wholly inside or wholly outside it, depending on
        // the sign of q.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, raising the start; a positive p
        // means it leaves, lowering the end.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // b is set first because it is measured from the old a. For example, (−10, 5) to (10, 5) in a
    // 0..20 by 0..10 box gives t0 0.5 and t1 1, so the result is (0, 5) to (10, 5).
    b = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
    a = QPointF(a.x() + t0 * dx, a.y() + t0 * dy);
    return true;
}

void GraphCanvas::clippedLine(QPointF a, QPointF b) const {
    if (clipSegment(a, b, plot()))
        painter.drawLine(a, b);
}

void GraphCanvas::bar(double x1, double y1, double x2, double y2, const QBrush& fill, bool outline) const {
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
        return;
    const AxisRange& ax = x();
    const AxisRange& ay = y();
    // Only a bar with x1 < x2 and y1 < y2 that reaches into the axis ranges goes on.
    if ((x1 < ax.minimum && x2 < ax.minimum) || (x1 > ax.maximum && x2 > ax.maximum) ||
        (y1 < ay.minimum && y2 < ay.minimum) || (y1 > ay.maximum && y2 > ay.maximum) || x2 <= x1 || y1 >= y2)
        return;
    // Each end is clamped to its axis, so a bar partly outside is cut at the plot edge; y2 is the
    // top, and it gives the upper page corner.
    const QPointF topLeft =
        page(std::clamp(x1, ax.minimum, ax.maximum), std::clamp(y2, ay.minimum, ay.maximum));
    const QPointF baseRight =
        page(std::clamp(x2, ax.minimum, ax.maximum), std::clamp(y1, ay.minimum, ay.maximum));
    // Stretched to the right and down so that neighbouring bars meet without a gap.
    const QRectF rect(topLeft, QPointF(baseRight.x() + (extendBars ? pixelX : 0),
                                       baseRight.y() + (extendBars ? pixelY : 0)));
    // The outline is the device's thinnest black line.
    painter.setPen(outline ? QPen(Qt::black, 0) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRect(rect);
}

// Saves the painter and switches it to device coordinates with the graph's font for a text `height`
// page units high; returns the page point in device coordinates. The caller restores the painter.
static QPointF startText(const GraphCanvas& canvas, QPointF at, double height, const QColor& colour) {
    QPainter& painter = canvas.painter;
    const QTransform mapping = painter.combinedTransform();
    // The anchor is bounded before mapping, so a damaged coordinate cannot reach the device as a
    // huge value.
    const QPointF device = mapping.map(QPointF(bounded(at.x()), bounded(at.y())));
    painter.save();
    // From here on, drawing is in device pixels, so the font's pixel size holds whatever the page
    // scale is.
    painter.resetTransform();
    // Every text follows the y scale, so that a text across the x scale has the same size.
    painter.setFont(fontFor(canvas, height, std::abs(mapping.m22())));
    painter.setPen(colour);
    return device;
}

void GraphCanvas::text(QPointF at, const std::string& text, double height, int align,
                       const QColor& colour) const {
    if (text.empty())
        return;
    const QPointF device = startText(*this, at, height, colour);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString shown = fromSuiteText(text);
    const double width = metrics.horizontalAdvance(shown);
    double left = device.x();
    // kAlignCenter (6) holds the right bit (2), so centre is tested first and against its whole
    // mask: align 2 gives 2 & 6 = 2, which is not 6, and so aligns right.
    if ((align & kAlignCenter) == kAlignCenter)
        left -= width / 2;
    else if (align & kAlignRight)
        left -= width;
    // With top alignment, the top of the ascent sits on the point.
    double baseline = device.y() + metrics.ascent();
    // kAlignBaseline (24) holds the bottom bit (8), so it is tested first: align 8 gives 8 & 24 =
    // 8, which is not 24, and places the baseline one descent above the point.
    if ((align & kAlignBaseline) == kAlignBaseline)
        baseline = device.y();
    else if (align & kAlignBottom)
        baseline = device.y() - metrics.descent();
    painter.drawText(QPointF(left, baseline), shown);
    painter.restore();
}

double GraphCanvas::textWidth(const std::string& text, double height) const {
    const QTransform mapping = painter.combinedTransform();
    // An unmapped painter gives 0 rather than dividing by zero.
    if (text.empty() || mapping.m11() == 0)
        return 0;
    const QFontMetricsF metrics(fontFor(*this, height, std::abs(mapping.m22())), painter.device());
    // The text is measured in device pixels with text()'s font, then divided by the horizontal
    // scale: 300 pixels at 0.1 pixels per unit is 3000 page units.
    return metrics.horizontalAdvance(fromSuiteText(text)) / std::abs(mapping.m11());
}

void GraphCanvas::upwardText(QPointF at, const std::string& text, double height) const {
    if (text.empty())
        return;
    const QPointF device = startText(*this, at, height, Qt::black);
    // The origin moves to the anchor; rotate(−90) then turns the x axis to point up the page and
    // the y axis to point right.
    painter.translate(device);
    painter.rotate(-90);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString shown = fromSuiteText(text);
    // Starting at minus half the advance centres the text along its length. A baseline at the
    // ascent puts the text's top on the vertical line through the anchor, with the glyphs to its
    // right.
    painter.drawText(QPointF(-metrics.horizontalAdvance(shown) / 2, metrics.ascent()), shown);
    painter.restore();
}

} // namespace tilma::outview::detail
