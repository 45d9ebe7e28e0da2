#pragma once

#include "orchard_season.h"

#include <string>

// SCABMOD over a small archive (data/season.csv): 10 April 2005 dry until 08:00, twelve hours of
// rain (0.6 mm a reading, wet leaves, 14 deg C) and a wet evening; no data on 11 April; a dry
// morning on 12 April. Readings every 12 minutes, so the archive answers exactly what it holds.
// Shared by the model's run tests and the report tests.
namespace tilma::scab::test {

class ScabSeason : public orchard::test::OrchardSeason {
protected:
    ScabSeason() : OrchardSeason("SCABMOD", SCAB_MODEL_FILE, SCAB_SEASON_CSV) {}

    // The orchard's variety table: Cox, of high leaf-scab and low mildew susceptibility.
    void writeVarietyTable();

    // The answers and the orchard: block A of variety Cox (in the variety table, full bloom on
    // 1 April), block B of variety Gala (not in the table, no conidial dose answered). The model's
    // questions must have been registered (by a first run).
    void configure();

    // A forecast beside the season's archive (its ~FC.SMF in Sites): hourly from 13:00 on 12 April,
    // after the last reading, for `hours` hours at 14 deg C, with twelve hours of rain (97 %, 3 mm an
    // hour) from 08:00 on April `rainDay` (0: dry). It has no leaf wetness: a run estimates it.
    void writeForecast(int hours, int rainDay);
};

} // namespace tilma::scab::test
