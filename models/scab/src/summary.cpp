/*
 * Builds the scab summary table from the model's infection records. Each block's leaf rows come
 * from the conidia and ascospore records, scaled by a factor for the block's susceptibility and
 * dose, then merged when close in time, sorted and accumulated. Fruit rows come from the fruit
 * scab records through a logistic curve of severity and days since full bloom. Rows are written
 * latest first, and rowCount counts every line pushed.
 */
#include "summary.h"

#include "MODSVC32.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/text_file.h"

#include <algorithm>
#include <cmath>

namespace tilma::scab {

namespace {

using orchard::format;
using orchard::formattedDate;
using orchard::Susceptibility;

// Rows of susceptibility Low, Moderate, High; columns dose class 1, 2, 3.
constexpr double kLeafFactors[3][3] = {{1, 2, 5}, {2, 15, 35}, {10, 40, 80}};
// Night ascospores of a low-dose orchard count for a fifth.
constexpr double kLowDoseNightWeight = 0.2;
constexpr double kMergeWindow = 0.2916667; // 7 hours
// Leaf records need a severity above this, fruit forecasts at least this, to give a row.
constexpr double kRowThreshold = 0.01;
// Leaf rows are written only when their forecast exceeds 1%; fruit rows are not filtered by it.
constexpr double kWrittenForecast = 1;

constexpr char kTitleCells[] = ",1024,,0,,0,,0";
constexpr char kEmptyTitleRow[] = ",0,,0,,0,,0";
constexpr char kBlockHeaderCells[] = ",1037,,12,,12,,14";
constexpr char kTableEnd[] = ",4,,4,,4,,4";

// Keeps at most kMostRows rows: once full, each new row overwrites the last, so the first 299 and
// the latest survive.
void addRow(std::vector<ForecastRow>& rows, const ForecastRow& row) {
    if (rows.size() < kMostRows)
        rows.push_back(row);
    else
        rows.back() = row;
}

std::string doseText(int ascosporeDose) {
    return ascosporeDose == 3 ? " - High Scab Ascospore" : " - Low Scab Ascospore";
}

void appendRows(SummaryTable& table, const std::vector<ForecastRow>& rows, int januaryFirstMinutes,
                double now, bool onlyWrittenForecasts) {
    // Walks backwards, so rows are written latest first; merged-away rows are never written.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->deleted() || (onlyWrittenForecasts && !(row->forecast > kWrittenForecast)))
            continue;
        table.lines.push_back(rowLine(*row, januaryFirstMinutes, now));
        ++table.rowCount;
    }
}

} // namespace

int conidialDoseClass(std::string_view answer) {
    if (!answer.empty() && answer.front() >= '1' && answer.front() <= '3')
        return 4 - (answer.front() - '0');
    return 3;
}

int ascosporeDoseClass(std::string_view answer) {
    return !answer.empty() && answer.front() == '1' ? 3 : 1;
}

double leafFactor(Susceptibility susceptibility, int doseClass) {
    if (susceptibility == Susceptibility::Immune)
        return 0;
    // The Susceptibility value is used as a 1-based row, with Unknown taking row 3, and
    // out-of-range dose classes are clamped; row 2 with dose class 3 gives kLeafFactors[1][2] =
    // 35.
    const int row = susceptibility == Susceptibility::Unknown ? 3 : static_cast<int>(susceptibility);
    const int column = std::clamp(doseClass, 1, 3);
    return kLeafFactors[row - 1][column - 1];
}

std::vector<ForecastRow> leafRows(const InfectionRecords& records, SporeSelection selection,
                                  Susceptibility susceptibility, int conidialDose, int ascosporeDose) {
    std::vector<ForecastRow> rows;
    for (int type = kConidia; type <= kAscosporeNight; ++type) {
        if (!(type == kConidia ? selection.conidia : selection.ascospores))
            continue;
        const int dose = type == kConidia ? conidialDose : ascosporeDose;
        // Night ascospores are weighted down only when the orchard's ascospore dose is class 1.
        const double w = type == kAscosporeNight && ascosporeDose == 1 ? kLowDoseNightWeight : 1;
        for (int number = 1; number <= records.count(type); ++number) {
            const InfectionSlot slot = records.get(type, number);
            // Severity is in percent and the factor is percent per percent, so severity 50 with
            // factor 35 gives 50 * 0.01 * 35 = 17.5% scabbed leaves.
            if (slot.severity > kRowThreshold)
                addRow(rows, {slot.landing, slot.infection,
                              slot.severity * 0.01 * leafFactor(susceptibility, dose) * w, 0});
        }
    }
    return rows;
}

