/*
 * Converts between calendar times, seconds since 1970-01-01 00:00 with no time zone, 14-digit
 * stamps laid out as YYYYMMDDhhmmss, and date text. All conversions go through the proleptic
 * Gregorian calendar, and isValid bounds every accepted time to years 0 to 9999 with real month
 * lengths. Parsers return nullopt for anything that fails isValid.
 */
#include "tilma/archive/stamp.h"

#include <cstdio>

namespace tilma::archive {
namespace {

// 1900 is not a leap year, 2000 is.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    // Indexed by month - 1, so month must be 1 to 12; isValid tests that before calling.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970/01/01 of a civil date (the usual era-based conversion, valid for any year).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at a year's end. Trace for 1970-01-01: y
    // becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reads exactly `count` digits at `pos`; -1 when any of them is not a digit or the text is short.
int digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
    // Short text gives -1, like a non-digit, and -1 fails every isValid bound.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool isValid(const CivilTime& t) {
    // The month bounds are tested before daysInMonth, so an invalid month never indexes its table.
    return t.year >= 0 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::int64_t toSeconds(const CivilTime& t) {
    const std::int64_t days =
        daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    return days * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime fromSeconds(std::int64_t seconds) {
    // Rounds days down for negative times: -1 gives day -1 with 86399 seconds left, 1969-12-31
    // 23:59:59.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // Inverse of daysFromCivil.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime t;
    // January and February belong to the era year before, so they add one.
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// 1 for 1 January; 1 March of a leap year gives 61.
int dayOfYear(const CivilTime& t) {
    return static_cast<int>(
               daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) -
               daysFromCivil(t.year, 1, 1)) +
           1;
}

// Needs exactly 14 characters; any non-digit turns a field into -1, which isValid rejects.
std::optional<CivilTime> parseStamp(std::string_view stamp) {
    if (stamp.size() != kStampLength)
        return std::nullopt;
    CivilTime t;
    t.year = digitsAt(stamp, 0, 4);
    t.month = digitsAt(stamp, 4, 2);
    t.day = digitsAt(stamp, 6, 2);
    t.hour = digitsAt(stamp, 8, 2);
    t.minute = digitsAt(stamp, 10, 2);
    t.second = digitsAt(stamp, 12, 2);
    if (!isValid(t))
        return std::nullopt;
    return t;
}

std::optional<std::int64_t> stampSeconds(const Stamp& stamp) {
    int digits[kStampLength];
    for (int i = 0; i < kStampLength; ++i) {
        // Characters below '0' wrap around as unsigned and exceed 9, so one test rejects every
        // non-digit.
        const auto digit = static_cast<unsigned>(stamp[static_cast<std::size_t>(i)] - '0');
        if (digit > 9)
            return std::nullopt;
        digits[i] = static_cast<int>(digit);
    }
    const auto two = [&digits](int at) {
        return digits[at] * 10 + digits[at + 1];
    };
    const CivilTime t{two(0) * 100 + two(2), two(4), two(6), two(8), two(10), two(12)};
    if (!isValid(t))
        return std::nullopt;
    return toSeconds(t);
}

Stamp makeStamp(const CivilTime& t) {
    // Fields print zero-padded to the stamp layout, and only its first 14 characters are copied.
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    Stamp stamp;
    std::copy(text, text + kStampLength, stamp.begin());
    return stamp;
}

std::string_view stampText(const Stamp& stamp) {
    return {stamp.data(), stamp.size()};
}

// Accepts "YYYY/MM/DD" or "YYYY-MM-DD" with the same separator twice, optionally " hh:mm" or
// "Thh:mm", then optionally ":ss"; "2021-03-04T05:06" uses 16 characters.
std::optional<CivilTime> parseDateText(std::string_view text, std::size_t* consumed) {
    CivilTime t;
    t.year = digitsAt(text, 0, 4);
    if (text.size() < 10 || (text[4] != '/' && text[4] != '-') || text[7] != text[4])
        return std::nullopt;
    t.month = digitsAt(text, 5, 2);
    t.day = digitsAt(text, 8, 2);
    std::size_t used = 10;
    if (text.size() >= 16 && (text[10] == ' ' || text[10] == 'T') && text[13] == ':') {
        t.hour = digitsAt(text, 11, 2);
        t.minute = digitsAt(text, 14, 2);
        used = 16;
        // Seconds count only when both digits are present; otherwise the parse stops after the
        // minutes.
        if (text.size() >= 19 && text[16] == ':' && digitsAt(text, 17, 2) >= 0) {
            t.second = digitsAt(text, 17, 2);
            used = 19;
        }
    }
    if (!isValid(t))
        return std::nullopt;
    // `consumed` is set only on success.
    if (consumed)
        *consumed = used;
    return t;
}

std::string formatDateText(const CivilTime& t) {
    char text[32];
    // The same layout parseDateText reads, seconds included.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

} // namespace tilma::archive
