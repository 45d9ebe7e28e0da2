#pragma once

#include "SMFIO32.h"

#include "tilma/archive/archive_file.h"
#include "tilma/archive/stamp.h"

#include <cstdint>

// The missing-data rules a model hands with each read and the positions in the year by which the backup
// archive serves mean data, shared by the level and the rainfall reads.
namespace tilma::archive::detail {

// A stored -9999 (or a value that is not a number) is a missing reading.
inline bool isPresent(double value) {
    return value != kMissingValue && value == value;
}

inline constexpr int kLongestRuleChain = 1000; // a chain that loops is cut here

// The rule of a chain that fills a gap of `gapSeconds`: of those whose tolerance covers it, the one
// with the smallest tolerance (the first of equals). Null when none does.
inline const MissingDataRule* ruleForGap(const MissingDataRule* rules, int first, std::int64_t gapSeconds) {
    if (!rules)
        return nullptr;
    const MissingDataRule* best = nullptr;
    int index = first;
    for (int hops = 0; index >= 0 && hops < kLongestRuleChain; ++hops) {
        const MissingDataRule& rule = rules[index];
        // An estimate from humidity fills no gap of its own column: it answers where nothing else does.
        if (rule.action != SMF_RULE_ESTIMATE_FROM_HUMIDITY && rule.tolerance >= 0 &&
            static_cast<std::int64_t>(rule.tolerance) * 60 >= gapSeconds &&
            (!best || rule.tolerance < best->tolerance))
            best = &rule;
        index = rule.next;
    }
    return best;
}

// The chain's estimate-from-humidity rule, or null.
inline const MissingDataRule* estimateRule(const MissingDataRule* rules, int first) {
    int index = first;
    for (int hops = 0; rules && index >= 0 && hops < kLongestRuleChain; ++hops) {
        if (rules[index].action == SMF_RULE_ESTIMATE_FROM_HUMIDITY)
            return &rules[index];
        index = rules[index].next;
    }
    return nullptr;
}

// Position of a time within its year: seconds since 1 January 00:00, so that 1 March 12:00 of a leap
// year meets 29 February 12:00 ... as "day 60 of the year".
inline std::int64_t yearKey(std::int64_t time) {
    const CivilTime t = fromSeconds(time);
    return static_cast<std::int64_t>(dayOfYear(t) - 1) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 +
           t.second;
}

} // namespace tilma::archive::detail
