#pragma once

#include "day_records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The mildew forecasts of an orchard block and the summary table ("MILDTAB") that shows them: each
// model day's chance of disease (by the time since the variety's full bloom), weighed by the
// infection index of the day and the next, scaled by the variety's susceptibility and the orchard's
// conidial inoculum; and the spores the latent periods that completed release over the week after.
namespace tilma::mildew {

// Classes 1 (low) to 3 (high). A variety or answer that names none gives a value outside that range,
// which leaves the class in force as it was.
int susceptibilityClass(std::string_view mildewCell); // "H..." 3, "M..." 2, "L..." 1, else 4
int inoculumClass(std::string_view conidiaAnswer);    // 4 - the answer's first digit; 0 without one

struct Classes {
    int susceptibility = 1;
    int inoculum = 1;
    // Takes a class when it lies in 1 to 3.
    static void update(int& held, int value);
};

// Disease forecast per percent of chance and infection, by susceptibility (rows) and inoculum.
double forecastFactor(const Classes& classes);

// Fills P, F and Sp of the days (the first of them is day `firstDay`) for a block whose variety came
// into full bloom on day `fullBloom` of the start year (0 or less: no date, the non-blossom logit
// serves every day).
void forecastBlock(std::vector<DayRecord>& days, int firstDay, const Classes& classes, int fullBloom);

// What the table needs of one orchard block.
struct BlockInput {
    std::string variety;
    std::optional<std::string> mildewCell; // the variety's "Powdery Mildrew" cell, when it is in the table
    int fullBloom = 0;                     // day of the start year, 0 when not recorded
    int shootStop = 0;                     // day "Shoot Growth Stops", 0 when not recorded
};

struct SummaryInput {
    std::string fieldName;
    std::string conidiaAnswer; // "PMConidia"
    int startYear = 0;
    std::vector<BlockInput> blocks;
};

struct SummaryTable {
    std::vector<std::string> lines;
    int rowCount = 0;
    std::vector<std::string> debugLines; // for the debug file, when asked for
};

// The table over the run's day records; with `debug` the debug file's lines of every block as well.
SummaryTable buildSummary(const SummaryInput& input, const DayRecords& records, bool debug);

} // namespace tilma::mildew
