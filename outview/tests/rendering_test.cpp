#include "test_reports.h"

#include "tilma/outview/report_painters.h"

#include "MODSVC32.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace outview_test;

namespace {

constexpr std::uint32_t kRed = 0x020000FF;
constexpr std::uint32_t kGreen = 0x0200FF00;
constexpr std::uint32_t kBlue = 0x02FF0000;
const QColor kRedPixel(255, 0, 0), kGreenPixel(0, 255, 0), kBluePixel(0, 0, 255);
const QColor kGreyPixel(192, 192, 192), kWhitePixel(255, 255, 255), kBlackPixel(0, 0, 0);

// One output drawn on a 1000 x 1000 image, so that a pixel is 32 page units each way.
class Canvas {
public:
    explicit Canvas(COutput out, DrawSettings settings = {}, DrawTarget target = DrawTarget::Picture)
        : settings_(settings), context_{target, {}} {
        doc_.addOutput(std::move(out));
        painters_.build(doc_);
        draw();
    }

    void draw() {
        image_ = QImage(1000, 1000, QImage::Format_RGB32);
        image_.fill(Qt::white);
        QPainter painter(&image_);
        mapPageOnto(painter, QRectF(0, 0, 1000, 1000));
        painters_.drawPage(painter, 0, settings_, context_);
    }
    void zoom(double x1, double y1, double x2, double y2) {
        painters_.zoom(0, page(x1, y1), page(x2, y2));
        draw();
    }

    const OutputPainter& painter() const { return painters_.painter(0); }
    QPointF page(double x, double y) const { return {painter().pageX(x), painter().pageY(y)}; }
    // The colour at a page point, moved by whole pixels.
    QColor atPage(QPointF p, int dx = 0, int dy = 0) const {
        return image_.pixelColor(int(std::floor(p.x() / 32)) + dx, int(std::floor(p.y() / 32)) + dy);
    }
    QColor at(double x, double y) const { return atPage(page(x, y)); }
    // True when some pixel within `radius` pixels of the page point has the colour.
    bool near(QPointF p, const QColor& colour, int radius = 2) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (atPage(p, dx, dy) == colour)
                    return true;
        return false;
    }
    bool near(double x, double y, const QColor& colour, int radius = 2) const {
        return near(page(x, y), colour, radius);
    }
    const QImage& image() const { return image_; }

private:
    CViewerDoc doc_;
    ReportPainters painters_;
    QImage image_;
    DrawSettings settings_;
    DrawContext context_;
};

COutput barGraph(int type, const std::vector<std::vector<double>>& rows, std::vector<std::uint32_t> colours,
                 double low = 0, double high = 10) {
    COutput out = graphOutput(type, rows, int(colours.size()));
    for (std::size_t c = 0; c < colours.size(); ++c)
        out.columns[c] = {colours[c], 0, 0};
    fixY(out, low, high);
    return out;
}

} // namespace

TEST(GraphRendering, LinesBreakAtMissingValuesAndResumeFromZeroAfterFallenOnes) {
    COutput out = barGraph(kLineGraph, {{5}, {-99}, {7}, {5}, {-98}, {7}}, {kRed});
    out.columns[0] = {kRed, 200, kColumnThickLine};
    const Canvas canvas(out);
    EXPECT_FALSE(canvas.near(0.5, 5, kRedPixel)) << "no segment to the -99";
    EXPECT_FALSE(canvas.near(1.5, 7, kRedPixel)) << "no segment from the -99";
    EXPECT_FALSE(canvas.near(1, 6, kRedPixel)) << "no segment across the -99";
    EXPECT_TRUE(canvas.near(2.5, 6, kRedPixel));
    EXPECT_FALSE(canvas.near(3.5, 2.5, kRedPixel)) << "no segment to the -98";
    EXPECT_TRUE(canvas.near(4.5, 3.5, kRedPixel)) << "from 0 at the -98 row up to 7";
    EXPECT_TRUE(canvas.near(4.05, 0.35, kRedPixel));
}

