#pragma once

#include <string>
#include <string_view>

// Date texts ("YYYY/MM/DD HH:MM:SS") as they come back from the database, made safe for the model
// services' readers, which take their digits from fixed positions.
namespace tilma::orchard {

// The minute count of a date text; -1 when the text is too short to hold a date or is not a date.
int minutesOf(std::string_view dateText);
// "5 Apr 2005", or "Error" when the text is not a date.
std::string formattedDate(std::string_view dateText);
// The date text of a minute count.
std::string dateTextOf(int minutes);
// A time on the model axis (below) to the nearest hour, as the summary tables write it:
// "10 Apr 2005 08:00". `januaryFirstMinutes` is the minute count of 1 January of the axis' start year.
std::string hourText(double time, int januaryFirstMinutes);

// The orchard models count time in days from midnight at the start of 31 December before the start
// year: 1 January 00:00 is 1.0, 2 January 12:00 is 2.5.
struct ModelAxis {
    int startYear = 0;
    int originMinutes = 0; // minute count of that midnight

    static ModelAxis forYear(int year);
    // The axis of the year a minute count falls in.
    static ModelAxis forMinutes(int minutes);
    double time(int minutes) const { return (minutes - originMinutes) / 1440.0; }
};

} // namespace tilma::orchard
