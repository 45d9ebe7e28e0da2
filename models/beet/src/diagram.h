#pragma once

#include "drill.h"

#include <string>
#include <vector>

// The scale diagram "PLOUGH": the drill seen from behind, between its tractor wheels, drawn as graphic
// annotations over an empty graph whose axes are metres across the bed (x, centred on the middle of
// the bed) and an arbitrary height (y, from -1 to 0.5; the ground at -0.9).
namespace tilma::beet {

inline constexpr char kDiagramName[] = "PLOUGH";

struct DiagramMark {
    enum Kind { kLine, kArrow, kText };
    Kind kind = kLine;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a line's ends; an arrow from x1 to x2 at y1; a text at x1, y1
    int colour = 0;
    bool thick = true; // lines: solid and thick, else dotted and thin
    std::string text;
    int alignment = 0; // texts: the platform's text-align flags (the point is the text's foot)
};

// The coulters' centres across the bed, left to right: evenly spaced, or in evenly spaced groups.
std::vector<double> coulterCentres(const Drill& drill);

// Everything the diagram draws, in drawing order.
std::vector<DiagramMark> diagramMarks(const Drill& drill);

// Writes the empty data file, the annotations and the description of the diagram (site name
// `siteName`) and adds it to the run's output records (`stem`).
void writeDiagram(const char* stem, const std::string& siteName, const Drill& drill);

} // namespace tilma::beet
