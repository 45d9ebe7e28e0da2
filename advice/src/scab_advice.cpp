// Apple scab: the infection periods of the summary table, leaf and fruit, counted since the last
// spray.

#include "readers.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tilma::advice::readers {

namespace {

// The leaf and fruit periods of the table, each with the highest forecast of its blocks.
std::vector<Period> scabPeriods(const std::vector<std::string>& lines) {
    std::map<std::pair<std::int32_t, std::string>, double> highest;
    std::string kind;
    for (const std::string& line : lines) {
        if (line.starts_with("Forecast of Leaf Scab"))
            kind = "leaf infection";
        else if (line.starts_with("Forecast of Fruit Scab"))
            kind = "fruit infection";
        const std::vector<std::string> row = files::cells(line);
        const std::int32_t start = files::tableDate(row.front());
        double forecast = 0;
        if (kind.empty() || start < 0 || row.size() < 5 || !files::number(row[4], forecast))
            continue;
        auto [at, added] = highest.try_emplace({start, kind}, forecast);
        if (!added)
            at->second = std::max(at->second, forecast);
    }
    std::vector<Period> periods;
    for (const auto& [key, forecast] : highest)
        periods.push_back({key.first, key.second, forecast, levelFor("SCABMOD", forecast)});
    return periods;
}

} // namespace

bool scab(const Run& run, ModelAdvice& advice) {
    const std::string& folder = run.context.folder;
    if (!run.has("ScabB") || !run.has("SCABTAB"))
        return notRun(advice, run.has("ScabB") ? "not run: no orchard block, so no scab table"
                                               : "not run: the outputs are not those of the scab model");
    std::string error;
    if (!lastReadingOf(folder, "ScabB", advice, error))
        return notRead(advice, error);
    std::vector<std::string> lines;
    if (!readTable(folder, "SCABTAB", lines, advice))
        return false;
    advice.periods = scabPeriods(lines);

    // The cell rests on recorded weather: periods in the forecast are the outlook's.
    const std::int32_t recorded = recordedEnd(advice, run.seam);
    const Spray* spray = lastSprayBefore(run.context.sprays, recorded < 0 ? INT32_MAX : recorded);
    std::vector<const Period*> counted_;
    for (const Period& period : advice.periods)
        if ((!spray || period.start > spray->minutes) && !onForecast("SCABMOD", period.start, run.seam))
            counted_.push_back(&period);
    advice.level = Level::None;
    const Period* worst = nullptr;
    for (const Period* period : counted_)
        if (!worst || period->figure > worst->figure)
            worst = period;
    if (worst)
        advice.level = worst->level;

    // A spray stored without its time of day (at 00:00) is named by its day alone.
    const bool timed = spray && spray->minutes % (24 * 60) != 0;
    const std::string since = spray ? "since the spray of " + files::shortDate(spray->minutes, timed) +
                                          (spray->product.empty() ? "" : " (" + spray->product + ")")
                                    : "this season (no spray recorded)";
    if (!worst) {
        advice.sentence = "No scab infection period " + since + ".";
        return true;
    }
    const auto leaves = std::count_if(counted_.begin(), counted_.end(),
                                      [](const Period* period) { return period->what == "leaf infection"; });
    const auto fruits = static_cast<std::ptrdiff_t>(counted_.size()) - leaves;
    // "2 leaf and 1 fruit scab infection periods": leaf and fruit describe the periods.
    std::string periods = leaves > 0 ? std::to_string(leaves) + " leaf" : "";
    if (fruits > 0)
        periods += (periods.empty() ? "" : " and ") + std::to_string(fruits) + " fruit";
    advice.sentence = periods + " scab infection period" + (counted_.size() == 1 ? "" : "s") + " " + since +
                      "; the worst, " + files::shortDate(worst->start) + ", scabs " + figure(worst->figure) +
                      " % of " + (worst->what == "leaf infection" ? "leaves" : "fruits") + ".";
    return true;
}

} // namespace tilma::advice::readers
