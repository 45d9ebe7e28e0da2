// Powdery mildew: the disease forecast of the latest day per block, and the trend of the infection
// index over the last days.

#include "readers.h"

#include <algorithm>
#include <map>

namespace tilma::advice::readers {

namespace {

// Days over which the infection index's trend is taken, and the change in its points that counts.
constexpr int kTrendDays = 3;
constexpr double kTrendChange = 5;

// "rising", "falling" or "steady" for the infection index (first column of the graph, lines with data).
std::string indexTrend(const std::vector<std::string>& lines) {
    std::vector<double> index;
    for (const std::string& line : lines) {
        double value = 0;
        if (files::number(files::cells(line).front(), value) && value != -99)
            index.push_back(value);
    }
    if (index.size() < 2)
        return {};
    const double change =
        index.back() - index[index.size() - std::min<std::size_t>(index.size(), kTrendDays + 1)];
    return change >= kTrendChange ? "rising" : change <= -kTrendChange ? "falling" : "steady";
}

} // namespace

bool mildew(const Run& run, ModelAdvice& advice) {
    const std::string& folder = run.context.folder;
    if (!run.has("MildewA") || !run.has("MildewB"))
        return notRun(advice, "not run: the outputs are not those of the mildew model");
    if (!run.has("MILDTAB"))
        return notRun(advice, "not run: no orchard block, so no mildew table");
    std::string error;
    std::vector<std::string> index, lines;
    files::TimeAxis indexDays;
    if (!lastReadingOf(folder, "MildewB", advice, error) ||
        !readGraph(folder, "MildewA", index, indexDays, error))
        return notRead(advice, error);
    if (!readTable(folder, "MILDTAB", lines, advice))
        return false;
    // The cell rests on the recorded days: days that reach into the forecast are the outlook's.
    cutAtSeam(index, indexDays.start, indexDays.interval, run.seam);

    // Blocks in the table's order, each with its latest day (the table lists days newest first).
    std::vector<std::pair<std::string, double>> blocks;
    std::map<std::int32_t, double> days;
    std::int32_t latest = -1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = files::cells(lines[i]);
        const std::int32_t day = files::tableDate(row.front());
        double forecast = 0;
        if (day < 0 && row.size() > 1 && row[1] == "1037") {
            blocks.emplace_back(row.front().substr(0, row.front().find(" - ")), -1);
            continue;
        }
        if (day < 0 || row.size() < 3 || !files::number(row[2], forecast))
            continue;
        days[day] = std::max(days.count(day) ? days[day] : 0.0, forecast);
        if (onForecast("MILDMOD", day, run.seam))
            continue;
        if (!blocks.empty() && blocks.back().second < 0)
            blocks.back().second = forecast;
        latest = std::max(latest, day);
    }
    for (const auto& [day, forecast] : days)
        advice.periods.push_back({day, "day", forecast, levelFor("MILDMOD", forecast)});
    advice.level = Level::None;
    if (days.empty()) {
        advice.sentence = "No mildew forecast: the table lists no days.";
        return true;
    }
    if (latest < 0) {
        advice.sentence = "No recorded day yet: every day of the table is forecast.";
        return true;
    }
    advice.level = levelFor("MILDMOD", days[latest]);
    std::string perBlock;
    for (const auto& [block, forecast] : blocks)
        if (forecast >= 0)
            perBlock += (perBlock.empty() ? "" : ", ") + block + " " + figure(forecast);
    const std::string trend = indexTrend(index);
    advice.sentence = "Mildew forecast for " + files::shortDate(latest, false) + ": " + perBlock +
                      (trend.empty() ? "" : "; infection index " + trend) + ".";
    return true;
}

} // namespace tilma::advice::readers
