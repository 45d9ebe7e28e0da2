/*
 * Builds the NECTTAB lines: a rot section, then a canker section. Each section has a title, two
 * heading lines, a block line per block followed by that block's rows newest first, and a closing
 * line. For every block the forecasts are recomputed on local copies of the model's records and
 * the debug lines are replaced, so the debug kept is that of the last block's canker pass.
 * rowCount counts every line added, headings included.
 */
#include "summary.h"

#include "tilma/orchard/date_text.h"
#include "tilma/orchard/text_file.h"

namespace tilma::nectria {

namespace {

using orchard::format;

constexpr char kRotTitle[] = " - Nectria Rots,1037,,12,,12,,14,,0";
constexpr char kRotHeadings[][70] = {"Time When,135,Rot,135,Mature Fruit,135,Accumulated,135,,0",
                                     "Spores Landed,139,Forecast,139,Rot Forecast,139,Rot Forecast,139,,0"};
constexpr char kRotBlock[] = ",1037,,12,,12,,14,,0";
constexpr char kRotEnd[] = ",4,,4,,4,,4,,0";
constexpr char kCankerTitle[] = " - Nectria Canker,1037,,12,,12,,12,,14";
constexpr char kCankerHeadings[][80] = {
    "Time When,135,10%,135,50%,135,90%,135,Fresh Leaf Scar,135",
    "Spores Landed,139,Leaf Fall,139,Leaf Fall,139,Leaf Fall,139,Scar,139"};
constexpr char kCankerBlock[] = ",1037,,12,,12,,12,,14";
constexpr char kCankerEnd[] = ",4,,4,,4,,4,,4";

void add(SummaryTable& table, std::string line) {
    table.lines.push_back(std::move(line));
    ++table.rowCount;
}

} // namespace

// v is the share still unaffected after each record: forecasts 10, 0 and 20 leave 90, 90 and 72,
// giving 10, 10 and 28. A negative forecast pushes v above 100, which is written 0.
std::vector<double> accumulatedForecasts(const std::vector<RotRecord>& rots) {
    std::vector<double> accumulated;
    double v = 100;
    for (const RotRecord& record : rots) {
        v = v - v / 100 * record.forecast;
        accumulated.push_back(v > 100 ? 0 : 100 - v);
    }
    return accumulated;
}

SummaryTable buildSummary(const SummaryInput& input, const NectriaModel& model) {
    SummaryTable table;
    std::vector<RotRecord> rots = model.rots().all();
    std::vector<CankerRecord> cankers = model.cankers().all();
    const auto landed = [&input](double landing) {
        return orchard::hourText(landing, input.januaryFirstMinutes);
    };

    add(table, input.fieldName + kRotTitle);
    for (const char* heading : kRotHeadings)
        add(table, heading);
    for (const BlockInput& block : input.blocks) {
        // The rot forecasts need full bloom only.
        computeForecasts(rots, cankers, PhenologyDays{block.days.fullBloom, {}});
        table.debug = debugLines(PhenologyDays{block.days.fullBloom, {}}, rots, cankers);
        add(table, block.variety + kRotBlock);
        const std::vector<double> accumulated = accumulatedForecasts(rots);
        // Walks backwards so the newest period comes first. accumulated is indexed by i, so it
        // still includes records that the threshold skips.
        for (std::size_t i = rots.size(); i-- > 0;) {
            const RotRecord& r = rots[i];
            // The comparison is negated, so a NaN forecast is skipped as well.
            if (!(r.forecast > kWrittenRotForecast))
                continue;
            add(table, landed(r.landing) + ",3," + format("%12.2f", r.forecast) + ",131," +
                           format("%12.2f", r.final) + ",131," + format("%12.2f", accumulated[i]) +
                           ",131,,0");
        }
    }
    add(table, kRotEnd);

    add(table, input.fieldName + kCankerTitle);
    for (const char* heading : kCankerHeadings)
        add(table, heading);
    for (const BlockInput& block : input.blocks) {
        computeForecasts(rots, cankers, block.days);
        table.debug = debugLines(block.days, rots, cankers);
        add(table, block.variety + kCankerBlock);
        // Every canker period gets a row, newest first, with no threshold.
        for (auto c = cankers.rbegin(); c != cankers.rend(); ++c) {
            std::string row = landed(c->landing) + ",3,";
            for (const double forecast : c->leafFall)
                row += format("%10.2f", forecast) + ",131,";
            add(table, row + format("%12.2f", c->freshLeafScar) + ",131");
        }
    }
    add(table, kCankerEnd);
    return table;
}

} // namespace tilma::nectria
