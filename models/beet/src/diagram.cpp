#include "diagram.h"

#include "beet_texts.h"
#include "report.h"

#include "MODSVC32.h"

namespace tilma::beet {

namespace {

// Colours as palette-relative values 0x02BBGGRR.
constexpr int kBlack = 0;
constexpr int kBlue = 0x02FF0000;
constexpr int kRed = 0x020000FF;

// Heights on the diagram's y axis.
constexpr double kAxisBottom = -1.0;
constexpr double kAxisTop = 0.5;
constexpr double kGround = -0.9;
constexpr double kWheelTop = 0.4;
constexpr double kWheelArrow = 0.3;    // the arrow between the wheels
constexpr double kSpacingArrow = -0.2; // the arrow between the last two coulters or groups
constexpr double kLabelAbove = 0.03;   // a label's foot above its arrow
constexpr double kToolbar = -0.35;     // the bar the coulters hang from
constexpr double kCoulterTop = -0.55;
constexpr double kCoulterFoot = -0.86;
constexpr double kSeedDepth = -0.97; // how deep the sown lines are drawn below the ground

constexpr double kAxisReach = 0.55;     // the x axis reaches this share of the bed beyond its middle
constexpr double kTyreHalfWidth = 0.04; // of the bed width: tyres are drawn, not measured
constexpr int kAxisStyle = 15;

// Annotation codes: pen styles, the arrow's size and heads, the texts' alignments (above their point,
// centred on it or ending at it) and the brush of the arrow.
constexpr int kSolidPen = 0, kDottedPen = 2;
constexpr int kThickPen = 2, kThinPen = 0;
constexpr int kArrowSize = 2, kBothHeads = 3;
constexpr int kCentredAbove = 14;
constexpr int kEndingAbove = 10;
constexpr int kSolidBrush = 0;

void line(std::vector<DiagramMark>& marks, double x1, double y1, double x2, double y2, int colour,
          bool thick = true) {
    marks.push_back({DiagramMark::kLine, x1, y1, x2, y2, colour, thick, {}, 0});
}

void box(std::vector<DiagramMark>& marks, double left, double bottom, double right, double top, int colour) {
    line(marks, left, bottom, right, bottom, colour);
    line(marks, right, bottom, right, top, colour);
    line(marks, right, top, left, top, colour);
    line(marks, left, top, left, bottom, colour);
}

// A double arrow from x1 to x2 with its label above it: centred over the arrow, or, where the arrow is
// short and near the right-hand wheel, ending over its right end so that it stays inside the bed.
void measure(std::vector<DiagramMark>& marks, double x1, double x2, double y, const std::string& label,
             bool centred) {
    marks.push_back({DiagramMark::kArrow, x1, y, x2, y, kRed, true, {}, 0});
    marks.push_back({DiagramMark::kText, centred ? (x1 + x2) / 2 : x2, y + kLabelAbove, 0, 0, kBlack, true,
                     label, centred ? kCentredAbove : kEndingAbove});
}

// Where a coulter of width w centred at c sows its lines.
std::vector<double> linesOf(double c, double w, int lines) {
    switch (lines) {
    case 2:
        return {c - w / 2, c + w / 2};
    case 3:
        return {c - w / 2, c, c + w / 2};
    default:
        return {c};
    }
}

} // namespace

std::vector<double> coulterCentres(const Drill& d) {
    std::vector<double> centres;
    const int groups = d.grouped ? d.groups : 1;
    const int perGroup = d.grouped ? d.perGroup : d.coulters;
    for (int g = 0; g < groups; ++g) {
        const double group = (g - (groups - 1) / 2.0) * d.groupDistance;
        for (int c = 0; c < perGroup; ++c)
            centres.push_back(group + (c - (perGroup - 1) / 2.0) * d.coulterDistance);
    }
    return centres;
}

std::vector<DiagramMark> diagramMarks(const Drill& d) {
    const double W = d.bedWidth;
    const double w = d.coulterWidth;
    std::vector<DiagramMark> marks;
    line(marks, -kAxisReach * W, kGround, kAxisReach * W, kGround, kBlack);

    for (const double wheel : {-W / 2, W / 2}) {
        box(marks, wheel - kTyreHalfWidth * W, kGround, wheel + kTyreHalfWidth * W, kWheelTop, kBlue);
        line(marks, wheel, kGround, wheel, kWheelTop, kBlue, false);
    }
    measure(marks, -W / 2, W / 2, kWheelArrow, format(text(118), W), true);

    const std::vector<double> centres = coulterCentres(d);
    if (centres.empty())
        return marks;
    line(marks, centres.front(), kToolbar, centres.back(), kToolbar, kBlack);
    for (const double c : centres) {
        line(marks, c, kToolbar, c, kCoulterTop, kBlack);
        box(marks, c - w / 2, kCoulterFoot, c + w / 2, kCoulterTop, kBlack);
        for (const double sown : linesOf(c, w, d.lines))
            line(marks, sown, kGround, sown, kSeedDepth, kBlue);
    }

    // The spacing at the right-hand end: between the last two groups, else the last two coulters.
    const std::size_t n = centres.size();
    if (d.grouped && d.groups > 1) {
        const double last = (d.groups - 1) / 2.0 * d.groupDistance;
        measure(marks, last - d.groupDistance, last, kSpacingArrow, format(text(120), d.groupDistance),
                false);
    } else if (n > 1) {
        measure(marks, centres[n - 2], centres[n - 1], kSpacingArrow, format(text(119), d.coulterDistance),
                false);
    }
    return marks;
}

void writeDiagram(const char* stem, const std::string& siteName, const Drill& d) {
    writeDataFile(kDiagramName, {});
    ODS_Open(siteName.c_str());
    ODS_SetGraphTitle(text(kTextDiagramTitle));
    ODS_SetNumSets(0);
    ODS_SetNumPoints(0);
    ODS_SetXAxisStyle(kAxisStyle);
    ODS_SetXAxisMin(-kAxisReach * d.bedWidth);
    ODS_SetXAxisMax(kAxisReach * d.bedWidth);
    ODS_SetYAxisStyle(kAxisStyle);
    ODS_SetYAxisMin(kAxisBottom);
    ODS_SetYAxisMax(kAxisTop);
    ODS_SetGraphicAnnotations(1);
    GSA_Reset(kDiagramName);
    for (const DiagramMark& m : diagramMarks(d)) {
        switch (m.kind) {
        case DiagramMark::kLine:
            GSA_Line(kDiagramName, m.x1, m.y1, m.x2, m.y2, m.thick ? kSolidPen : kDottedPen,
                     m.thick ? kThickPen : kThinPen, m.colour);
            break;
        case DiagramMark::kArrow:
            GSA_HArrow(kDiagramName, m.x1, m.x2, m.y1, kArrowSize, kBothHeads, 0, 0, 0, kSolidBrush, m.colour,
                       0);
            break;
        case DiagramMark::kText:
            GSA_Text(kDiagramName, m.x1, m.y1, m.text.c_str(), m.alignment, m.colour, 0);
            break;
        }
    }
    ODS_WriteFile(kDiagramName);
    ODM_WriteRecord(stem, kDiagramName, 0, 0, 100, 100);
}

} // namespace tilma::beet
