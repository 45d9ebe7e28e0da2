#pragma once

#include <optional>
#include <string_view>

// The range a reading of one of the suite's archive columns can physically take. A value outside it
// comes from a faulty sensor or a wrong unit, and is better left out than read by a model.
namespace tilma::archive {

struct PhysicalLimits {
    double low;
    double high;

    bool holds(double value) const { return value >= low && value <= high; }
};

// The limits of the archive column `name` (compared without regard to case and surrounding blanks,
// Windows-1252), or nullopt for a column the suite gives no meaning.
std::optional<PhysicalLimits> physicalLimitsOf(std::string_view name);

} // namespace tilma::archive
