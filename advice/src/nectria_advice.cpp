// Nectria canker: the infection periods of the summary table with their rot and canker forecasts by
// leaf-fall stage, and whether a period is open at the end of the run.

#include "readers.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tilma::advice::readers {

namespace {

// Periods that landed this many days before the run's last reading or later are "recent".
constexpr std::int32_t kRecentDays = 14;
constexpr std::int32_t kDay = 1440;

struct Figures {
    double rot = 0;                 // rot forecast %
    double leafFall[3] = {0, 0, 0}; // canker forecast % at 10 %, 50 % and 90 % leaf fall
    double scar = 0;                // fresh leaf scar %
    double worst() const { return std::max({rot, leafFall[0], leafFall[1], leafFall[2]}); }
};

// The periods of both halves of the table by landing time, each figure the highest of the blocks.
std::map<std::int32_t, Figures> nectriaPeriods(const std::vector<std::string>& lines) {
    std::map<std::int32_t, Figures> periods;
    bool canker = false;
    for (const std::string& line : lines) {
        if (line.find(" - Nectria Canker,") != std::string::npos)
            canker = true;
        const std::vector<std::string> row = files::cells(line);
        const std::int32_t start = files::tableDate(row.front());
        if (start < 0 || row.size() < (canker ? 9u : 7u))
            continue;
        Figures& figures = periods[start];
        double value = 0;
        if (!canker) {
            if (files::number(row[2], value))
                figures.rot = std::max(figures.rot, value);
            continue;
        }
        for (std::size_t stage = 0; stage < 3; ++stage)
            if (files::number(row[2 + 2 * stage], value))
                figures.leafFall[stage] = std::max(figures.leafFall[stage], value);
        if (files::number(row[8], value))
            figures.scar = std::max(figures.scar, value);
    }
    return periods;
}

// True when the infection graph's last hour with data shows a period still growing.
bool periodOpen(const std::vector<std::string>& lines) {
    const int last = files::lastLineWithData(lines);
    if (last < 0)
        return false;
    for (const std::string& cell : files::cells(lines[std::size_t(last)])) {
        double value = 0;
        if (files::number(cell, value) && value > 0)
            return true;
    }
    return false;
}

} // namespace

bool nectria(const Run& run, ModelAdvice& advice) {
    const std::string& folder = run.context.folder;
    if (!run.has("NectA") || !run.has("NectB"))
        return notRun(advice, "not run: the outputs are not those of the nectria model");
    if (!run.has("NECTTAB"))
        return notRun(advice, "not run: no orchard block, so no nectria table");
    std::string error;
    std::vector<std::string> infection, lines;
    files::TimeAxis hours;
    if (!lastReadingOf(folder, "NectB", advice, error) ||
        !readGraph(folder, "NectA", infection, hours, error))
        return notRead(advice, error);
    if (!readTable(folder, "NECTTAB", lines, advice))
        return false;

    const std::map<std::int32_t, Figures> periods = nectriaPeriods(lines);
    for (const auto& [start, figures] : periods)
        advice.periods.push_back(
            {start, "infection period", figures.worst(), levelFor("NECTMOD", figures.worst())});
    // The cell rests on recorded weather: periods and hours in the forecast are the outlook's.
    cutAtSeam(infection, hours.start, hours.interval, run.seam);
    const bool open = periodOpen(infection);
    advice.level = Level::None;
    // The periods of the last weeks of the run; the worst of them sets the level.
    const std::int32_t recent = recordedEnd(advice, run.seam) - kRecentDays * kDay;
    const std::pair<const std::int32_t, Figures>* worst = nullptr;
    std::size_t recentCount = 0;
    for (const auto& period : periods) {
        if (period.first < recent || onForecast("NECTMOD", period.first, run.seam))
            continue;
        ++recentCount;
        if (!worst || period.second.worst() > worst->second.worst())
            worst = &period;
    }
    const std::string openNote = open ? ", one still open" : "";
    if (!worst) {
        advice.sentence =
            open ? "A nectria infection period has opened; no forecast yet."
                 : "No nectria infection period in the last " + std::to_string(kRecentDays) + " days.";
        return true;
    }
    const Figures& figures = worst->second;
    advice.level = levelFor("NECTMOD", figures.worst());
    advice.sentence = counted(recentCount, "nectria infection period") + " in the last " +
                      std::to_string(kRecentDays) + " days" + openNote + "; the worst, " +
                      files::shortDate(worst->first) + ": rot " + figure(figures.rot) + " %, canker " +
                      figure(figures.leafFall[0]) + " / " + figure(figures.leafFall[1]) + " / " +
                      figure(figures.leafFall[2]) + " % at 10 / 50 / 90 % leaf fall, fresh leaf scars " +
                      figure(figures.scar) + " %.";
    return true;
}

} // namespace tilma::advice::readers
