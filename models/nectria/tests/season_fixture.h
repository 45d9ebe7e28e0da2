#pragma once

#include "orchard_season.h"

#include <string>

// NECTMOD over a small archive (data/season.csv), readings every 12 minutes so that the archive
// answers exactly what it holds. 10 October 2005: a dry night; rain from 08:00 to 10:48 on wet leaves
// at 15 deg C (the first period); drying at 16 deg C and 80 % from 11:00, which closes it at 17:09; a
// shower at 20:00 and wet leaves until 21:48 at 12 deg C (the second period), then dry at 70 %. No data
// on 11 October. 12 October: dry at 70 % (the second period closes in the morning), 0.2 mm at 10:00 and
// wet leaves until 10:24 (a third, short period, still open when the data end at 12:00).
namespace tilma::nectria::test {

class OctoberSeason : public orchard::test::OrchardSeason {
protected:
    OctoberSeason() : OrchardSeason("NECTMOD", NECT_MODEL_FILE, NECT_SEASON_CSV) {}

    // The answers (10 to 11 October 2005) and the orchard: block A of variety Gala (no phenology
    // recorded), block B of variety Cox (full bloom on 20 April, 10 %, 50 % and 90 % leaf fall on 20
    // September, 1 October and 8 October). The model's questions must have been registered (by a
    // first run).
    void configure();
};

} // namespace tilma::nectria::test
