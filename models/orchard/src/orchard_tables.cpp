/*
 * Maps a phenology stage name to its index by exact match, and reads a leaf-scab cell's first
 * letter as a susceptibility class.
 */
#include "tilma/orchard/orchard_tables.h"

namespace tilma::orchard {

int phenologyStageIndex(std::string_view name) {
    for (std::size_t i = 0; i < kPhenologyStages.size(); ++i)
        if (kPhenologyStages[i] == name)
            return static_cast<int>(i);
    // An unknown name gives -1.
    return -1;
}

Susceptibility susceptibilityOf(std::string_view leafScabCell) {
    if (leafScabCell.empty())
        return Susceptibility::Unknown;
    // Only the first character is read, so "Mod" means Moderate; lower-case or other letters give
    // Unknown.
    switch (leafScabCell.front()) {
    case 'H':
        return Susceptibility::High;
    case 'M':
        return Susceptibility::Moderate;
    case 'L':
        return Susceptibility::Low;
    case 'I':
        return Susceptibility::Immune;
    default:
        return Susceptibility::Unknown;
    }
}

} // namespace tilma::orchard
