// Pear psyllid: the spray window the last recorded day lies in, the next one, and the generation
// active on that day.

#include "readers.h"

#include <array>

namespace tilma::advice::readers {

namespace {

constexpr std::int32_t kDay = 1440;
constexpr int kSoonDays = 7;    // a window opening within this many days is "soon"
constexpr double kActive = 1.0; // a stage counts as active above this share of the population

struct Window {
    std::string kind;              // "broad-spectrum spray" or "selective spray"
    std::int32_t from = 0, to = 0; // minute counts of its first day and the day after its last
};

std::vector<Window> windows(const std::vector<std::string>& lines) {
    std::vector<Window> found;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = files::cells(lines[i]);
        if (row.size() < 3)
            continue;
        const std::size_t to = row[2].find(" To ");
        if (to == std::string::npos)
            continue;
        Window window{row[0] == "Broad Spectrum" ? "broad-spectrum spray" : "selective spray",
                      files::tableDate(row[2].substr(0, to)), files::tableDate(row[2].substr(to + 4))};
        if (window.from >= 0 && window.to >= 0)
            found.push_back(window);
    }
    return found;
}

// The recorded value of each generation's column on line `day` (recorded columns come first).
std::vector<double> generationsOn(const std::vector<std::string>& lines, int day, std::size_t generations) {
    std::vector<double> values(generations, 0);
    if (day < 0 || std::size_t(day) >= lines.size())
        return values;
    const std::vector<std::string> row = files::cells(lines[std::size_t(day)]);
    for (std::size_t g = 0; g < generations && g < row.size(); ++g)
        if (!files::number(row[g], values[g]) || values[g] < 0)
            values[g] = 0;
    return values;
}

// "generation 2 (larvae)" for the youngest generation with an active stage on line `day`, else
// "overwintered adults" when they are about.
std::string activeGeneration(const std::vector<std::string>& winter, const std::vector<std::string>& eggs,
                             const std::vector<std::string>& larvae, const std::vector<std::string>& adults,
                             int day) {
    const std::array<std::vector<double>, 3> stages = {
        generationsOn(eggs, day, 3), generationsOn(larvae, day, 3), generationsOn(adults, day, 2)};
    const char* names[] = {"eggs", "larvae", "summer adults"};
    for (std::size_t g = 3; g-- > 0;) {
        std::size_t most = 3;
        for (std::size_t s = 0; s < 3; ++s)
            if (g < stages[s].size() && stages[s][g] > kActive &&
                (most == 3 || stages[s][g] > stages[most][g]))
                most = s;
        if (most < 3)
            return "generation " + std::to_string(g + 1) + " (" + names[most] + ")";
    }
    return generationsOn(winter, day, 1).front() > kActive ? "overwintered adults" : "";
}

} // namespace

bool psyllid(const Run& run, ModelAdvice& advice) {
    const std::string& folder = run.context.folder;
    const std::string base = run.dataSets.empty() ? std::string() : run.dataSets.front();
    if (base.empty() || !run.has(base + "E") || !run.has(base + "B") || !run.has("TEMPER"))
        return notRun(advice, "not run: the outputs are not those of the pear psyllid model");
    std::string error;
    std::vector<std::string> winter, eggs, larvae, adults, table;
    if (!lastReadingOf(folder, base, advice, error) || !files::readDataLines(folder, base, winter, error) ||
        !files::readDataLines(folder, base + "A", eggs, error) ||
        !files::readDataLines(folder, base + "B", larvae, error) ||
        !files::readDataLines(folder, base + "C", adults, error))
        return notRead(advice, error);
    if (!readTable(folder, base + "E", table, advice))
        return false;
    // The year's 365 days are the temperature graph's points.
    files::TimeAxis axis, days;
    if (!files::readTimeAxis(folder, base, axis, error) ||
        !files::readTimeAxis(folder, "TEMPER", days, error))
        return notRun(advice, error, true);
    advice.seasonEnd = days.start + days.points * kDay;
    if (advice.lastReading < 0)
        return notRun(advice, "not run: the year has no recorded day");

    // The last recorded day at 00:00: the last day that ends before the forecast, where there is one.
    const std::int32_t recorded = recordedEnd(advice, run.seam);
    const std::int32_t today = axis.interval > 0 && recorded + 1 > axis.start
                                   ? axis.start + ((recorded + 1 - axis.start) / kDay - 1) * kDay
                                   : advice.lastReading - kDay + 1;
    const int day = int((today - axis.start) / kDay);
    const std::string generation = activeGeneration(winter, eggs, larvae, adults, day);
    const Window* now = nullptr;
    const Window* next = nullptr;
    const std::vector<Window> found = windows(table);
    for (const Window& window : found) {
        double figure = window.from <= today && today < window.to                        ? 3
                        : window.from > today && window.from - today <= kSoonDays * kDay ? 2
                        : window.from > today                                            ? 1
                                                                                         : 0;
        advice.periods.push_back({window.from, window.kind + " window", figure, levelFor("PSYLLID", figure)});
        if (figure == 3)
            now = &window;
        else if (figure > 0 && !next)
            next = &window;
    }
    advice.level = Level::None;
    for (const Period& period : advice.periods)
        advice.level = std::max(advice.level, period.level);
    const auto span = [](const Window& w) {
        return files::shortDate(w.from, false) + " to " + files::shortDate(w.to - kDay, false);
    };
    std::string sentence;
    if (now)
        sentence = "In the " + now->kind + " window now, " + span(*now);
    if (next)
        sentence +=
            (sentence.empty() ? "Next: the " : "; next: the ") + next->kind + " window, " + span(*next);
    if (sentence.empty())
        sentence = "No spray window left this year after " + files::shortDate(today, false);
    advice.sentence = sentence + (generation.empty() ? "" : "; " + generation + " active") + ".";
    return true;
}

} // namespace tilma::advice::readers
