#pragma once

#include "tilma/outview/output_painter.h"
#include "tilma/outview/report_document.h"

#include <QPointF>

#include <vector>

class QPainter;

// The painters of a whole report: one per output in document order, drawn page by page, with zooming
// passed on to outputs whose x axes are linked.
namespace tilma::outview {

class ReportPainters {
public:
    // Sets up one painter per output of the document, placed on their pages. The document must
    // outlive the painters (build again after it is read again).
    void build(const CViewerDoc& document);

    int count() const { return int(painters_.size()); }
    OutputPainter& painter(int index) { return painters_.at(std::size_t(index)); }
    const OutputPainter& painter(int index) const { return painters_.at(std::size_t(index)); }

    // Draws every output on `page` in document order onto a painter already mapped to page units,
    // or with `onlyOutput` >= 0 just that output (its region should then be the whole page). Printed
    // sheets and picture parts after the first carry the tables alone.
    void drawPage(QPainter& painter, int page, const DrawSettings& settings, const DrawContext& context,
                  int onlyOutput = -1);

    // Sheets a printed page needs: the most that one of its outputs (or the one output) needs, at least 1.
    int sheets(int page, bool landscape, int onlyOutput = -1) const;
    // The first table output on `page` in document order, or -1.
    int firstTable(int page) const;

    // The first output on `page` whose plot contains the page point, or -1.
    int outputAt(int page, QPointF point) const;

    // Zooms output `index` to the rectangle between two page points, or resets its zoom; outputs named
    // by its attach mask then take its x range. True when other outputs changed with it (the whole
    // document needs drawing again), false when only this output did.
    bool zoom(int index, QPointF corner1, QPointF corner2);
    bool resetZoom(int index);

private:
    bool passOnXAxis(int index);

    std::vector<OutputPainter> painters_;
};

} // namespace tilma::outview