TEST(GraphRendering, ClusterBarsPutTheSmallestInFront) {
    const Canvas canvas(barGraph(kClusterBarGraph, {{3, 8, 5}}, {kRed, kGreen, kBlue}));
    EXPECT_EQ(canvas.at(0.5, 1.5), kRedPixel);
    EXPECT_EQ(canvas.at(0.5, 4), kBluePixel);
    EXPECT_EQ(canvas.at(0.5, 6.5), kGreenPixel);
    EXPECT_EQ(canvas.at(0.5, 9), kGreyPixel);
}

TEST(GraphRendering, BarKinds) {
    const struct {
        const char* what;
        COutput out;
        double x, y;
        QColor colour;
    } cases[] = {
        {"stacked, first column", barGraph(kStackedBarGraph, {{4, 3}}, {kRed, kGreen}), 0.5, 2, kRedPixel},
        {"stacked, second on the first", barGraph(kStackedBarGraph, {{4, 3}}, {kRed, kGreen}), 0.5, 5.5,
         kGreenPixel},
        {"stacked, above the sum", barGraph(kStackedBarGraph, {{4, 3}}, {kRed, kGreen}), 0.5, 8, kGreyPixel},
        {"stacked, a missing value counts in the sum",
         barGraph(kStackedBarGraph, {{-99, 103}}, {kRed, kGreen}), 0.5, 2, kGreenPixel},
        {"climb", barGraph(kClimbHangGraph, {{4, 3}}, {kRed, kGreen}), 0.5, 2, kRedPixel},
        {"between climb and hang", barGraph(kClimbHangGraph, {{4, 3}}, {kRed, kGreen}), 0.5, 5.5, kGreyPixel},
        {"hang from the top", barGraph(kClimbHangGraph, {{4, 3}}, {kRed, kGreen}), 0.5, 8.5, kGreenPixel},
        {"a bar below zero is not drawn", barGraph(kClusterBarGraph, {{-4}}, {kRed}, -5, 5), 0.5, -2,
         kGreyPixel},
        {"a missing value draws no bar", barGraph(kLineBarGraph, {{1, -99}}, {kRed, kGreen}, -100, 5), 0.5,
         -50, kGreyPixel},
        {"line + bar: odd columns are bars", barGraph(kLineBarGraph, {{9, 4}, {9, 4}}, {kRed, kGreen}), 0.5,
         2, kGreenPixel},
        {"adjacent bars meet", barGraph(kStackedBarGraph, {{4}, {4}}, {kRed}), 1, 2, kRedPixel},
    };
    for (const auto& c : cases) {
        const Canvas canvas(c.out);
        EXPECT_EQ(canvas.at(c.x, c.y), c.colour) << c.what;
    }
    // The pattern word is the gap: 50 leaves the right half of the category empty.
    COutput gapped = barGraph(kClusterBarGraph, {{4}}, {kRed});
    gapped.columns[0].pattern = 50;
    const Canvas canvas(gapped);
    EXPECT_EQ(canvas.at(0.25, 2), kRedPixel);
    EXPECT_EQ(canvas.at(0.75, 2), kGreyPixel);
    // A gap of -1, stored as the 16-bit word 0xFFFF, widens the bar to the whole category.
    gapped.columns[0].pattern = 0xFFFF;
    const Canvas seamless(gapped);
    EXPECT_EQ(seamless.at(0.25, 2), kRedPixel);
    EXPECT_EQ(seamless.at(0.97, 2), kRedPixel);
}

TEST(GraphRendering, TextAtTheAxisMinimumMovesWithZoom) {
    COutput out = barGraph(kLineGraph, {}, {});
    fixX(out, 0, 10);
    out.yStyle |= kStyleZoomKeepsMinimum | kStyleZoomKeepsMaximum;
    appendAnnotation(out.annotations, textNote(kAtAxisMinimum, 5, "MMMM", 0, kBlue));
    appendAnnotation(out.annotations, keyNote(2, 8, "key", kGreen));
    Canvas canvas(out);
    const auto textAtLeft = [&] {
        const QPointF corner = canvas.page(canvas.painter().x().minimum, 5);
        return canvas.near(QPointF(corner.x() + 400, corner.y() + 300), kBluePixel, 8);
    };
    const QPointF keyBox(canvas.painter().pageX(2) + 800, canvas.painter().pageY(8) + 385);
    EXPECT_TRUE(textAtLeft());
    EXPECT_EQ(canvas.atPage(keyBox), kGreenPixel);

    canvas.zoom(4, 9, 8, 1);
    EXPECT_EQ(canvas.painter().x().minimum, 4);
    EXPECT_EQ(canvas.painter().y().maximum, 10);
    EXPECT_TRUE(textAtLeft());
    EXPECT_NE(canvas.atPage(keyBox), kGreenPixel) << "x = 2 is no longer on the axis";
}

