/*
 * Builds the lines of the FIRETAB summary and counts them in rowCount. The table opens with a
 * title line and ends with a closing line. In between, each block gets either a single header
 * noting it has no full bloom date, or a header, two column-heading lines and one row per model
 * day. A day row joins the date with three quoted cells built from the DayRecord's labels, and
 * marks 'f' on the days within the block's flowering span.
 */
#include "fire_summary.h"

#include "tilma/orchard/date_text.h"
#include "tilma/orchard/orchard_tables.h"

#include <cmath>

namespace tilma::fireblight {

namespace {

// A phenology day count in minutes: the day count of 1 January 1980 in minutes taken off.
constexpr double kPhenologyMinutesOffset = orchard::kPhenologyDayOffset * 1440.0;

constexpr char kTitleCells[] = ",13,,12,,12,,14";
constexpr char kBlockHeaderCells[] = "),1037,,12,,12,,14";
constexpr char kTableEnd[] = ",4,,4,,4,,4";

std::string quoted(const std::string& text) {
    return '"' + text + '"';
}

} // namespace

std::string formattedDay(double day) {
    // Values below the offset are date-time days and are only scaled; phenology counts lose the
    // offset in minutes, so offset + 100 becomes 144000 minutes.
    const double minutes =
        day < orchard::kPhenologyDayOffset ? day * 1440 : day * 1440 - kPhenologyMinutesOffset;
    return orchard::formattedDate(orchard::dateTextOf(static_cast<int>(std::lround(minutes))));
}

bool inFlower(int day, const BlockPhenology& block) {
    const double phenologyDay = day + static_cast<double>(orchard::kPhenologyDayOffset);
    // The day is moved into the phenology count, and both dates are floored so that any time on
    // them counts; bloom day and petal fall day are both inside.
    return phenologyDay >= std::floor(block.fullBloom) && phenologyDay <= std::floor(block.petalFall);
}

std::string dayRow(const DayRecord& r, bool flowering) {
    std::string weather;
    for (int symbol : {kDegreeDaySymbol, kMaximumSymbol, kMeanSymbol, kRainSymbol})
        weather += std::string(r.label(symbol)) + ' ';
    // Only the class label's first character goes into the cell.
    weather += r.first(kClassDigit);
    const std::string blossom = std::string(r.label(kBlossomInfection)) + "     " +
                                std::string(r.label(kBlossomSymptom)) + "  " + (flowering ? 'f' : ' ');
    const std::string shoot =
        std::string(r.label(kShootInfection)) + "      " + std::string(r.label(kShootSymptom));
    return formattedDay(r.day) + ",131," + quoted(weather) + ",387," + quoted(blossom) + ",387," +
           quoted(shoot) + ",387";
}

SummaryTable buildSummary(const std::string& fieldName, const std::vector<BlockPhenology>& blocks,
                          const FireModel& model) {
    SummaryTable table;
    table.lines.push_back(fieldName + kTitleCells);
    table.rowCount = 1;
    for (const BlockPhenology& block : blocks) {
        // A block without a full bloom date gets its header line only and no day rows.
        if (block.fullBloom == 0) {
            table.lines.push_back(block.variety + " (No Full Bloom Date" + kBlockHeaderCells);
            ++table.rowCount;
            continue;
        }
        table.lines.push_back(block.variety + " (Full Bloom " + formattedDay(block.fullBloom) +
                              kBlockHeaderCells);
        table.lines.push_back(",131,Weather,131,Blossom,131,Shoot,131");
        table.lines.push_back("Date,139,Conditions,139,Infection,139,Infection,139");
        table.rowCount += 3;
        // Every block repeats the whole day list, since the model runs once for the field.
        for (int number = 1; number <= model.dayCount(); ++number) {
            const DayRecord record = model.day(number);
            table.lines.push_back(dayRow(record, inFlower(record.day, block)));
            ++table.rowCount;
        }
    }
    table.lines.push_back(kTableEnd);
    ++table.rowCount;
    return table;
}

} // namespace tilma::fireblight
