/*
 * Reads answer items as numbers: blanks and one plus sign are skipped, std::from_chars parses them
 * the same in every locale, and a failed, out-of-range or non-finite parse gives 0.
 */
#include "answers.h"

#include "MODSVC32.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace tilma::beet {

double answerNumber(const char* answers, int index) {
    const std::string item = tabItem(answers, index);
    const char* begin = item.c_str();
    const char* end = begin + item.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    // std::from_chars does not accept a leading plus sign, so one is stepped over here; a second
    // one makes the parse fail.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

long long hundredths(double value) {
    // For example, -0.125 × 100 = -12.5, which llround rounds away from zero to -13.
    return std::llround(value * 100);
}

} // namespace tilma::beet
