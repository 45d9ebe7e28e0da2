/*
 * Turns the run's day records into per-block forecasts of disease probability, disease and
 * sporulation, and into the lines of the summary table. buildSummary copies the records once. For
 * each block it updates the held classes, lets forecastBlock overwrite P, F and Sp in that shared
 * copy, adds debug lines when asked, and writes the block's rows. Classes carry over from one
 * block to the next, so the order of the blocks matters when a variety or the conidia answer names
 * no class.
 */
#include "forecast.h"

#include "MODSVC32.h"
#include "mildew_model.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/text_file.h"

namespace tilma::mildew {

namespace {

using orchard::format;

// Rows: susceptibility Low, Moderate, High; columns: inoculum 1, 2, 3.
constexpr double kFactors[3][3] = {{0.1, 0.3, 1.0}, {0.3, 1.0, 2.0}, {1.2, 2.5, 6.5}};
// The share of the chance of disease that the orchard's inoculum lets through, by inoculum class.
constexpr double kInoculumShare[3] = {0.3, 0.6, 1};
// The chance of disease in the blossom period falls by this logit per day after full bloom.
constexpr double kBloomDecline = 0.03975;
// The spores of a completed latent period are counted on the day and the six after it.
constexpr int kSporulationDays = 7;

constexpr char kTitleCells[] = " Conidia Level,1037,,12,,12,,14";
constexpr char kBlockCells[] = ",1037,,12,,12,,14";
constexpr char kTableEnd[] = ",4,,4,,4,,4";

// Valid classes index kFactors and kInoculumShare by value - 1, so nothing outside 1 to 3 may be
// stored.
bool isClass(int value) {
    return value >= 1 && value <= 3;
}

// "1.High" reads "- High".
std::string conidiaLevel(const std::string& answer) {
    // Drops the answer's number and dot. An answer shorter than two characters gives just "- ".
    return "- " + answer.substr(std::min<std::size_t>(2, answer.size()));
}

void addDebugLines(std::vector<std::string>& lines, const std::vector<DayRecord>& days, int firstDay,
                   const Classes& classes, const BlockInput& block) {
    lines.push_back(format("Full bloom day is:          %4d", block.fullBloom));
    lines.push_back(format("Susceptibility is:          %4d", classes.susceptibility));
    lines.push_back(format("Inoculum level is:          %4d", classes.inoculum));
    lines.push_back(format("Shoot_stop day is:          %4d", block.shootStop));
    lines.emplace_back();
    lines.emplace_back("Day,RIP_Bloom,RIP_NBloom,Infection,First_day,No_day,Latent_rate");
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayRecord& d = days[i];
        // Both logits are written as chances in percent, while the infection index stays on its 0
        // to 1 scale.
        lines.push_back(format("%4d%6.2f%6.2f%6.2f%4d%4d%6.2f", firstDay + static_cast<int>(i),
                               chancePercent(d.bloomLogit), chancePercent(d.nonBloomLogit), d.infection,
                               d.sporeStart, d.sporeDays, d.latentRate));
    }
    lines.emplace_back();
    lines.emplace_back("Disease Forecast");
    lines.emplace_back("    Day, Temp_array[i,1],[i,2],[i,3]");
    for (std::size_t i = 0; i < days.size(); ++i) {
        const int day = firstDay + static_cast<int>(i);
        const DayRecord& d = days[i];
        lines.push_back(format("%s%4d%6.2f%6.2f%6.2f", day >= block.shootStop ? "??" : "  ", day,
                               d.probability, d.disease, d.sporulation));
    }
}

} // namespace

int susceptibilityClass(std::string_view mildewCell) {
    if (mildewCell.empty())
        return 4;
    switch (mildewCell.front()) {
    case 'H':
        return 3;
    case 'M':
        return 2;
    case 'L':
        return 1;
    default:
        return 4;
    }
}

int inoculumClass(std::string_view conidiaAnswer) {
    if (conidiaAnswer.empty() || conidiaAnswer.front() < '0' || conidiaAnswer.front() > '9')
        return 0;
    // A first digit of 1, 2 or 3 gives 3, 2 or 1, so "1.High" is inoculum class 3. A digit of 0 or
    // above 3 gives a value that Classes::update ignores.
    return 4 - (conidiaAnswer.front() - '0');
}

void Classes::update(int& held, int value) {
    if (isClass(value))
        held = value;
}

