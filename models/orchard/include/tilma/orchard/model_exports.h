#pragma once

#include "TILMAMOD.h"

#include <span>

// The plug-in exports that read the same in every orchard model: the four weather columns and their
// missing-data rules, the output descriptions from a model's table, and the head of the registration
// block. Each fills only the arguments that are not null.
namespace tilma::orchard {

struct OutputDescription {
    const char* name;
    int kind;
    int group;
    int left, top, width, height;
};

// Describe: the crop group "Fruit" and the model's name.
int describeModel(char* group, char* name, const char* modelName);
// Columns: the name of column `index`; returns index.
int describeColumn(char* name, int index);
// Rules: rule i guards column i, tolerates gaps of up to 720 minutes and interpolates; returns index,
// 0 for an index out of range.
int describeRule(int index, int* column, int* maxGapMinutes, int* kind, char* text);
// Outputs: output `index` of the model's table; returns index, or 0 for an index out of range (the
// default-on flag is written either way).
int describeOutput(std::span<const OutputDescription> outputs, int index, char* name, int* kind, int* group,
                   int* left, int* top, int* width, int* height, int* defaultOn);
// Mode 0: the flag (the model needs an archive), the menu title "ORVA" and slot 1 "@Configure...".
// The frame's slots follow from registerFrame().
void registerMenuHead(ModelMenuRecord* record);

} // namespace tilma::orchard
