#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Graphic annotation records as a graph output carries them: a 16-bit type, a 16-bit record length
// (the four header bytes included) and the fields of the type, little-endian without padding.
namespace tilma::outview {

enum AnnotationType {
    kAnnotationLine = 1,
    kAnnotationHorizontalArrow = 2,
    kAnnotationText = 3,
    kAnnotationVerticalArrow = 4,
    kAnnotationKey = 5,
};

// Position values that stand for the axis minimum and maximum.
inline constexpr double kAtAxisMinimum = -1e-80;
inline constexpr double kAtAxisMaximum = -2e-80;

struct Annotation {
    int type = 0;
    // Positions in axis units. Line: x1, y1 to x2, y2. Horizontal arrow: x1 to x2 at height y1.
    // Vertical arrow: y1 to y2 at x1. Text and key: at x1, y1.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int size = 0;     // arrows
    int heads = 0;    // arrows: 1 first end, 2 second end
    int penStyle = 0; // line, arrows
    int penWidth = 0; // line, arrows
    std::uint32_t penColour = 0;
    int brushStyle = 0; // arrows, key
    std::uint32_t brushColour = 0;
    int brushHatch = 0;
    int alignment = 0; // text: text-align flags
    std::uint32_t textColour = 0;
    int lineOffset = 0; // text, key: lines of 8 font units below the anchor
    std::string text;   // text, key
};

// The records of a block, in order. The walk skips unknown types and records too short for their
// type, and ends at a record whose length is below 4 or reaches past the block.
std::vector<Annotation> parseAnnotations(const std::vector<std::uint8_t>& block);

// Appends one record of `a.type` (1-5) to a block; texts longer than 32767 bytes are cut.
void appendAnnotation(std::vector<std::uint8_t>& block, const Annotation& a);

} // namespace tilma::outview
