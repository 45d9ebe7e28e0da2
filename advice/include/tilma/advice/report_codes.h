#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The codes that models' reports show instead of words (the fireblight model's day labels and
// weather signs, and the colours of sets that no legend names), with their meanings: one table for every
// page, window and text that explains them. Texts are Windows-1252, as the suite's texts are.
namespace tilma::advice {

// One code and what it means. A code of one blank is the blank a table shows for the lowest level.
struct Code {
    std::string_view code;
    std::string_view meaning;
};

// The codes that share a place in an output: a row of a graph, a column of a table or one sign of a
// column's cells.
struct CodeGroup {
    std::string_view place;
    std::span<const Code> codes;
    // Graphs: the y value the group's codes stand on.
    double row = 0;
    // The codes rank one value from low to high (the meanings say from where each starts), so that
    // they read best on one line.
    bool levels = false;
};

// The codes of one output of a model's report: the model's ID (its plug-in's stem) and the output's
// title, which is the title its data set gives the graph or table. A graph whose sets are told apart
// by their colours alone names them, in the order of its sets.
struct OutputCodes {
    std::string_view model;
    std::string_view output;
    std::span<const CodeGroup> groups;
    std::span<const std::string_view> sets = {};
};

// Every output of the shipped models that shows codes.
std::span<const OutputCodes> reportCodes();
// The codes of a model's output, or null when it shows none.
const OutputCodes* codesOf(std::string_view model, std::string_view outputTitle);

// "code meaning" of each code of a group, joined with ", "; a blank code reads "blank".
std::string codeList(const CodeGroup& group);
// Every code of an output with its meaning, once each (the first meaning given), in the order of the
// groups: what a key beside the output lists.
std::vector<Code> distinctCodes(const OutputCodes& codes);

} // namespace tilma::advice
