// The tables that turn a model's figure into a level. Each row's reason is printed on the help page
// "Reading the overview"; change both together.

#include "tilma/advice/model_advice.h"

namespace tilma::advice {

namespace {

// Rows run in rising order of their first value because levelOf keeps the last row reached. So
// 94.58 gives High, 17.10 gives Moderate and 0.5 gives None.
constexpr Threshold kScab[] = {
    {1, Level::Low, "a period that scabs one leaf or fruit in a hundred or more is worth noting"},
    {10, Level::Moderate, "one in ten leaves or fruits scabbed is visible damage and spreads conidia"},
    {40, Level::High, "periods this severe are the ones a curative spray must cover within its reach"},
};
constexpr Threshold kFireblight[] = {
    {1, Level::Low, "class 1 or a dry warm day after a warm spell: blossom may be infected by dew"},
    {2, Level::Moderate, "classes 2 and 3: rain and warmth enough for blossom infection"},
    {4, Level::High, "classes 4 to 6: heavy rain on warm days infects blossom and shoots"},
};
constexpr Threshold kNectria[] = {
    {1, Level::Low, "one per cent of fruit or leaf scars infected is the model's first visible figure"},
    {5, Level::Moderate, "five per cent: rots in store and cankers on young wood become likely"},
    {15, Level::High, "fifteen per cent or more: protect leaf scars and fruit before the next rain"},
};
// Lower bounds may be fractional: 1.78 passes 0.5 and 1.5 but not 3, giving Moderate.
constexpr Threshold kMildew[] = {
    {0.5, Level::Low, "a disease forecast of 0.5 marks days that favour infection at all"},
    {1.5, Level::Moderate, "1.5 and more: new leaves are being infected on susceptible varieties"},
    {3, Level::High, "3 and more: infection pressure calls for the next spray in the programme"},
};
// The figure is the window code described in kTables, so a code of 0 gives None.
constexpr Threshold kPsyllid[] = {
    {1, Level::Low, "a spray window lies ahead this year"},
    {2, Level::Moderate, "a spray window opens within the next seven days: prepare"},
    {3, Level::High, "today lies in a spray window: the pest is at its sensitive stage now"},
};

// There is one entry per model stem. BEETSOW has no rows, so levelOf leaves it at None whatever
// the figure.
constexpr ThresholdTable kTables[] = {
    {"SCABMOD", "forecast % of scabbed leaves or fruits of an infection period", kScab},
    {"FIREMOD", "infection class of the latest infection (1 to 6; 9 a dry warm day)", kFireblight},
    {"NECTMOD", "highest rot or canker forecast % of the latest infection period", kNectria},
    {"MILDMOD", "disease forecast of the latest day, highest of the blocks", kMildew},
    {"PSYLLID", "spray window: 1 ahead, 2 within seven days, 3 now", kPsyllid},
    {"BEETSOW", "none: the drilling plan carries no risk level", {}},
};

// Lists the same stems in the same order as kTables.
constexpr std::string_view kModels[] = {"SCABMOD", "FIREMOD", "NECTMOD", "MILDMOD", "PSYLLID", "BEETSOW"};

} // namespace

std::string_view levelName(Level level) {
    switch (level) {
    case Level::None:
        return "none";
    case Level::Low:
        return "low";
    case Level::Moderate:
        return "moderate";
    case Level::High:
        return "high";
    case Level::OutOfDate:
        return "out of date";
    // NotRun falls through to the final return, which also names any value outside the listed
    // cases.
    case Level::NotRun:
        break;
    }
    return "not run";
}

std::span<const ThresholdTable> thresholdTables() {
    return kTables;
}

// Matches the stem exactly, case included; an unknown stem such as NOSUCH gives nullptr.
const ThresholdTable* thresholdsOf(std::string_view modelStem) {
    for (const ThresholdTable& table : kTables)
        if (table.model == modelStem)
            return &table;
    return nullptr;
}

std::span<const std::string_view> advisedModels() {
    return kModels;
}

Level levelOf(const ThresholdTable& table, double figure) {
    // Starts at None and is overwritten by each row the figure reaches. A figure below the first
    // row, or a NaN for which every >= is false, stays None.
    Level level = Level::None;
    for (const Threshold& row : table.rows)
        if (figure >= row.from)
            level = row.level;
    return level;
}

} // namespace tilma::advice