// The orchard models' legend: texts at the axis minimum hung in lines. Its lines lie inside the plot
// (in the first corner where no data lie), stacked in their order, at every font size and on every
// target; none of it reaches below the axis (over the date labels). A text at the minimum without
// line offsets elsewhere keeps its place.
TEST(GraphRendering, ALegendAtTheAxisMinimumStaysInsideThePlot) {
    COutput out = barGraph(kLineGraph, {}, {}, 0, 100);
    fixX(out, 0, 72);
    out.xStyle |= kStyleDateAxis;
    out.intervalMinutes = 60;
    out.bottomTitle = "Hours";
    const std::uint32_t colours[] = {kRed, kGreen, kBlue};
    const char* lines[] = {" Conidia", " Ascospore Light", " Ascospore Night"};
    for (int i = 0; i < 3; ++i)
        appendAnnotation(out.annotations,
                         textNote(kAtAxisMinimum, kAtAxisMinimum, lines[i], 0, colours[i], i));
    // Pixels of each legend colour (anti-aliased edges included): how many, and their mean row.
    const auto inkOf = [](const QImage& image, int channel, int fromY, int toY, double* meanY = nullptr) {
        int count = 0;
        double sumY = 0;
        for (int y = std::max(fromY, 0); y < std::min(toY, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int v[] = {c.red(), c.green(), c.blue()};
                if (v[channel] > 120 && v[(channel + 1) % 3] < 90 && v[(channel + 2) % 3] < 90)
                    ++count, sumY += y;
            }
        if (meanY)
            *meanY = count ? sumY / count : -1;
        return count;
    };
    const struct {
        int fontSize;
        DrawTarget target;
    } cases[] = {{kFontPrint, DrawTarget::Print},     {kFontSmall, DrawTarget::Screen},
                 {kFontMedium, DrawTarget::Screen},   {kFontLarge, DrawTarget::Screen},
                 {kFontPicture, DrawTarget::Picture}, {kFontLarge, DrawTarget::Picture}};
    for (const auto& c : cases) {
        const Canvas canvas(out, {c.fontSize, 1, 1, kFontMedium}, c.target);
        const QRectF plot = canvas.painter().plot();
        const int axis = int(std::ceil(plot.bottom() / 32)) + 1;
        double previousY = 0;
        for (int channel = 0; channel < 3; ++channel) {
            double meanY = 0;
            EXPECT_EQ(inkOf(canvas.image(), channel, axis, 1000), 0) << c.fontSize << " line " << channel;
            EXPECT_GT(inkOf(canvas.image(), channel, int(plot.top() / 32), axis, &meanY), 20)
                << c.fontSize << " line " << channel;
            EXPECT_GT(meanY, previousY) << c.fontSize << " line " << channel << " below the one before";
            previousY = meanY;
        }
    }

    // Without line offsets in a column at the minimum (or aligned on its bottom) a text stays anchored.
    COutput anchored = barGraph(kLineGraph, {}, {}, 0, 100);
    fixX(anchored, 0, 10);
    appendAnnotation(anchored.annotations, textNote(kAtAxisMinimum, 50, "MMMM", 0, kBlue, 1));
    appendAnnotation(anchored.annotations, textNote(kAtAxisMinimum, kAtAxisMinimum, "MMMM", 8, kRed));
    const Canvas kept(anchored);
    const double line = 8 * 110;
    EXPECT_TRUE(
        kept.near(QPointF(kept.page(0, 50).x() + 400, kept.page(0, 50).y() + line + 300), kBluePixel, 8));
    EXPECT_TRUE(kept.near(QPointF(kept.page(0, 0).x() + 400, kept.page(0, 0).y() - 300), kRedPixel, 8));
}

// A marker line over the data (an annotation such as the forecast's seam) runs through no legend: the
// legend takes a corner the line does not cross, so that every pixel of the line stays.
TEST(GraphRendering, ALegendKeepsOffMarkerLines) {
    COutput bare = barGraph(kLineGraph, {}, {}, 0, 100);
    fixX(bare, 0, 10);
    appendAnnotation(bare.annotations, lineNote(8, 0, 8, 100, 0, 4, kGreen));
    COutput out = bare;
    appendAnnotation(out.annotations, textNote(kAtAxisMinimum, kAtAxisMinimum, " MMMMMMMMMMMM", 0, kRed, 0));
    const Canvas without(bare), with(out);
    int line = 0, hidden = 0, words = 0;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            const QColor c = with.image().pixelColor(x, y);
            words += c.red() > 120 && c.green() < 90 && c.blue() < 90;
            if (without.image().pixelColor(x, y) == kGreenPixel) {
                ++line;
                hidden += c != kGreenPixel;
            }
        }
    EXPECT_GT(words, 20);
    EXPECT_GT(line, 100);
    EXPECT_EQ(hidden, 0);
}

