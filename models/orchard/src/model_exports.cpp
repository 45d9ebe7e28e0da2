#include "tilma/orchard/model_exports.h"

#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/frame.h"

#include <cstdio>

namespace tilma::orchard {

namespace {

// Every missing-data rule of the orchard models interpolates gaps of up to 12 hours.
constexpr int kLongestGap = 720;

} // namespace

int describeModel(char* group, char* name, const char* modelName) {
    if (group)
        std::snprintf(group, MODEL_COLUMN_NAME_BUFFER, "Fruit");
    if (name)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", modelName);
    return 1;
}

int describeColumn(char* name, int index) {
    if (name && index >= 0 && index < kColumnCount)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", kColumnNames[index]);
    return index;
}

int describeOutput(std::span<const OutputDescription> outputs, int index, char* name, int* kind, int* group,
                   int* left, int* top, int* width, int* height, int* defaultOn) {
    if (defaultOn)
        *defaultOn = 1;
    if (index < 0 || index >= static_cast<int>(outputs.size()))
        return 0;
    const OutputDescription& o = outputs[static_cast<std::size_t>(index)];
    if (name)
        std::snprintf(name, MODEL_OUTPUT_NAME_BUFFER, "%s", o.name);
    if (kind)
        *kind = o.kind;
    if (group)
        *group = o.group;
    if (left)
        *left = o.left;
    if (top)
        *top = o.top;
    if (width)
        *width = o.width;
    if (height)
        *height = o.height;
    return index;
}

int describeRule(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    if (index < 0 || index >= kColumnCount)
        return 0;
    if (column)
        *column = index;
    if (maxGapMinutes)
        *maxGapMinutes = kLongestGap;
    if (kind)
        *kind = MODEL_RULE_INTERPOLATE;
    if (text)
        text[0] = '\0';
    return index;
}

void startMenu(ModelMenuRecord* record) {
    if (!record)
        return;
    record->flags = 0;
    std::snprintf(record->title, sizeof record->title, "%s", kFamilyKey);
    setMenuSlot(*record, 1, "@Configure...");
}

} // namespace tilma::orchard
