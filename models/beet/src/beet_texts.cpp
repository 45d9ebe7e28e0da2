/*
 * Holds the model's texts in a constant table of number and text pairs and looks them up by
 * number. A compile-time check keeps the table strictly sorted by number, so text() can use a
 * binary search. Numbers missing from the sequence, such as 5 to 7, 11, 125 and 126, give the
 * empty text. Report labels are comma-separated cells, each a text followed by a flag number.
 * Questions come as name, caption and help triples, and list questions carry their choices as
 * tab-separated items. Every returned pointer points into a string literal, so it stays valid for
 * the whole run of the program.
 */
#include "beet_texts.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace tilma::beet {

namespace {

// One table row: the number the rest of the model asks for, and a pointer to a string literal with
// static lifetime.
struct Entry {
    int number;
    const char* text;
};

// In the order of their numbers. Texts are Windows-1252: "\xA3" is the pound sign. Help texts name a
// page of the model's help ("@", four digits, the help file, "@") before the line the dialog's status
// bar shows.
constexpr Entry kTexts[] = {
    {1, "Root"},
    {2, "SOWPLAN: Red-Beet"},
    {3, "Plant Spacing Report"},
    {4, "Processing SOWPLAN"},
    {8, "SOWPLAN Model - Prediction for Red-Beets,0,,0,,0,,0,,0"},
    {9, ",0,,0,,0,,0,,0"},
    {10, "Specified,8,,8,,8,,8,,8"},
    {12, ",0,,0,Crop Duration:,64,"},
    {13, "25 - 40"},
    {14, "40 - 45"},
    {15, "45 - 50"},
    {16, "50 - 55"},
    {17, "55 - 60"},
    {18, "60 - 65"},
    {19, "65 - 75"},
    {20, "75 +"},
    {21, "SOWPLAN Predicts,8,,8,,8,,8,,8"},
    {22, "Diameter,151,Yield,151,Yield,151,Value,151,Value,151"},
    {23, "mm,155,tonne/ha,155,%,155,per tonne,155,per ha,155"},
    {24, ",0,,0,Rows adjacent to wheeling:,64,"},
    {25, ",0,,0,Rows not adjacent to wheeling:,64,"},
    {26, ",0,,0,Rows sown by middle of triple line coulter:,64,"},
    {27, ",0,,0,Number of seeds sown:,64,"},
    {28, ",0,,0,Final stand achieved:,64,"},
    {29, ",0,,0,Total yield of all grades:,64,"},
    {30, ",4,,4,,4,,4,,4"},
    {31, ",0,,0,Total seed costs:,64,"},
    {32, ",0,,0,Total nett income for field:,64,"},
    {33, ",0,,0,Tractor Wheel Setting:,64,"},
    {34, ",0,,0,Diameter Chosen:,64,"},
    {35, " (mm)"},
    {36, ",0,,0,Number of Rows between Wheelings:,64,"},
    {37, ",0,,0,Number of Lines per Coulter:,64,"},
    {38, ",0,,0,Distance between Coulters:,64,"},
    {39, ",0,,0,Coulter Width:,64,"},
    {40, ",0,,0,Germination:,64,"},
    {41, ",0,,0,Field Factor:,64,"},
    {42, ",0,,0,Seed Price per Million Seeds:,64,"},
    {43, ",0,,0,Seed Price per 50 Thousand Seeds:,64,"},
    {44, ",0,,0,Seed Price per Kg of Seeds:,64,"},
    {45, ",0,,0,Fixed Area Costs:,64,"},
    {46, ",0,,0,Expected Yield Loss:,64,"},
    // Field settings: name, caption and help of each question.
    {47, "Crop Duration"},
    {48, "Number of Growing Days"},
    {49, "@0001SOWPLAN.CHM@Enter the number of days from drilling to harvest."},
    {50, "Bed Width"},
    {51, "Distance Between Tractor Wheels (m)"},
    {52, "@0002SOWPLAN.CHM@Enter the distance between tractor wheels (m)."},
    {53, "Coulter Distance"},
    {54, "Distance Between Coulters (Centre-to-Centre) (m)"},
    {55, "@0003SOWPLAN.CHM@Enter the distance between the centres of neighbouring coulters (m)."},
    {56, "Coulter Width"},
    {57, "Coulter Width (m)"},
    {58, "@0003SOWPLAN.CHM@Enter the width of one coulter (m)."},
    {59, "Number of Lines"},
    {60, "Number of Lines Sown by Each Coulter"},
    {61, "@0004SOWPLAN.CHM@Choose how many lines of seed each coulter sows."},
    {62, "Grouped"},
    {63, "Are the Coulters grouped"},
    {64, "@0005SOWPLAN@Check to allow grouping of Coulters"},
    {65, "Number of Groups"},
    {66, "Number of Groups of Coulters Between Tractor Wheels"},
    {67, "@0005SOWPLAN.CHM@Enter the number of groups of coulters between the wheels."},
    {68, "Group Distance"},
    {69, "Distance Between Coulter Groups (Centre-to-Centre) (m)"},
    {70, "@0005SOWPLAN.CHM@Enter the distance between the centres of neighbouring groups (m)."},
    {71, "Coulter Groups"},
    {72, "Number of Coulters in Each Group"},
    {73, "@0005SOWPLAN.CHM@Enter the number of coulters in each group."},
    {74, "Number of Coulters"},
    {75, "Number of Coulters Between the Wheelings"},
    {76, "@0006SOWPLAN.CHM@Enter the number of coulters between the wheels."},
    {77, "1. Single\t2. Double\t3. Triple"},
    // Target settings.
    {78, "Red-Beet Target Grade"},
    {79, "Target Diameter"},
    {80, "@0010SOWPLAN.CHM@Choose the root diameter grade (mm) the crop is grown for."},
    {81, "25 - 40\t40 - 45\t45 - 50\t50 - 55\t55 - 60\t60 - 65\t65 - 75\t75+"},
    {82, "Red-Beet Seeds Germinating"},
    {83, "Seed Germination (%)"},
    {84, "@0012SOWPLAN.CHM@Enter the germination of the seed lot (%)."},
    {85, "Red-Beet Seeds Harvested"},
    {86, "Viable Seeds Harvested - Field Factor"},
    {87, "@0012SOWPLAN.CHM@Enter the share of germinating seeds that give a root at harvest (0 to 1)."},
    // Financial settings; the grade values add a grade's name to texts 88 to 90.
    {88, "Value Red-Beets"},
    {89, "Value per Tonne of Diameter Grade "},
    {90, "@0011SOWPLAN.CHM@Enter the value per tonne of roots of the diameter grade (mm) "},
    {91, "Red-Beet Fixed Area Costs"},
    {92, "Fixed Costs per Hectare"},
    {93, "@0013SOWPLAN.CHM@Enter the costs per hectare that depend neither on the seed nor on the yield."},
    {94, "Red-Beet Fixed Yield Costs"},
    {95, "Expected Yield Loss (%)"},
    {96, "@0013SOWPLAN.CHM@Enter the share of the yield lost before sale (%)."},
    {97, "Red-Beet Seed Costs Million"},
    {98, "Seed Price per Million Seeds"},
    {99, "@0014SOWPLAN.CHM@Enter the price of one million seeds."},
    {100, "Red-Beet Seed Costs 50Thousand"},
    {101, "Seed Price per 50,000 Seeds"},
    {102, "@0014SOWPLAN.CHM@Enter the price of 50,000 seeds."},
    {103, "Red-Beet Seed Costs 1Kg"},
    {104, "Seed Price per Kg of Seeds"},
    {105, "@0014SOWPLAN.CHM@Enter the price of one kilogram of seed."},
    {106, "Red-Beet SeedsQuan"},
    {107, "Seed Bought By"},
    {108, "@0014SOWPLAN.CHM@Choose how the seed is sold: by the million, by 50,000 or by the kilogram."},
    {109, "Million Seeds\t50,000 Seeds\t1Kg of Seeds"},
    {110, ",0,,0,Distance between Groups:,64,"},
    {111, ",0,,0,Number of Coulters in a Group:,64,"},
    {112, ",0,,0,Number of Groups between Wheelings:,64,"},
    {113, ",0,,0,Rows sown on Coulter Edge:,64,"},
    {114, ",0,,0,Rows sown adjacent to gap between groups:,64,"},
    {115, ",0,,0,Rows sown not on the edge of groups:,64,"},
    {116, ",0,,0,Rows sown adjacent to gap between Coulters:,64,"},
    {117, ",0,,0,Rows sown not on the edge of Coulters:,64,"},
    // The scale diagram's labels.
    {118, "Distance between tractor wheels %.3f m"},
    {119, "Distance Between Coulters %.3f m"},
    {120, "Distance Between Groups %.3f m"},
    {121, "RED-BEET Weight1000Seeds"},
    {122, "Weight of 1000 Seeds (g)"},
    {123, "@0014SOWPLAN.CHM@Enter the weight of 1000 seeds in grams (for seed sold by the kilogram)."},
    {124, "Scale Diagram of Seed Drill"},
    {127, "SOWPLAN.CHM"},
    {128, "SOWPLAN: Red-Beet Drilling, Version 1.0"},
    {129, "Copyright (c) the TILMA developers"},
    {130, "The TILMA developers"},
};

// Evaluated at compile time, it checks that each number is strictly greater than the one before
// it. This rules out misordering and duplicate numbers alike. A text inserted out of place, or a
// number used twice, therefore stops the build instead of making lookups quietly miss.
constexpr bool ascending() {
    for (std::size_t i = 1; i < std::size(kTexts); ++i)
        if (kTexts[i - 1].number >= kTexts[i].number)
            return false;
    return true;
}
// text() relies on this order: lower_bound on an unsorted range has no defined meaning, and a
// number used twice would let only one of its texts ever be found.
static_assert(ascending(), "the table is looked up by halving");

} // namespace

// Binary search with std::lower_bound, whose comparison takes an entry and the wanted number and
// finds the first entry whose number is not below it. For example, text(12) lands on entry 12 and
// returns its Crop Duration cell. text(11) lands on that same entry 12, fails the equality test
// and returns the empty text. text(200) runs off the end.
const char* text(int number) {
    const auto found = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                                        [](const Entry& e, int n) { return e.number < n; });
    // Both tests are needed: for an absent number, lower_bound yields the next larger entry or the
    // end. An empty literal is returned rather than null, so callers can pass the result straight
    // to snprintf or format.
    return found != std::end(kTexts) && found->number == number ? found->text : "";
}

} // namespace tilma::beet