// A year of days has a label at every month start, and at 1000 pixels those lie closer than "1Feb13"
// is wide. Labels that would touch the one before, or run out of the graph (the "1Jan14" at the axis
// end), are left out: every run of label ink is one label, and none reaches the image's edge.
TEST(GraphRendering, DateLabelsNeverRunIntoEachOtherOrOffThePage) {
    COutput out = barGraph(kLineGraph, {}, {}, 0, 100);
    char start[32] = {};
    TRH_SetDate(start, 2013, 1, 1, 0, 0, 0);
    out.startMinutes = TRH_DateToMinutes(start);
    out.intervalMinutes = 1440;
    out.xStyle |= kStyleDateAxis;
    fixX(out, 0, 368);
    const Canvas canvas(out);
    const QImage& image = canvas.image();
    // Rows through the labels' bodies, below the y axis's "0"; gaps of 6 pixels part labels, not letters.
    const int top = int(canvas.painter().plot().bottom() / 32) + 10;
    std::vector<std::pair<int, int>> runs; // first and last column of each run of dark pixels
    int blank = 99;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = top; y < std::min(top + 20, image.height()) && !ink; ++y)
            ink = image.pixelColor(x, y).lightness() < 100;
        if (ink && blank >= 6)
            runs.push_back({x, x});
        else if (ink)
            runs.back().second = x;
        blank = ink ? 0 : blank + 1;
    }
    ASSERT_GE(runs.size(), 6u) << "month labels";
    std::vector<int> widths;
    for (const auto& [first, last] : runs)
        widths.push_back(last - first + 1);
    std::vector<int> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_LT(widths[i], sorted[sorted.size() / 2] * 1.4) << "run " << i << " holds more than a label";
    EXPECT_LT(runs.back().second, image.width() - 1) << "a label runs off the page";
}

TEST(GraphRendering, AHorizontalArrowCutToTheAxisLosesItsHeads) {
    COutput out = barGraph(kLineGraph, {}, {});
    fixX(out, 0, 10);
    appendAnnotation(out.annotations, arrowNote(kAnnotationHorizontalArrow, -5, 20, 5, 2, 3, kRed));
    appendAnnotation(out.annotations, arrowNote(kAnnotationHorizontalArrow, 2, 8, 1, 2, 3, kRed));
    const Canvas canvas(out);
    const QRectF plot = canvas.painter().plot();
    const double s = 200; // size 2
    const double centre = canvas.painter().pageY(5) + 2 * s;
    EXPECT_EQ(canvas.atPage({plot.left(), centre}, 3), kRedPixel);
    EXPECT_EQ(canvas.atPage({plot.right(), centre}, -3), kRedPixel);
    EXPECT_NE(canvas.atPage({plot.left(), centre + 1.5 * s}, 3), kRedPixel) << "no head at the cut left end";
    EXPECT_NE(canvas.atPage({plot.right(), centre - 1.5 * s}, -3), kRedPixel)
        << "no head at the cut right end";
    EXPECT_NE(canvas.atPage({plot.left(), centre}, -5), kRedPixel);
    EXPECT_NE(canvas.atPage({plot.right(), centre}, 5), kRedPixel);

    // An arrow within the axis has its heads: 4S wide, their bases 2S in from the tips.
    const double left = canvas.painter().pageX(2), lowCentre = canvas.painter().pageY(1) + 2 * s;
    EXPECT_EQ(canvas.atPage({left + 1.8 * s, lowCentre + 1.5 * s}), kRedPixel);
    EXPECT_NE(canvas.atPage({left + 2.5 * s, lowCentre + 1.5 * s}), kRedPixel);
    EXPECT_NE(canvas.atPage({left, lowCentre}, -4), kRedPixel);
}

