#include "test_reports.h"

#include "tilma/outview/report_painters.h"

#include <gtest/gtest.h>

using namespace outview_test;

namespace {

// A graph 0-10 on both axes over the whole page. With the default layout (font unit 110, labels,
// no bottom title) its plot spans x 2400-31200 and y 1430-30790.
COutput squareGraph(int yStyle = 0, int attachMask = 0) {
    COutput out = graphOutput(kLineGraph, {{1}, {2}}, 1);
    fixX(out, 0, 10);
    fixY(out, 0, 10);
    out.yStyle |= yStyle;
    out.attachMask = attachMask;
    return out;
}

QPointF at(const OutputPainter& p, double x, double y) {
    return {p.pageX(x), p.pageY(y)};
}

} // namespace

TEST(OutputPainter, LayoutAndContains) {
    const COutput out = squareGraph();
    OutputPainter p;
    p.setUp(out, 0);
    EXPECT_EQ(p.plot(), QRectF(2400, 1430, 28800, 29360));
    EXPECT_TRUE(p.contains(2400, 1430));
    EXPECT_TRUE(p.contains(31200, 30790));
    EXPECT_FALSE(p.contains(2399, 5000));
    EXPECT_FALSE(p.contains(5000, 30791));

    // In print the title takes 15 font units; a bottom title adds 9 to the bottom margin.
    COutput titled = out;
    titled.bottomTitle = "Date";
    p.setUp(titled, 0);
    p.layOut(DrawSettings{}, DrawContext{DrawTarget::Print, {}});
    EXPECT_EQ(p.plot(), QRectF(2400, 1650, 28800, 32000 - 2200 - 1650));
    p.setRegion(50, 0, 50, 50);
    p.layOut(DrawSettings{}, DrawContext{});
    EXPECT_EQ(p.plot().left(), 16000 + 2400);
    EXPECT_EQ(p.plot().width(), 16000 - 3200);
}

TEST(OutputPainter, ZoomFollowsTheStyleWords) {
    const COutput free = squareGraph();
    OutputPainter p;
    p.setUp(free, 0);
    p.zoomPage(at(p, 6, 1), at(p, 2, 5));
    EXPECT_NEAR(p.x().minimum, 2, 1e-9);
    EXPECT_NEAR(p.x().maximum, 6, 1e-9);
    EXPECT_NEAR(p.y().minimum, 1, 1e-9);
    EXPECT_NEAR(p.y().maximum, 5, 1e-9);
    EXPECT_EQ(p.x().major, 1); // steps chosen again for the range of 4
    p.resetZoom();
    EXPECT_EQ(p.x().maximum, 10);

    // y style 192 keeps both y ends.
    const COutput keepY = squareGraph(kStyleZoomKeepsMinimum | kStyleZoomKeepsMaximum);
    p.setUp(keepY, 0);
    p.zoomPage(at(p, 2, 1), at(p, 6, 5));
    EXPECT_NEAR(p.x().minimum, 2, 1e-9);
    EXPECT_NEAR(p.x().maximum, 6, 1e-9);
    EXPECT_EQ(p.y().minimum, 0);
    EXPECT_EQ(p.y().maximum, 10);

    // Corners in view pixels: 800 x 616 with its tab strip maps 1 pixel to 40 x 53.33 page units.
    p.setUp(free, 0);
    p.zoom(QPointF(at(p, 5, 5).x() / 40, 100), QPointF(at(p, 7.5, 5).x() / 40, 100), 800, 616);
    EXPECT_NEAR(p.x().minimum, 5, 1e-9);
    EXPECT_NEAR(p.x().maximum, 7.5, 1e-9);
}

TEST(ReportPainters, LinkedXAxesFollowTheZoomedOutput) {
    CViewerDoc doc;
    doc.addOutput(squareGraph(0, 6));
    for (int i = 0; i < 3; ++i)
        doc.addOutput(squareGraph());
    ReportPainters painters;
    painters.build(doc);
    const OutputPainter& leader = painters.painter(0);
    EXPECT_TRUE(painters.zoom(0, at(leader, 2, 2), at(leader, 6, 8)));
    for (int j : {1, 2}) {
        EXPECT_NEAR(painters.painter(j).x().minimum, 2, 1e-9) << j;
        EXPECT_NEAR(painters.painter(j).x().maximum, 6, 1e-9) << j;
        EXPECT_EQ(painters.painter(j).x().major, leader.x().major) << j;
        EXPECT_EQ(painters.painter(j).y().maximum, 10) << j; // only x is linked
    }
    EXPECT_EQ(painters.painter(3).x().maximum, 10);

    // An unlinked output zooms alone; resetting the leader resets its followers.
    EXPECT_FALSE(painters.zoom(3, at(painters.painter(3), 1, 1), at(painters.painter(3), 3, 3)));
    EXPECT_TRUE(painters.resetZoom(0));
    EXPECT_EQ(painters.painter(1).x().maximum, 10);
    EXPECT_NEAR(painters.painter(3).x().maximum, 3, 1e-9);
    EXPECT_EQ(painters.outputAt(0, at(leader, 5, 5)), 0);
    EXPECT_EQ(painters.outputAt(1, at(leader, 5, 5)), -1);
}
