#pragma once

#include "tilma/host/model_config.h"

#include "TILMAMOD.h"

#include <span>
#include <string>
#include <vector>

// A model's configuration as the configuration dialog edits it: the missing-data rules as rows with
// their tolerance in a unit, and each output's type as its family and an index into the family's list.
namespace tilma::host {

// Units of a rule's tolerance, in the order of the Units list; "%" is the humidity threshold of an
// "Estimate from humidity" rule.
enum ToleranceUnit { kToleranceMinutes = 0, kToleranceHours = 1, kToleranceDays = 2, kTolerancePercent = 3 };
inline constexpr const char* kToleranceUnitNames[] = {"Minutes", "Hours", "Days", "%"};
// Actions of a rule, in the order of the Action list (MODEL_RULE_*).
// "Estimate from humidity" (leaf-wetness columns) keeps its humidity threshold, in %, where the others
// keep their tolerance.
inline constexpr const char* kRuleActionNames[] = {"Use Mean Data", "Interpolate", "Estimate from humidity"};

struct Tolerance {
    int value = 1;
    int unit = kToleranceMinutes;

    bool operator==(const Tolerance&) const = default;
};

// A tolerance in minutes shown in its largest exact unit: 2880 is 2 days, 120 is 2 hours, 90 stays
// 90 minutes.
Tolerance toleranceInLargestUnit(int minutes);
// The tolerance in minutes (an unknown unit counts as minutes; capped at the largest int).
int toleranceMinutes(const Tolerance& tolerance);

// One row of the rules grid.
struct RuleRow {
    int column = 0; // index into ModelConfig::columns
    Tolerance tolerance;
    int action = MODEL_RULE_USE_MEAN_DATA;
    std::string info;

    bool operator==(const RuleRow&) const = default;
};

// The rules column by column, each column's along its chain. Rules on no column's chain are left out.
// An estimate rule's number is its threshold in %, shown as it is.
std::vector<RuleRow> ruleRows(const ModelConfig& config);

// Replaces the configuration's rules by the rows: rule i is row i, linked in front of its column's
// chain, and then every chain is sorted by falling tolerance (sortRuleChains). An estimate rule keeps
// the row's number as its threshold, whatever the unit. A row whose column is
// not in the list keeps its place among the rules but guards nothing.
void setRuleRows(ModelConfig& config, const std::vector<RuleRow>& rows);

// An output's stored type is family × 100 + the index in the family's list.
inline constexpr int kOutputFamilySize = 100;
// The Type list of a family: 0 the graphs ("Line Graph" ... "Line + Bar Graph"), 1 "Table", 2 "File";
// empty for any other family.
std::span<const char* const> outputTypeNames(int family);

} // namespace tilma::host
