#pragma once

#include <array>
#include <string_view>

// Fixed tables of the orchard models: the phenology stages a grower records, and the leaf-scab
// susceptibility classes of the variety table.
namespace tilma::orchard {

// Phenology stages in the order their index is stored with an event.
inline constexpr std::array<std::string_view, 12> kPhenologyStages = {
    "Bud Break",     "Mouse Ear",     "Mid Green Cluster", "Pink Bud",
    "Early Blossom", "Full Bloom",    "Petal Fall",        "Shoot Growth Stops",
    "Picking",       "10% Leaf Fall", "50% Leaf Fall",     "90% Leaf Fall"};
inline constexpr int kFullBloom = 5;
inline constexpr int kPetalFall = 6;

// Phenology dates without a year are day counts: the minute count divided by 1440 plus this, the
// count of 1 January 1980.
inline constexpr int kPhenologyDayOffset = 722815;

// Index of a stage name, or -1.
int phenologyStageIndex(std::string_view name);

// The choices of the variety table's columns.
inline constexpr std::array<std::string_view, 4> kLeafScabChoices = {"High", "Moderate", "Low", "Immune"};
inline constexpr std::array<std::string_view, 3> kMildewChoices = {"High", "Moderate", "Low"};

// Leaf-scab susceptibility of a variety, from the first letter of its "Leaf Scab" cell. Varieties
// missing from the table (or with a cell that names no class) are Unknown; Immune varieties get no
// leaf-scab forecast.
enum class Susceptibility { Immune = 0, Low = 1, Moderate = 2, High = 3, Unknown = 4 };
Susceptibility susceptibilityOf(std::string_view leafScabCell);

} // namespace tilma::orchard
