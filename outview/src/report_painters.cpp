// Painters of a whole report and the links between their x axes.

#include "tilma/outview/report_painters.h"

#include <algorithm>

namespace tilma::outview {

namespace {

// The attach mask is a 16-bit word: outputs beyond the 16th cannot be linked.
constexpr int kMaskBits = 16;

} // namespace

// Drops any earlier painters and makes one per output, so painter i always draws output i. The
// attach masks rely on this: their bit j names the output at index j.
void ReportPainters::build(const CViewerDoc& document) {
    painters_.assign(std::size_t(document.outputCount()), OutputPainter{});
    for (int i = 0; i < document.outputCount(); ++i)
        painters_[std::size_t(i)].setUp(document.output(i), i);
}

// With onlyOutput at 0 or above, only that output is drawn, whatever its page; otherwise every
// output on the page is drawn. When the target is not the screen and the sheet number is above 1,
// only tables are drawn, so other outputs appear on the first sheet alone.
void ReportPainters::drawPage(QPainter& painter, int page, const DrawSettings& settings,
                              const DrawContext& context, int onlyOutput) {
    for (int i = 0; i < count(); ++i) {
        const COutput& out = *painters_[std::size_t(i)].output();
        const bool shown = onlyOutput >= 0 ? i == onlyOutput : out.page == page;
        if (shown && (context.target == DrawTarget::Screen || context.sheet <= 1 || out.isTable()))
            painters_[std::size_t(i)].draw(painter, settings, context);
    }
}

// Picks outputs the same way drawPage does and returns the largest sheet count among them. It is
// never below 1, even when none is picked. For example, a table needing 3 sheets beside a
// one-sheet graph gives 3.
int ReportPainters::sheets(int page, bool landscape, int onlyOutput) const {
    int most = 1;
    for (int i = 0; i < count(); ++i) {
        const OutputPainter& p = painters_[std::size_t(i)];
        if (onlyOutput >= 0 ? i == onlyOutput : p.output()->page == page)
            most = std::max(most, p.sheets(landscape));
    }
    return most;
}

// The table with the lowest index on the page, or -1 when the page has none.
int ReportPainters::firstTable(int page) const {
    for (int i = 0; i < count(); ++i) {
        const COutput& out = *painters_[std::size_t(i)].output();
        if (out.page == page && out.isTable())
            return i;
    }
    return -1;
}

// Outputs are tried in index order, so where two overlap the lower index wins; -1 when no output
// on the page holds the point.
int ReportPainters::outputAt(int page, QPointF point) const {
    for (int i = 0; i < count(); ++i) {
        const OutputPainter& p = painters_[std::size_t(i)];
        if (p.output()->page == page && p.contains(point.x(), point.y()))
            return i;
    }
    return -1;
}

// The result tells whether other outputs took over the zoomed x axis.
bool ReportPainters::zoom(int index, QPointF corner1, QPointF corner2) {
    painter(index).zoomPage(corner1, corner2);
    return passOnXAxis(index);
}

bool ReportPainters::resetZoom(int index) {
    painter(index).resetZoom();
    return passOnXAxis(index);
}

// Each bit j set in the leader's attachMask makes output j take the leader's x axis. Only the
// first 16 outputs can be reached. For example, mask 0x6 reaches outputs 1 and 2. The result is
// true for any nonzero mask, even when none of its bits matches an existing output.
bool ReportPainters::passOnXAxis(int index) {
    const OutputPainter& leader = painter(index);
    const int mask = leader.output()->attachMask;
    if (mask == 0)
        return false;
    for (int j = 0; j < count() && j < kMaskBits; ++j)
        if (mask & (1 << j))
            painters_[std::size_t(j)].followXAxis(leader);
    return true;
}

} // namespace tilma::outview
