#pragma once

#include "TILMAMOD.h"

#include <cstdio>
#include <span>
#include <utility>

// What a model's description exports write, from the model's own tables: the outputs it lists and its
// missing-data rules.
namespace tilma::models {

// One output of a model's Outputs export.
struct OutputDescription {
    const char* name;
    int kind; // MODEL_OUTPUT_*
    int group;
    int left, top, width, height;
};

// The Outputs export over a model's table: fills the descriptor of output `index` (any argument may
// be null) and the default-on flag, which is always 1; returns index, or 0 with only the flag written
// for an index outside the table.
inline int describeOutput(std::span<const OutputDescription> outputs, int index, char* name, int* kind,
                          int* group, int* left, int* top, int* width, int* height, int* defaultOn) {
    if (defaultOn)
        *defaultOn = 1;
    if (index < 0 || static_cast<std::size_t>(index) >= outputs.size())
        return 0;
    const OutputDescription& o = outputs[static_cast<std::size_t>(index)];
    if (name)
        std::snprintf(name, MODEL_OUTPUT_NAME_BUFFER, "%s", o.name);
    for (const auto& [target, value] :
         {std::pair{kind, o.kind}, std::pair{group, o.group}, std::pair{left, o.left}, std::pair{top, o.top},
          std::pair{width, o.width}, std::pair{height, o.height}})
        if (target)
            *target = value;
    return index;
}

// The Rules export for one rule: the column it guards, the longest gap in minutes and its kind
// (MODEL_RULE_*), with an empty text; any argument may be null. Returns index.
inline int describeRule(int index, int column, int longestGap, int ruleKind, int* columnOut, int* gapOut,
                        int* kindOut, char* text) {
    if (columnOut)
        *columnOut = column;
    if (gapOut)
        *gapOut = longestGap;
    if (kindOut)
        *kindOut = ruleKind;
    if (text)
        text[0] = '\0';
    return index;
}

} // namespace tilma::models