double forecastFactor(const Classes& classes) {
    // Both classes must lie in 1 to 3. For example, susceptibility 3 with inoculum 2 gives 2.5.
    return kFactors[classes.susceptibility - 1][classes.inoculum - 1];
}

void forecastBlock(std::vector<DayRecord>& days, int firstDay, const Classes& classes, int fullBloom) {
    // The same copy of the days serves every block, and Sp is summed with +=, so the last block's
    // values must be cleared first.
    for (DayRecord& day : days)
        day.probability = day.disease = day.sporulation = 0;
    const int count = static_cast<int>(days.size());
    for (int i = 0; i < count; ++i) {
        DayRecord& day = days[static_cast<std::size_t>(i)];
        const int q = firstDay + i;
        double x = day.nonBloomLogit;
        if (fullBloom > 0)
            x = fullBloom < q ? day.bloomLogit - kBloomDecline * (q - fullBloom) : day.bloomLogit;
        const double p = chance(x);
        // The day's infection shows in the disease of the day and, twice as much, of the next.
        day.disease = i == count - 1
                          ? p * day.infection
                          : p * (day.infection + 2 * days[static_cast<std::size_t>(i + 1)].infection) / 3;
        day.disease = day.disease * forecastFactor(classes);
        // For example, p = 0.5 at inoculum class 2 gives 100 × 0.5 × 0.6 = 30.
        day.probability = 100 * p * kInoculumShare[classes.inoculum - 1];
        if (day.sporeStart <= 0)
            continue;
        // The window ends no later than the current day, so the F of each of its days is already
        // computed in this pass. Each such day adds its F to the Sp of this day and the six after
        // it, cut at the end of the list.
        for (int j = day.sporeStart; j < day.sporeStart + day.sporeDays; ++j) {
            if (j < firstDay || j >= firstDay + count)
                continue;
            const double source = days[static_cast<std::size_t>(j - firstDay)].disease;
            for (int u = i; u < i + kSporulationDays && u < count; ++u)
                days[static_cast<std::size_t>(u)].sporulation += source;
        }
    }
}

SummaryTable buildSummary(const SummaryInput& input, const DayRecords& records, bool debug) {
    SummaryTable table;
    char januaryFirstText[20];
    // Day numbers count from 1 January of the start year, so a row's date is that minute count
    // plus (q - 1) × 1440.
    TRH_SetDate(januaryFirstText, input.startYear, 1, 1, 0, 0, 0);
    const int januaryFirst = TRH_DateToMinutes(januaryFirstText);

    table.lines.push_back(input.fieldName + conidiaLevel(input.conidiaAnswer) + kTitleCells);
    table.lines.emplace_back(",131,Disease,131,Sporulation,131,Spray,131");
    table.lines.emplace_back("Date,139,Forecast,139,Forecast,139,Coverage,139");
    // rowCount counts every line pushed: these three headers, each block title, each day row and
    // the closing line.
    table.rowCount = 3;

    // One copy of the days for all blocks; a block whose classes are not valid keeps those of the
    // block before it.
    std::vector<DayRecord> days = records.all();
    Classes classes;
    // An answer without a class-giving digit leaves the inoculum at its default of 1.
    Classes::update(classes.inoculum, inoculumClass(input.conidiaAnswer));
    for (const BlockInput& block : input.blocks) {
        table.lines.push_back(block.variety + " - " + block.mildewCell.value_or("Unknown") +
                              " Susceptibility" + kBlockCells);
        ++table.rowCount;
        // A variety missing from the variety table gives "" and so class 4. That keeps the
        // previous block's susceptibility, or 1 for the first block.
        Classes::update(classes.susceptibility, susceptibilityClass(block.mildewCell.value_or("")));
        forecastBlock(days, records.firstDay(), classes, block.fullBloom);
        if (debug)
            addDebugLines(table.debugLines, days, records.firstDay(), classes, block);
        // Rows run from the last day back to the first, so the newest date comes first under the
        // block title.
        for (int i = static_cast<int>(days.size()) - 1; i >= 0; --i) {
            const DayRecord& day = days[static_cast<std::size_t>(i)];
            const int q = records.firstDay() + i;
            table.lines.push_back(orchard::formattedDate(orchard::dateTextOf(januaryFirst + (q - 1) * 1440)) +
                                  ",3," + format("%14.2f", day.disease) + ",131," +
                                  format("%14.2f", day.sporulation) + ",131,         ,131");
            ++table.rowCount;
        }
    }
    table.lines.emplace_back(kTableEnd);
    ++table.rowCount;
    return table;
}

} // namespace tilma::mildew
