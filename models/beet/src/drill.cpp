/*
 * Works out the drill's geometry in two ways. rowClasses splits the sown rows of an already built
 * Drill into classes, each with two spacing values, a row count and a report label.
 * drillFitProblem works on the raw field answers, read by position. It refuses a drill that does
 * not fit between the wheels, or whose groups or coulters overlap. Lengths are compared with a
 * small tolerance, so sums meant to be equal count as filling the space.
 */
#include "drill.h"

#include "answers.h"
#include "beet_texts.h"

namespace tilma::beet {

namespace {

// Report labels of the row classes.
constexpr int kAdjacentToWheeling = 24;
constexpr int kNotAdjacentToWheeling = 25;
constexpr int kMiddleOfTripleLine = 26;
constexpr int kOnCoulterEdge = 113;
constexpr int kNextToGroupGap = 114;
constexpr int kNotOnGroupEdge = 115;
constexpr int kNextToCoulterGap = 116;
constexpr int kNotOnCoulterEdge = 117;

// Sums of lengths that should meet exactly, as the grower typed them in millimetres, must not part
// on the last bit of binary fractions: such a drill fills the space and is refused.
constexpr double kSameLength = 1E-9;

// True when a reaches b to within 1E-9. For example, atLeast(0.9999999999, 1.0) is true, so a sum
// that rounding leaves a hair short of the bed width is still refused.
bool atLeast(double a, double b) {
    return a >= b - kSameLength;
}

// The three refusals: what is short of space, then the sum that shows it.
constexpr char kTooWide[] = "Not enough space between tractor wheels.\r\ni.e.\r\n";
constexpr char kGroupsOverlap[] = "Not enough space between coulter groups.\r\ni.e.\r\n";
constexpr char kCoultersOverlap[] = "Not enough space between coulters.\r\ni.e.\r\n";

// Answers of the field settings dialog, in question order.
enum FieldAnswer {
    // Positions 0 and 4 are not read here, so the numbering skips them.
    kBedWidth = 1,
    kCoulterDistance,
    kCoulterWidth,
    kGrouped = 5,
    kGroups,
    kGroupDistance,
    kPerGroup,
    kCoulters
};

} // namespace

std::vector<RowClass> rowClasses(const Drill& d) {
    const double W = d.bedWidth, Dc = d.coulterDistance, w = d.coulterWidth, Dg = d.groupDistance;
    const int N = d.coulters, G = d.grouped ? d.groups : 1, Cg = d.perGroup;
    // The free space between the outermost line and the wheel, between neighbouring coulters and
    // between neighbouring groups.
    const double D = d.grouped ? (W - (w + Dg * (G - 1) + Dc * (Cg - 1))) / 2 : (W - (w + Dc * (N - 1))) / 2;
    // Half the gap between neighbouring coulters: coulters 0.3 apart and 0.1 wide give 0.1.
    const double o = (Dc - w) / 2;
    // Half of what the group spacing adds over the coulter spacing: Dg 0.8 and Dc 0.3 give 0.25.
    const double B = (Dg - Dc) / 2;
    if (!d.grouped) {
        switch (d.lines) {
        case 1:
            // With one line per coulter, the two outer rows border the wheelings and the other N -
            // 2 do not; 6 coulters give 2 and 4 rows.
            return {{-Dc / 2, (W - Dc * (N - 1)) / 2, 2, kAdjacentToWheeling},
                    {-Dc / 2, Dc / 2, N - 2, kNotAdjacentToWheeling}};
        case 2:
            // Two lines per coulter give 2N rows: 2 outer rows plus 2N - 2 inner ones.
            return {{-w / 2, D, 2, kAdjacentToWheeling}, {-w / 2, o, 2 * N - 2, kNotAdjacentToWheeling}};
        case 3:
            // Three lines per coulter give 3N rows: 2 outer, 2N - 2 other edge lines and N middle
            // lines, so N = 4 gives 2 + 6 + 4 = 12.
            return {{-w / 4, D, 2, kAdjacentToWheeling},
                    {-w / 4, o, 2 * N - 2, kOnCoulterEdge},
                    {-w / 4, w / 4, N, kMiddleOfTripleLine}};
        // Any other line count gives no classes.
        default:
            return {};
        }
    }
    switch (d.lines) {
    case 1: {
        // Grouped single-line drills need at least two coulters per group; with fewer, no classes
        // are returned.
        if (Cg < 2)
            return {};
        const RowClass wheeling{-Dc / 2, (W - (Dc + Dg * (G - 1))) / 2, 2, kAdjacentToWheeling};
        // With two coulters per group, every row sits on a group edge, so only the wheeling class
        // and the group-gap class remain.
        if (Cg == 2)
            return {wheeling, {-Dc / 2, (Dg - w) / 2, 2 * G - 2, kNotAdjacentToWheeling}};
        return {wheeling,
                {-Dc / 2, B, 2 * G - 2, kNextToGroupGap},
                {-Dc / 2, Dc / 2, G * (Cg - 2), kNotOnGroupEdge}};
    }
    case 2:
        return {{-w / 2, D, 2, kAdjacentToWheeling},
                {-w / 2, (Dg - (Dc - w)) / 2, 2 * G - 2, kNextToGroupGap},
                {-w / 2, o, 2 * G, kNotOnGroupEdge}};
    // Grouped triple lines give 2 + (2G - 2) + 2G(Cg - 1) + G·Cg = 3·G·Cg rows, so G = 2 and Cg =
    // 3 give 2 + 2 + 8 + 6 = 18.
    case 3:
        return {{-w / 4, D, 2, kAdjacentToWheeling},
                {-w / 4, B, 2 * G - 2, kNextToGroupGap},
                {-w / 4, o, 2 * G * (Cg - 1), kNextToCoulterGap},
                {-w / 4, w / 4, G * Cg, kNotOnCoulterEdge}};
    default:
        return {};
    }
}

// Checks run in order: the total width against the bed, then, for grouped drills only, one group's
// width against the group spacing, then the coulter width against the coulter spacing. The first
// failure is returned together with its sum. For example, 5 coulters 0.5 apart and 0.2 wide give 4
// × 0.5 + 0.2 = 2.2, which is refused in a 2.0 bed.
std::optional<std::string> drillFitProblem(const char* answers) {
    const double W = answerNumber(answers, kBedWidth);
    const double Dc = answerNumber(answers, kCoulterDistance);
    const double w = answerNumber(answers, kCoulterWidth);
    // An unreadable Grouped answer reads as 0, so it is treated as ungrouped.
    if (answerNumber(answers, kGrouped) == 0) {
        const double N = answerNumber(answers, kCoulters);
        const double S = (N - 1) * Dc + w;
        if (atLeast(S, W))
            return format("%s%.2f \xD7 ( %.0f - 1 ) + %.2f = %.2f > %.2f", kTooWide, Dc, N, w, S, W);
    } else {
        const double G = answerNumber(answers, kGroups);
        const double Dg = answerNumber(answers, kGroupDistance);
        const double Cg = answerNumber(answers, kPerGroup);
        const double S = (Cg - 1) * Dc + (G - 1) * Dg + w;
        if (atLeast(S, W))
            return format("%s%.2f \xD7 ( %.0f - 1 ) + %.2f \xD7 ( %.0f - 1 ) + %.2f = %.2f > %.2f", kTooWide,
                          Dg, G, Dc, Cg, w, S, W);
        const double S2 = (Cg - 1) * Dc + w;
        if (atLeast(S2, Dg))
            return format("%s%.2f \xD7 ( %.0f - 1 ) + %.2f = %.2f > %.2f", kGroupsOverlap, Dc, Cg, w, S2, Dg);
    }
    // This check applies to grouped and ungrouped drills alike.
    if (atLeast(w, Dc))
        return format("%s%.2f > %.2f", kCoultersOverlap, w, Dc);
    return std::nullopt;
}

} // namespace tilma::beet