void mergeSortAccumulate(std::vector<ForecastRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            ForecastRow& a = rows[i];
            ForecastRow& b = rows[j];
            // Rows merge when either their landing or their infection times are within 7 hours;
            // the kept row takes the later of each time.
            if (std::fabs(a.landing - b.landing) <= kMergeWindow ||
                std::fabs(a.infection - b.infection) <= kMergeWindow) {
                a.landing = std::max(a.landing, b.landing);
                a.infection = std::max(a.infection, b.infection);
                // Forecasts combine as independent percentages: 20 and 30 give 20 + 30 - 6 = 44.
                a.forecast = a.forecast + b.forecast - a.forecast * b.forecast / 100;
                b.landing = -1;
                b.infection = -1;
            }
        }
    // Merged-away rows have landing -1, so they sort ahead of any row landing later; stable_sort
    // keeps equal landing times in their earlier order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ForecastRow& a, const ForecastRow& b) { return a.landing < b.landing; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].deleted())
            continue;
        const double a = i > 0 ? rows[i - 1].accumulated : 0;
        // Each row builds on the row before it with the same combination as merging; a merged-away
        // row, skipped here, keeps the accumulated it was built with, 0 for leafRows' rows.
        rows[i].accumulated = a + rows[i].forecast - a * rows[i].forecast / 100;
    }
}

std::vector<ForecastRow> fruitRows(const InfectionRecords& records, double januaryFirst, double fullBloom) {
    std::vector<ForecastRow> rows;
    double accumulated = 0;
    // Unlike leaf rows, fruit rows are neither merged nor sorted; they stay in record order, and
    // those past kMostRows are dropped.
    for (int number = 1; number <= records.count(kFruitScab); ++number) {
        const InfectionSlot slot = records.get(kFruitScab, number);
        // Spores that landed before the full-bloom day found no fruit. (b counts the fruit's age from
        // the day before bloom, since the model axis calls 1 January day 1 and day counts call it
        // 0; the forecast curve was fitted to that count.)
        if (slot.landing - 1 + januaryFirst < fullBloom)
            continue;
        const double b = (slot.landing + januaryFirst - fullBloom) / 10;
        // A period that opened and stayed below 0 deg C has no warmth to infect with (and no logarithm).
        if (!(b > 0) || !(slot.severity > 0))
            continue;
        const double c = std::log(slot.severity * 10) * (0.0066 * b + 2.4544) - 16.405 - 1.2272 * std::log(b);
        // The logistic of c gives a percentage between 0 and 100; c = 0 gives 50%.
        const double f = 100 * std::exp(c) / (std::exp(c) + 1);
        if (f < kRowThreshold || rows.size() >= kMostRows)
            continue;
        // Accumulates as the leaf rows do: forecasts 10 then 20 give 10, then 10 + 20 * 90 / 100 =
        // 28.
        accumulated = accumulated + f * (100 - accumulated) / 100;
        rows.push_back({slot.landing, slot.infection, f, accumulated});
    }
    return rows;
}

double elapsedTimeNow(const orchard::ModelAxis& axis, int todayMinutes, int seasonEndMinutes) {
    constexpr int kDay = 1440;
    const int day = std::min(todayMinutes / kDay, seasonEndMinutes / kDay);
    return axis.time(day * kDay) + 0.5;
}

std::string rowLine(const ForecastRow& row, int januaryFirstMinutes, double now) {
    const double since = now - row.infection;
    const double days = std::trunc(since);
    // An elapsed 3.75 days is written as 3 Days 18 Hours.
    const int hours = static_cast<int>(24 * (since - days));
    return orchard::hourText(row.landing, januaryFirstMinutes) + ",131," +
           format("%8d", static_cast<int>(days)) + " Days " + format("%2d", hours) + " Hours,131," +
           format("%8.2f", row.forecast) + ",131," + format("%8.2f", row.accumulated) + ",131,";
}

