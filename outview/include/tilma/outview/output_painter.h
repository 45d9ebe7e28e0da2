#pragma once

#include "tilma/outview/axis_steps.h"
#include "tilma/outview/draw_settings.h"
#include "tilma/outview/output.h"
#include "tilma/outview/table_painter.h"

#include <QPointF>
#include <QRectF>

class QPainter;

// The painter of one output. A page is drawn in a space of 32000 x 32000 page units, x to the right
// and y downward; the caller maps that space onto its surface (mapPageOnto) with independent x and y
// scales. The painter keeps the output's current axis ranges, which zooming changes.
namespace tilma::outview {

inline constexpr double kPageUnits = 32000;
// Height of the page tab strip below a view's page area, in pixels.
inline constexpr int kTabStripPixels = 16;

// Sets the painter's transform so that the 32000 x 32000 page fills `target` (device coordinates).
void mapPageOnto(QPainter& painter, const QRectF& target);

class OutputPainter {
public:
    // The output's rectangle in page units.
    struct Region {
        int left = 0, top = 0, right = 32000, bottom = 32000;
    };

    // Takes the output (which must outlive the painter's use) and its index in the document, and for
    // a graph sets the default ranges and steps; with `withRegion`, the region comes from the output's
    // percent rectangle.
    void setUp(const COutput& output, int index, bool withRegion = true);
    // Back to the default ranges (the region stays).
    void resetZoom();
    // Places the output on the page, in percent of the page.
    void setRegion(int leftPercent, int topPercent, int widthPercent, int heightPercent);

    // Draws the whole output. A graph: background and titles, axes, data, annotations and frame, in its
    // region. A table fills the page area from its top-left corner in its own sizes: on screen from its
    // scroll position, in print the rows of the context's sheet, in pictures from its first row.
    void draw(QPainter& painter, const DrawSettings& settings, const DrawContext& context);

    // True when the page point lies inside the plot as last laid out.
    bool contains(double x, double y) const;
    // Zooms to the rectangle between two corners given in page units (graphs only).
    void zoomPage(QPointF corner1, QPointF corner2);
    // The same with corners in pixels of a view whose client area is clientWidth x clientHeight
    // (the page area being all but the tab strip).
    void zoom(QPointF corner1, QPointF corner2, int clientWidth, int clientHeight);
    // Takes another painter's x range and steps (linked x axes).
    void followXAxis(const OutputPainter& leader);
    // Sheets the output needs when printed.
    int sheets(bool landscape = false) const;
    // A table cut into parts of `lines` lines (tableParts), kept for the next call with the same number
    // of lines: the output never changes under its painter.
    const std::vector<TablePart>& tablePartsOf(int lines) const;

    // A table's scroll position in a view: horizontal in pixels, vertical in rows.
    struct TableScroll {
        int offset = 0;
        int firstRow = 0;
    };
    const TableScroll& tableScroll() const { return scroll_; }
    void setTableScroll(TableScroll scroll) { scroll_ = scroll; }
    // A table's scroll bars and area on a view's page area (pixels); the scroll position is brought
    // within the bars' ranges, and to 0 where there is no bar.
    TableScreenLayout layOutTable(const QRect& pageArea, const DrawSettings& settings);

    // Lays out the plot for these settings (drawing does this itself).
    void layOut(const DrawSettings& settings, const DrawContext& context);

    const COutput* output() const { return output_; }
    int index() const { return index_; }
    const AxisRange& x() const { return x_; }
    const AxisRange& y() const { return y_; }
    const Region& region() const { return region_; }
    // The plot (data area) in page units, as last laid out.
    QRectF plot() const { return {plotLeft_, plotBottom_ - plotHeight_, plotWidth_, plotHeight_}; }
    // The height kept above the plot for a legend that finds no place clear of the data, as last drawn.
    double legendBand() const { return legendBand_; }
    // Page position of an axis value.
    double pageX(double v) const { return plotLeft_ + (v - x_.minimum) * plotWidth_ / x_.range; }
    double pageY(double v) const { return plotBottom_ - (v - y_.minimum) * plotHeight_ / y_.range; }

private:
    void setDefaultRanges();
    void drawTableOutput(QPainter& painter, const DrawSettings& settings, const DrawContext& context);

    const COutput* output_ = nullptr;
    int index_ = 0;
    AxisRange x_, y_;
    Region region_;
    TableScroll scroll_;
    double plotLeft_ = 0, plotBottom_ = 0, plotWidth_ = 0, plotHeight_ = 0, legendBand_ = 0;
    mutable int partsLines_ = -1;
    mutable std::vector<TablePart> parts_;
};

} // namespace tilma::outview
