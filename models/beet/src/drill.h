#pragma once

#include <optional>
#include <string>
#include <vector>

// The seed drill between the tractor wheels: its coulters, the lines each sows, their grouping, and
// the classes of rows that differ in the space their plants have.
namespace tilma::beet {

struct Drill {
    double bedWidth = 0;        // W: distance between the tractor wheels (m)
    double coulterDistance = 0; // Dc: centre to centre (m)
    double coulterWidth = 0;    // w (m)
    int lines = 1;              // L: lines sown by each coulter, 1 to 3
    bool grouped = false;
    int coulters = 0;         // N: coulters between the wheels, when not grouped
    int groups = 1;           // G: groups of coulters (1 when not grouped)
    double groupDistance = 0; // Dg: centre to centre of neighbouring groups (m)
    int perGroup = 0;         // Cg: coulters in each group
};

// Rows of one class: the free distance to the neighbouring row on the left (as a negative offset P)
// and on the right (Q), how many rows the drill sows of it, and the report's label for them.
struct RowClass {
    double P = 0;
    double Q = 0;
    int rows = 0;
    int label = 0; // text number
};

// The drill's row classes (up to four; none for a grouped single-line drill of one coulter per
// group). Class 0 holds the two rows next to the wheelings.
std::vector<RowClass> rowClasses(const Drill& drill);

// The field settings dialog's check that the drill fits between the wheels and its coulters and groups
// do not overlap, from the dialog's answers (tab-separated, in question order). The message the dialog
// shows when it does not, lines separated by CR LF; nothing when the drill fits.
std::optional<std::string> drillFitProblem(const char* answers);

} // namespace tilma::beet
