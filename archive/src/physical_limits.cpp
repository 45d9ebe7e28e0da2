#include "tilma/archive/physical_limits.h"

#include "tilma/platform/text.h"

namespace tilma::archive {
namespace {

struct ColumnLimits {
    const char* name;
    PhysicalLimits limits;
};

// Air and soil temperatures in °C beyond any orchard's records; relative humidity and leaf wetness
// in %; rain in mm per record, above the heaviest daily totals measured anywhere.
constexpr ColumnLimits kLimits[] = {
    {"Air Temp", {-60.0, 60.0}}, {"Temp", {-60.0, 60.0}},    {"Soil Temp", {-50.0, 70.0}},
    {"Humidity", {0.0, 100.0}},  {"Leaf wet", {0.0, 100.0}}, {"Rainfall", {0.0, 2000.0}},
};

} // namespace

std::optional<PhysicalLimits> physicalLimitsOf(std::string_view name) {
    name = platform::trimmed(name);
    for (const ColumnLimits& column : kLimits)
        if (platform::equalsNoCase(name, column.name))
            return column.limits;
    return std::nullopt;
}

} // namespace tilma::archive
