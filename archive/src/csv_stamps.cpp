/*
 * Turns the text of a date, time or date-and-time cell into a CivilTime. readStampCell trims the
 * cell and takes the date's three numbers with readDateNumbers. dateFrom then orders them into
 * year, month and day by the caller's DateOrder. Whatever follows a blank or 'T' goes to
 * readTimeOfDay, and addSeconds adds its seconds to midnight. Each reader works on string_view
 * positions and reports failure as nullopt, never as a partial result.
 */
#include "csv_stamps.h"

#include "tilma/platform/text.h"

#include <cctype>

namespace tilma::archive::csvstamps {
namespace {

// This is also the largest time of day accepted, so 24:00:00 passes and rolls over into the next
// day.
constexpr int kSecondsPerDay = 86400;

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads 1 to `most` digits at `pos`; the number of digits read is `digits`.
std::optional<int> readNumber(std::string_view text, std::size_t& pos, int most, int* digits = nullptr) {
    int value = 0;
    int count = 0;
    // Stops at the first non-digit or after `most` digits, so "123" with most 2 yields 12 and
    // leaves pos on the 3; when no digit is found, pos is unchanged.
    while (pos < text.size() && count < most && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    if (digits)
        *digits = count;
    if (count == 0)
        return std::nullopt;
    return value;
}

// A four-digit first number is the year, and the order is then ignored; otherwise the third number
// is the year, so "4/1/2013" is 1 April under MonthFirst and 4 January under DayFirst.
CivilTime dateFrom(const DateNumbers& numbers, DateOrder order) {
    if (numbers.yearFirst)
        return {numbers.first, numbers.second, numbers.third, 0, 0, 0};
    if (order == DateOrder::MonthFirst)
        return {numbers.third, numbers.first, numbers.second, 0, 0, 0};
    return {numbers.third, numbers.second, numbers.first, 0, 0, 0};
}

} // namespace

std::optional<DateNumbers> readDateNumbers(std::string_view text, std::size_t* consumed) {
    std::size_t pos = 0;
    int firstDigits = 0;
    int thirdDigits = 0;
    DateNumbers numbers;
    const auto first = readNumber(text, pos, 4, &firstDigits);
    if (!first || pos >= text.size())
        return std::nullopt;
    const char separator = text[pos];
    if (separator != '-' && separator != '/' && separator != '.')
        return std::nullopt;
    ++pos;
    const auto second = readNumber(text, pos, 2);
    if (!second || pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    const auto third = readNumber(text, pos, 4, &thirdDigits);
    // A digit right after the third number means it ran past four digits, which no date form
    // allows.
    if (!third || (pos < text.size() && isDigit(text[pos])))
        return std::nullopt;
    numbers.first = *first;
    numbers.second = *second;
    numbers.third = *third;
    // The year is recognised by width alone: "13-04-01" has a two-digit first number, so under
    // DayFirst it is day 13, month 4 of 2001.
    numbers.yearFirst = firstDigits == 4;
    if (numbers.yearFirst && thirdDigits > 2)
        return std::nullopt;
    if (!numbers.yearFirst) {
        if (firstDigits > 2 || (thirdDigits != 2 && thirdDigits != 4))
            return std::nullopt;
        if (thirdDigits == 2)
            numbers.third += 2000;
    }
    if (consumed)
        *consumed = pos;
    return numbers;
}

std::optional<int> readTimeOfDay(std::string_view text) {
    text = platform::trimmed(text);
    std::size_t pos = 0;
    const auto hour = readNumber(text, pos, 2);
    if (!hour || pos >= text.size() || text[pos] != ':')
        return std::nullopt;
    ++pos;
    int digits = 0;
    const auto minute = readNumber(text, pos, 2, &digits);
    if (!minute || digits != 2 || *minute > 59)
        return std::nullopt;
    int second = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        const auto read = readNumber(text, pos, 2, &digits);
        if (!read || digits != 2 || *read > 59)
            return std::nullopt;
        second = *read;
        if (pos < text.size() && text[pos] == '.') // fractions of a second are dropped
            for (++pos; pos < text.size() && isDigit(text[pos]);)
                ++pos;
    }
    int h = *hour;
    std::string_view rest = platform::trimmed(text.substr(pos));
    if (platform::equalsNoCase(rest, "AM") || platform::equalsNoCase(rest, "PM")) {
        if (h < 1 || h > 12)
            return std::nullopt;
        // 12 AM becomes 0 and 12 PM stays 12, while 1:30 PM gives h = 13 and 48600 seconds.
        h = h % 12 + (platform::equalsNoCase(rest, "PM") ? 12 : 0);
        rest = {};
    }
    if (!rest.empty())
        return std::nullopt;
    const int seconds = (h * 60 + *minute) * 60 + second;
    // The hour is read only as up to two digits, so this bound is what rejects 25:00 (90000
    // seconds) and 24:00:01.
    if (seconds > kSecondsPerDay)
        return std::nullopt;
    return seconds;
}

CivilTime addSeconds(const CivilTime& midnight, int seconds) {
    return fromSeconds(toSeconds(midnight) + seconds);
}

std::optional<CivilTime> readStampCell(std::string_view text, DateOrder order, bool* dateOnly) {
    text = platform::trimmed(text);
    std::size_t used = 0;
    const auto numbers = readDateNumbers(text, &used);
    if (!numbers)
        return std::nullopt;
    const CivilTime date = dateFrom(*numbers, order);
    if (!isValid(date))
        return std::nullopt;
    std::string_view rest = text.substr(used);
    // A trailing 'Z' is dropped without shifting the time; the stamp stays on the cell's own
    // clock.
    if (!rest.empty() && (rest.back() == 'Z' || rest.back() == 'z'))
        rest.remove_suffix(1);
    if (dateOnly)
        *dateOnly = rest.empty();
    if (rest.empty())
        return date;
    if (rest.front() != ' ' && rest.front() != 'T')
        return std::nullopt;
    // Skips the one separator; readTimeOfDay trims again, so extra blanks before the time are
    // accepted.
    const auto seconds = readTimeOfDay(rest.substr(1));
    if (!seconds)
        return std::nullopt;
    return addSeconds(date, *seconds);
}

} // namespace tilma::archive::csvstamps