TEST(GraphRendering, BackgroundGridAndFrame) {
    COutput out = barGraph(kLineGraph, {}, {});
    fixX(out, 0, 10);
    out.left = 10, out.top = 10, out.right = 90, out.bottom = 90;
    struct Case {
        const char* what;
        DrawSettings settings;
        DrawTarget target;
        QColor region, plot;
    } cases[] = {
        {"picture, axis only", {2, 1, 1, 2}, DrawTarget::Picture, kGreyPixel, kGreyPixel},
        {"picture, full box", {2, 1, 0, 2}, DrawTarget::Picture, kGreyPixel, kWhitePixel},
        {"print", {0, 1, 1, 0}, DrawTarget::Print, kWhitePixel, kWhitePixel},
    };
    for (const auto& c : cases) {
        const Canvas canvas(out, c.settings, c.target);
        const QRectF plot = canvas.painter().plot();
        EXPECT_EQ(canvas.atPage({3500, 3500}), c.region) << c.what;
        EXPECT_EQ(canvas.at(5.2, 6.2), c.plot) << c.what;
        EXPECT_EQ(canvas.atPage({plot.left(), plot.center().y()}), kBlackPixel) << c.what;
        EXPECT_EQ(canvas.atPage({plot.right(), plot.center().y()}) == kBlackPixel, c.settings.axisStyle == 0)
            << c.what;
    }
    // Grid lines cross the plot (dotted); tick marks only cross the axes.
    const auto blackAlong = [](const Canvas& canvas, double y, double fromX, double toX) {
        int count = 0;
        for (double x = fromX; x <= toX; x += 32)
            count += canvas.atPage({x, canvas.painter().pageY(y)}) == kBlackPixel;
        return count;
    };
    const Canvas lines(out, {2, 0, 0, 2});
    const Canvas ticks(out, {2, 1, 0, 2});
    const QRectF plot = lines.painter().plot();
    EXPECT_GT(blackAlong(lines, 5, plot.left() + 1000, plot.right() - 1000), 5);
    EXPECT_EQ(blackAlong(ticks, 5, plot.left() + 1000, plot.right() - 1000), 0);
    EXPECT_GT(blackAlong(ticks, 5, plot.left() - 90, plot.left() - 60), 0);
}

