#pragma once

#include "TILMAMOD.h"

#include <span>

// The description exports that the orchard models share: they read the same four weather columns
// under the same missing-data rules, belong to the crop group "Fruit" and head their Run menu "ORVA".
namespace tilma::orchard {

// One output of a model's Outputs export.
struct OutputDescription {
    const char* name;
    int kind;
    int group;
    int left, top, width, height;
};

// Describe: group "Fruit" and the model's name.
int describeModel(char* group, char* name, const char* modelName);
// Columns: the name of weather column `index`; returns index.
int describeColumn(char* name, int index);
// Outputs: output `index` of the model's table; returns index, 0 (writing only the default-on flag)
// for an index out of range.
int describeOutput(std::span<const OutputDescription> outputs, int index, char* name, int* kind, int* group,
                   int* left, int* top, int* width, int* height, int* defaultOn);
// Rules: every column interpolated over gaps of up to 12 hours; returns index, 0 out of range.
int describeRule(int index, int* column, int* maxGapMinutes, int* kind, char* text);
// The model's own part of the registration block: flags 0, title "ORVA", slot 1 "@Configure...".
// The frame's slots follow with registerFrame.
void startMenu(ModelMenuRecord* record);

} // namespace tilma::orchard
