#pragma once

#include "scab_model.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/orchard_tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The scab summary table ("SCABTAB"): each infection period of the run as a forecast percentage of
// scabbed leaves per orchard block, by the block's variety susceptibility and conidial dose, and of
// scabbed fruit, by the time since the variety's full bloom.
namespace tilma::scab {

inline constexpr int kMostRows = 300;

// One row of a forecast table. A merged-away row is marked with landing and infection time -1.
struct ForecastRow {
    double landing = 0;
    double infection = 0;
    double forecast = 0;
    double accumulated = 0;
    bool deleted() const { return landing == -1 && infection == -1; }
};

// Dose classes: 1 low to 3 high.
int conidialDoseClass(std::string_view answer);  // "1..." 3, "2..." 2, "3..." 1; otherwise 3
int ascosporeDoseClass(std::string_view answer); // "1..." (High) 3, otherwise 1

// Percent of scabbed leaves per percent of infection, by susceptibility and dose class. Immune
// varieties get 0; a variety missing from the table is forecast as a highly susceptible one.
double leafFactor(orchard::Susceptibility susceptibility, int doseClass);

// The leaf rows of one block, in the order of the spore types and their records.
std::vector<ForecastRow> leafRows(const InfectionRecords& records, SporeSelection selection,
                                  orchard::Susceptibility susceptibility, int conidialDose,
                                  int ascosporeDose);
// Merges rows whose landing or infection times lie within 7 hours, sorts them by landing time and
// accumulates their forecasts.
void mergeSortAccumulate(std::vector<ForecastRow>& rows);
// The fruit rows of a variety whose full bloom fell on day count `fullBloom` (the phenology day
// count); `januaryFirst` is the day count of the start year's 1 January. Records that landed before
// the full-bloom day give no row.
std::vector<ForecastRow> fruitRows(const InfectionRecords& records, double januaryFirst, double fullBloom);

// A row as written: landing time to the hour, days and hours from the infection time to `now`
// (model axis), forecast and accumulated percentage. `januaryFirstMinutes` is the minute count of the
// start year's 1 January.
std::string rowLine(const ForecastRow& row, int januaryFirstMinutes, double now);

// The "now" the elapsed times count to, on the model axis: today at noon, but never later than noon of
// the day after the season's finish date, so that a past season (last year's archive, the demo)
// counts to its own end rather than to the computer's clock. Minute counts of today and of the
// season's end (the finish date + 1 day).
double elapsedTimeNow(const orchard::ModelAxis& axis, int todayMinutes, int seasonEndMinutes);

// What the table needs of one orchard block.
struct BlockInput {
    std::string variety;
    std::optional<std::string> leafScab; // the variety's cell, when the variety is in the table
    std::string conidia;                 // the "ScabConidia" answer
    std::optional<double> fullBloom;     // phenology day count of the variety's full bloom
};

struct SummaryInput {
    std::string fieldName;
    std::string ascosporeAnswer; // "ScabAscospore"
    int startYear = 0;
    double now = 0; // elapsedTimeNow()
    std::vector<BlockInput> blocks;
};

struct SummaryTable {
    std::vector<std::string> lines;
    int rowCount = 0;
};

SummaryTable buildSummary(const SummaryInput& input, const InfectionRecords& records,
                          SporeSelection selection);

} // namespace tilma::scab
