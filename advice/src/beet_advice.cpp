// Red beet: the drilling plan's seed spacing and rate. The plan carries no risk and reads no weather,
// so it has no level beyond "none" and is never out of date.

#include "readers.h"

namespace tilma::advice::readers {

namespace {

// The value of the plan's line whose label is `label` ("21.4 Seeds per metre of row"), or empty.
std::string planValue(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines) {
        const std::vector<std::string> row = files::cells(line);
        if (row.size() > 6 && row[4] == label)
            return row[6];
    }
    return {};
}

} // namespace

bool beet(const Run& run, ModelAdvice& advice) {
    if (!run.has("Sowplan"))
        return notRun(advice, "not run: the outputs are not those of the red-beet drilling model");
    std::vector<std::string> lines;
    if (!readTable(run.context.folder, "Sowplan", lines, advice))
        return false;
    const std::string adjacent = planValue(lines, "Rows adjacent to wheeling:");
    const std::string other = planValue(lines, "Rows not adjacent to wheeling:");
    const std::string sown = planValue(lines, "Number of seeds sown:");
    if (adjacent.empty() || sown.empty())
        return notRun(advice, "the drilling plan Sowplan.ODD holds no seed rate", true);
    advice.level = Level::None;
    advice.sentence = "Drill " + adjacent +
                      (other.empty() || other == adjacent ? "" : " (" + other + " away from the wheelings)") +
                      ", " + sown + ".";
    return true;
}

} // namespace tilma::advice::readers
