#pragma once

#include "orchard_season.h"

#include <string>

// MILDMOD over a small archive (data/season.csv): readings every 12 minutes from 1 May 2011 00:00 to
// 9 May 00:00, none on 4 May; mild days around 20 deg C, a morning of rain on 2 May, an evening of
// rain on 5 May and a wet night into 7 May. Every reading lies on the 12-minute grid of a run, so the
// archive answers exactly what it holds.
namespace tilma::mildew::test {

// SetUp installs MILDMOD.DLL in the Models folder and makes field "North Block" of "Orchard Farm"
// with the season as its archive "21".
class MildewSeason : public orchard::test::OrchardSeason {
protected:
    MildewSeason();

    // The orchard's variety table: Cox of high and Discovery of low mildew susceptibility.
    void writeVarietyTable();

    // The answers (1 to 7 May, "2.Moderate" conidia) and the orchard: blocks of Cox (full bloom on
    // 3 May, shoot growth stopped on 6 May), Gala (not in the variety table) and Discovery (full
    // bloom on 20 April). The model's questions must have been registered (by a first run).
    void configure();
};

} // namespace tilma::mildew::test
