#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Time stamps of archive records: 14 digits "YYYYMMDDHHMMSS". Their fixed width makes text order the
// time order. For arithmetic a stamp becomes a count of seconds on the civil calendar (no time zone,
// no daylight saving: the archive stores the logger's local clock).
namespace tilma::archive {

constexpr int kStampLength = 14;
using Stamp = std::array<char, kStampLength>;

constexpr std::int64_t kSecondsPerDay = 86400;

// The fields of a civil date and time.
struct CivilTime {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// True when the fields name a real date (Gregorian leap years) and a time of day 00:00:00-23:59:59.
bool isValid(const CivilTime& time);

// Seconds since 1970/01/01 00:00:00 of valid fields, and back.
std::int64_t toSeconds(const CivilTime& time);
CivilTime fromSeconds(std::int64_t seconds);

// Day of the year of valid fields, 1 for 1 January.
int dayOfYear(const CivilTime& time);

// The fields of a 14-digit stamp, or nullopt when it is not digits naming a real date and time.
std::optional<CivilTime> parseStamp(std::string_view stamp);
// The seconds of a stamp's time (toSeconds of parseStamp), made for reading many records at once.
std::optional<std::int64_t> stampSeconds(const Stamp& stamp);
Stamp makeStamp(const CivilTime& time);
std::string_view stampText(const Stamp& stamp);

// Reads a date text at the start of `text`: "YYYY/MM/DD" or "YYYY-MM-DD", optionally followed by a
// space or 'T' and "HH:MM" or "HH:MM:SS". `consumed` (when given) receives the number of characters
// read, so callers decide what may follow. Nullopt when no valid date and time starts the text.
std::optional<CivilTime> parseDateText(std::string_view text, std::size_t* consumed = nullptr);

// "YYYY/MM/DD HH:MM:SS", the suite's date text.
std::string formatDateText(const CivilTime& time);

} // namespace tilma::archive