TEST(GraphRendering, DamagedGraphsDrawWithoutFault) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    std::vector<COutput> outputs;
    outputs.push_back(barGraph(kLineGraph, {{nan}, {inf}, {-inf}, {1e308}, {-1e308}}, {kRed}, -1e308, 1e308));
    outputs.push_back(barGraph(kClusterBarGraph, {{nan, 1, inf}, {-inf, nan, 2}}, {kRed, kGreen, kBlue}));
    outputs.push_back(barGraph(kStackedBarGraph, {{inf, -inf}, {1e308, 1e308}}, {kRed, kGreen}));
    COutput far = barGraph(kClimbHangGraph, {{1, 2}}, {kRed, kGreen}, 1e17, 1e17);
    fixX(far, 1e17, 1e17);
    outputs.push_back(far);
    COutput dates = barGraph(kLineGraph, {{1}, {2}}, {kRed});
    dates.xStyle = kStyleDateAxis | kStyleRowLabels;
    dates.intervalMinutes = 65535;
    dates.startMinutes = std::numeric_limits<std::int32_t>::max();
    fixX(dates, -1e9, 1e9);
    outputs.push_back(dates);
    COutput notes = barGraph(kLineGraph, {{1}}, {kRed});
    appendAnnotation(notes.annotations, textNote(0.5, 5, "far below", 0, 0, 32767));
    appendAnnotation(notes.annotations,
                     arrowNote(kAnnotationHorizontalArrow, -inf, inf, 1e300, 32767, 3, kRed));
    appendAnnotation(notes.annotations, arrowNote(kAnnotationVerticalArrow, nan, inf, 0.5, -32768, 3, kRed));
    appendAnnotation(notes.annotations, lineNote(nan, 0, 1, inf, 0, 32767, kRed));
    appendAnnotation(notes.annotations, keyNote(0.5, 5, "key", kRed, -32768));
    outputs.push_back(notes);
    COutput thin = barGraph(kLineGraph, {{1}}, {kRed});
    thin.left = thin.right = 100;
    outputs.push_back(thin);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Canvas canvas(outputs[i]);
        EXPECT_EQ(canvas.image().pixelColor(2, 2), outputs[i].left == 100 ? kWhitePixel : kGreyPixel) << i;
    }
}

