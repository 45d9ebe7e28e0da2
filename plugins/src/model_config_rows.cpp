// The configuration dialog's view of a model configuration.

#include "tilma/host/model_config_rows.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace tilma::host {

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
// Indexed by unit in toleranceMinutes, so this order must match minutes, hours, days.
constexpr int kMinutesPerUnit[] = {1, kMinutesPerHour, kMinutesPerHour* kHoursPerDay};

// There are 18 names, one for each graph kind from 0 to 17, in kind order.
constexpr const char* kGraphTypes[] = {"Line Graph",
                                       "Symbol Graph",
                                       "Height Graph",
                                       "Symbol & Height Graph",
                                       "Line & Symbol Graph",
                                       "Line & Height Graph",
                                       "Line, Symbol & Height Graph",
                                       "Cluster Bar Graph",
                                       "Stacked Bar Graph",
                                       "Stacked % Bar Graph",
                                       "Horizontal Cluster Bar Graph",
                                       "Horizontal Stacked Bar Graph",
                                       "Horizontal Stacked % Bar Graph",
                                       "Cluster Area Graph",
                                       "Stacked Area Graph",
                                       "Stacked % Area Graph",
                                       "Climb & Hang Graph",
                                       "Line + Bar Graph"};
constexpr const char* kTableTypes[] = {"Table"};
constexpr const char* kFileTypes[] = {"File"};

} // namespace

// Picks the largest unit that divides evenly: 90 gives 90 minutes, 120 gives 2 hours, 2880 gives 2
// days, and 0 gives 0 days.
Tolerance toleranceInLargestUnit(int minutes) {
    if (minutes % kMinutesPerHour != 0)
        return {minutes, kToleranceMinutes};
    const int hours = minutes / kMinutesPerHour;
    if (hours % kHoursPerDay != 0)
        return {hours, kToleranceHours};
    return {hours / kHoursPerDay, kToleranceDays};
}

// The product is taken in 64 bits so a large count of days cannot overflow, then clamped into int.
// A unit outside minutes to days, such as percent, keeps its value as minutes.
int toleranceMinutes(const Tolerance& tolerance) {
    const bool known = tolerance.unit >= kToleranceMinutes && tolerance.unit <= kToleranceDays;
    const std::int64_t minutes =
        std::int64_t{tolerance.value} * (known ? kMinutesPerUnit[tolerance.unit] : 1);
    return static_cast<int>(
        std::clamp<std::int64_t>(minutes, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Yields one row per rule reached from each column's head, in chain order, column by column. Rules
// in no chain are not listed, and a chain stops after as many steps as there are rules.
std::vector<RuleRow> ruleRows(const ModelConfig& config) {
    std::vector<RuleRow> rows;
    const auto count = static_cast<int>(config.rules.size());
    for (std::size_t c = 0; c < config.columns.size(); ++c) {
        // A chain is at most as long as the rules are many, whatever its links say.
        int steps = 0;
        for (int i = config.columns[c].firstRule; i >= 0 && i < count && steps < count; ++steps) {
            const auto at = static_cast<std::size_t>(i);
            const MissingDataRule& rule = config.rules[at];
            // A humidity estimate keeps its tolerance as a percent. Other rules show minutes in
            // their largest even unit.
            const Tolerance tolerance = rule.action == MODEL_RULE_ESTIMATE_FROM_HUMIDITY
                                            ? Tolerance{rule.tolerance, kTolerancePercent}
                                            : toleranceInLargestUnit(rule.tolerance);
            rows.push_back({static_cast<int>(c), tolerance, rule.action,
                            at < config.ruleInfo.size() ? config.ruleInfo[at] : std::string()});
            i = rule.next;
        }
    }
    return rows;
}

// Rebuilds every rule from the rows. Adding from an empty chain and then sorting orders each
// column's rules by descending tolerance: rows of 1 hour then 1 day end with the day rule at the
// head.
void setRuleRows(ModelConfig& config, const std::vector<RuleRow>& rows) {
    for (ModelColumn& column : config.columns)
        column.firstRule = -1;
    config.rules.clear();
    config.ruleInfo.clear();
    for (const RuleRow& row : rows)
        if (!config.addRule(row.column,
                            row.action == MODEL_RULE_ESTIMATE_FROM_HUMIDITY ? row.tolerance.value
                                                                            : toleranceMinutes(row.tolerance),
                            row.action, row.info)) {
            // A row whose column does not exist is kept as a rule outside every chain, so its
            // values are still written.
            config.rules.push_back({toleranceMinutes(row.tolerance), row.action, -1, 0});
            config.ruleInfo.push_back(row.info);
        }
    sortRuleChains(config);
}

// Family 0 is graphs, 1 is tables and 2 is files. Any other family gets an empty list.
std::span<const char* const> outputTypeNames(int family) {
    static constexpr std::span<const char* const> kLists[] = {kGraphTypes, kTableTypes, kFileTypes};
    if (family < 0 || family >= static_cast<int>(std::size(kLists)))
        return {};
    return kLists[family];
}

} // namespace tilma::host
