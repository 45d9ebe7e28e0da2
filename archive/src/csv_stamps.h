#pragma once

#include "tilma/archive/stamp.h"

#include <optional>
#include <string_view>

// Date and time cells of weather text files, in the forms loggers and spreadsheets write them:
// "2013-04-01 13:00", "2013/04/01T13:00:00Z", "01/04/2013 13:00", "1.4.2013", "4/1/2013 1:00 PM",
// with seconds (fractions ignored), 24:00 as the next day's midnight, and a date or a time alone.
namespace tilma::archive::csvstamps {

// Which of the two leading numbers of a date that does not start with its year is the day.
enum class DateOrder { DayFirst, MonthFirst };

// A date cell's three numbers as written, before the order is known.
struct DateNumbers {
    int first = 0;
    int second = 0;
    int third = 0;
    bool yearFirst = false;
};

// The numbers of a date at the start of `text` ("Y-M-D", "D/M/Y", "M/D/Y" with '-', '/' or '.'; a
// two-digit year is 20yy), and how many characters they took. Nullopt when no date starts the text.
std::optional<DateNumbers> readDateNumbers(std::string_view text, std::size_t* consumed = nullptr);

// The seconds since midnight of a whole time cell ("H:MM", "HH:MM:SS", "HH:MM:SS.fff", with " AM" or
// " PM", 24:00:00 at most); nullopt when the cell is not exactly a time of day.
std::optional<int> readTimeOfDay(std::string_view text);

// A whole cell as a date and time in `order`; a date alone is midnight and `dateOnly` (when given)
// says so. Nullopt when the cell is not a valid date, optionally followed by a blank or 'T' and a
// time, and an optional 'Z'.
std::optional<CivilTime> readStampCell(std::string_view text, DateOrder order, bool* dateOnly = nullptr);

// Midnight of a date plus `seconds` (up to a whole day, for 24:00).
CivilTime addSeconds(const CivilTime& midnight, int seconds);

} // namespace tilma::archive::csvstamps