SummaryTable buildSummary(const SummaryInput& input, const InfectionRecords& records,
                          SporeSelection selection) {
    SummaryTable table;
    char januaryFirstText[20];
    TRH_SetDate(januaryFirstText, input.startYear, 1, 1, 0, 0, 0);
    const int januaryFirstMinutes = TRH_DateToMinutes(januaryFirstText);
    // Integer division keeps the whole day of 1 January before the phenology offset is added, so
    // januaryFirst is a whole day count on the phenology scale.
    const double januaryFirst = januaryFirstMinutes / 1440 + orchard::kPhenologyDayOffset;
    const int ascosporeDose = ascosporeDoseClass(input.ascosporeAnswer);

    table.lines.push_back("Forecast of Leaf Scab: " + input.fieldName + doseText(ascosporeDose) +
                          kTitleCells);
    table.lines.push_back(kEmptyTitleRow);
    // rowCount follows the lines pushed: two title lines here, three header lines and one end line
    // per block, and one per written row.
    table.rowCount = 2;
    for (const BlockInput& block : input.blocks) {
        const Susceptibility susceptibility =
            block.leafScab ? orchard::susceptibilityOf(*block.leafScab) : Susceptibility::Unknown;
        std::string header =
            block.variety + " - " + (block.leafScab ? *block.leafScab : " Unknown") + " Susceptibility";
        // An empty conidia answer is headed as an error and forecast with dose class 3.
        int conidialDose = 3;
        if (!block.conidia.empty()) {
            header += " - " + block.conidia + " Scab Conidia";
            conidialDose = conidialDoseClass(block.conidia);
        } else {
            header += " - Error Scab Conidia";
        }
        table.lines.push_back(header + kBlockHeaderCells);
        table.lines.push_back("Time When,135,Time Elapsed Since,134,Forecast % of,134,Accumulated,134");
        table.lines.push_back(
            "Spores Landed,139,Earliest Infection,138,Scabbed Leaves,138,Scab Forecast,138");
        table.rowCount += 3;

        std::vector<ForecastRow> rows =
            leafRows(records, selection, susceptibility, conidialDose, ascosporeDose);
        if (!rows.empty())
            mergeSortAccumulate(rows);
        appendRows(table, rows, januaryFirstMinutes, input.now, true);
        table.lines.push_back(kTableEnd);
        ++table.rowCount;
    }

    table.lines.push_back("Forecast of Fruit Scab: " + input.fieldName + doseText(ascosporeDose) +
                          kTitleCells);
    table.lines.push_back(kEmptyTitleRow);
    table.rowCount += 2;
    for (const BlockInput& block : input.blocks) {
        if (!block.fullBloom) {
            table.lines.push_back(block.variety + " (Full Bloom Date Not Available)" + kBlockHeaderCells);
            ++table.rowCount;
            continue;
        }
        const std::vector<ForecastRow> rows = fruitRows(records, januaryFirst, *block.fullBloom);
        // A block whose fruit records give no row is left out of the fruit section entirely.
        if (rows.empty())
            continue;
        const std::string bloomDate = orchard::dateTextOf(
            static_cast<int>(std::lround((*block.fullBloom - orchard::kPhenologyDayOffset) * 1440)));
        table.lines.push_back(block.variety + " (Full Bloom " + formattedDate(bloomDate) + ")" +
                              kBlockHeaderCells);
        table.lines.push_back("Time When,135,Time Elapsed Since,135,Forecast % of,135,Accumulated,135");
        table.lines.push_back(
            "Spores Landed,139,Earliest Infection,139,Scabbed Fruits,139,Scab Forecast,139");
        table.rowCount += 3;
        appendRows(table, rows, januaryFirstMinutes, input.now, false);
        table.lines.push_back(kTableEnd);
        ++table.rowCount;
    }
    return table;
}

} // namespace tilma::scab