// A legend never covers the data: drawn with and without it, every pixel of the data keeps its
// colour, and the legend's words are there. It takes the first free corner of the plot, its lines
// side by side when the plot is too low to stack them, or else the title's line beside the title (on
// both sides of it when need be), or else rows of its own above the plot. A marker line drawn over the
// data (the forecast's seam) keeps out of the words too.
TEST(GraphLegends, StayOffTheData) {
    const std::vector<std::vector<double>> rising{{0}, {25}, {50}, {75}, {100}};
    const std::vector<std::vector<double>> everyCorner{{100, 0}, {50, 50}, {100, 0}, {50, 50}, {100, 0}};
    const std::vector<std::vector<double>> wetHours{{100}, {100}, {0}, {100}, {100}, {0}, {100}, {100}};
    const std::vector<std::string> three{" First", " Second", " Third"};
    const std::vector<std::string> forecastNotes{"Forecast from 01 Oct 2013 00:00",
                                                 "leaf wetness estimated from humidity"};
    const std::vector<std::string> long5{" Conidia", " Ascospore Light", " Ascospore Night",
                                         "Forecast from 01 Oct 2013 00:00",
                                         "leaf wetness estimated from humidity"};
    const struct {
        const char* what;
        std::vector<std::vector<double>> rows;
        int columns;
        int type;
        int heightPercent;
        QRectF expected; // where (in the plot's fractions, y downward) the legend's ink lies
        std::vector<std::string> words = {" First", " Second", " Third"};
        const char* title = "T";
        double seam = -1; // x of a marker line drawn from the bottom to the top of the plot
    } cases[] = {
        {"a rising line: the top left", rising, 1, kLineGraph, 100, {0, 0, 0.5, 0.5}},
        {"a line along the top: the bottom right",
         {{100}, {98}, {100}, {98}, {100}},
         1,
         kLineGraph,
         100,
         {0.5, 0.5, 0.5, 0.5}},
        {"bars over the right half: the top left",
         {{0}, {0}, {100}, {100}, {100}},
         1,
         kClusterBarGraph,
         100,
         {0, 0, 0.5, 0.5}},
        {"every corner taken: beside the title", everyCorner, 2, kLineGraph, 100, {0, -0.2, 1, 0.2}},
        {"a low plot: side by side in a free corner", rising, 1, kLineGraph, 14, {0, 0, 0.5, 1}},
        {"every corner taken, too wide for one side: on both sides of the title",
         everyCorner,
         2,
         kLineGraph,
         100,
         {0, -0.2, 1, 0.2},
         {" Forecast from 01 Oct", " leaf wetness estimated"}},
        {"a low bar graph with the forecast's notes: rows above the plot",
         wetHours,
         1,
         kClusterBarGraph,
         20,
         {},
         forecastNotes,
         "Wetness",
         6},
        {"a seam through the only free corner: the next corner",
         rising,
         1,
         kLineGraph,
         100,
         {0.5, 0.5, 0.5, 0.5},
         three,
         "T",
         0.3},
        {"no room beside a long title: rows above the plot",
         everyCorner,
         2,
         kLineGraph,
         100,
         {0, -0.3, 1, 0.3},
         long5,
         "A long title of the graph"},
    };
    for (const auto& c : cases) {
        COutput bare =
            barGraph(c.type, c.rows, std::vector<std::uint32_t>(std::size_t(c.columns), kRed), 0, 100);
        for (ColumnRecord& column : bare.columns)
            column = {kRed, c.type == kLineGraph ? 100 : 0, c.type == kLineGraph ? kColumnThickLine : 0};
        if (c.type == kLineGraph)
            fixX(bare, 0, double(c.rows.size() - 1)); // the lines reach both sides of the plot
        bare.title = c.title;
        bare.bottom = c.heightPercent;
        if (c.seam >= 0)
            appendAnnotation(bare.annotations,
                             lineNote(c.seam, kAtAxisMinimum, c.seam, kAtAxisMaximum, 1, 2, kRed));
        COutput legend = bare;
        for (std::size_t i = 0; i < c.words.size(); ++i)
            appendAnnotation(legend.annotations, textNote(kAtAxisMinimum, kAtAxisMinimum, c.words[i], 0,
                                                          i % 2 ? kBlue : kGreen, int(i)));
        const Canvas without(bare), with(legend);
        // The plot as the legend leaves it: the data may move down, under rows of the legend's own.
        const QRectF plot = with.painter().plot();
        const bool rowsAbove = std::string(c.what).find("rows above") != std::string::npos;
        EXPECT_EQ(without.painter().plot() != plot, rowsAbove) << c.what;
        if (rowsAbove) {
            int words = 0, inPlot = 0;
            for (int y = 0; y < 1000; ++y)
                for (int x = 0; x < 1000; ++x) {
                    const QColor pixel = with.image().pixelColor(x, y);
                    if (pixel == kGreenPixel || pixel == kBluePixel) {
                        ++words;
                        inPlot += plot.contains(QPointF(x * 32.0, y * 32.0));
                    }
                }
            EXPECT_GT(words, 20) << c.what;
            EXPECT_EQ(inPlot, 0) << c.what;
            EXPECT_GT(plot.height(), 0) << c.what;
            continue;
        }
        int data = 0, covered = 0, words = 0, misplaced = 0;
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x) {
                if (without.image().pixelColor(x, y) == kRedPixel) {
                    ++data;
                    covered += with.image().pixelColor(x, y) != kRedPixel;
                }
                const QColor pixel = with.image().pixelColor(x, y);
                if (pixel == kGreenPixel || pixel == kBluePixel) {
                    ++words;
                    const QPointF at((x * 32.0 - plot.left()) / plot.width(),
                                     (y * 32.0 - plot.top()) / plot.height());
                    misplaced += !c.expected.contains(at);
                }
            }
        EXPECT_GT(data, 100) << c.what;
        EXPECT_EQ(covered, 0) << c.what;
        EXPECT_GT(words, 20) << c.what;
        EXPECT_EQ(misplaced, 0) << c.what;
    }
}

// Where a plot is too low for a label at every step, only labels at multiples of a wider step stand,
// so that no two run into each other: 0 and 100 on a plot of 37 pixels, not 50 between them.
TEST(GraphRendering, YLabelsOfALowPlotKeepClearOfEachOther) {
    COutput out = barGraph(kLineGraph, {{0}, {100}}, {kRed}, 0, 100);
    out.bottom = 12;
    const Canvas canvas(out);
    ASSERT_EQ(canvas.painter().y().major, 50);
    const double right = canvas.painter().plot().left() - 200;
    const auto inkAt = [&](double value) {
        int count = 0;
        const int baseline = int((canvas.painter().pageY(value) + 180) / 32);
        for (int y = baseline - 12; y <= baseline; ++y)
            for (int x = int(right / 32) - 40; x < int(right / 32); ++x)
                count += canvas.image().pixelColor(x, y).lightness() < 100;
        return count;
    };
    EXPECT_GT(inkAt(0), 0);
    EXPECT_GT(inkAt(100), 0);
    EXPECT_EQ(inkAt(50), 0);
}
