#pragma once

#include "orchard_season.h"

#include <string>

// FIREMOD over a small archive (data/season.csv): readings every 12 minutes from 1 to 9 May 2005, none
// on 5 May. Each day from 09:00 to 09:00 has a warm part until 21:00 and a cooler night, both of one
// temperature, and its rain in one block of wet readings, so that the daily values can be worked out
// by hand. Shared by the model's run tests, the model tables and the report pictures.
namespace tilma::fireblight::test {

class FireSeason : public orchard::test::OrchardSeason {
protected:
    FireSeason() : OrchardSeason("FIREMOD", FIRE_MODEL_FILE, FIRE_SEASON_CSV) {}

    // The answers (1 to 8 May, pears) and the orchard: block A of Conference, in flower from 2 to 6 May
    // by the phenology diary, and block B of Comice without a full bloom date. The model's questions
    // must have been registered (by a first run).
    void configure();
};

} // namespace tilma::fireblight::test
