/*
 * Converts between the host's date texts and minute counts, and places times of the model's day
 * axis on the calendar. Each text passed in is first copied into a zero-filled 32-character
 * buffer, so a string_view with no terminator still reaches the host calls as a terminated text of
 * at most 31 characters. ModelAxis ties a year to the minute count of the day before its 1
 * January, so that axis day 1 falls on 1 January.
 */
#include "tilma/orchard/date_text.h"

#include "MODSVC32.h"

#include <algorithm>
#include <cstring>

namespace tilma::orchard {

namespace {

// A date text in a buffer long enough for every position the readers look at.
struct DateBuffer {
    char text[32] = {};
    explicit DateBuffer(std::string_view date) {
        std::memcpy(text, date.data(), std::min(date.size(), sizeof text - 1));
    }
};

constexpr std::size_t kDateAndTime = 16; // "YYYY/MM/DD HH:MM"

} // namespace

int minutesOf(std::string_view dateText) {
    if (dateText.size() < kDateAndTime)
        return -1;
    return TRH_DateToMinutes(DateBuffer(dateText).text);
}

std::string formattedDate(std::string_view dateText) {
    char out[32] = "";
    TRH_GetFormattedDate(out, DateBuffer(dateText).text);
    return out;
}

std::string dateTextOf(int minutes) {
    char text[32] = "";
    TRH_MinutesToDate(text, minutes);
    return text;
}

std::string hourText(double time, int januaryFirstMinutes) {
    // The axis time counts from 1.0 at januaryFirstMinutes and is rounded to the nearest whole
    // hour: 1.52 gives (0.52 * 1440 + 30) / 60 = 12.98, which truncates to 12, so 720 minutes,
    // which is 12:00 on 1 January.
    const int minutes = static_cast<int>(((time - 1) * 1440 + 30) / 60) * 60;
    const std::string date = dateTextOf(januaryFirstMinutes + minutes);
    return formattedDate(date) + date.substr(10, 6);
}

ModelAxis ModelAxis::forYear(int year) {
    char januaryFirst[20];
    TRH_SetDate(januaryFirst, year, 1, 1, 0, 0, 0);
    return {year, TRH_DateToMinutes(januaryFirst) - 1440};
}

ModelAxis ModelAxis::forMinutes(int minutes) {
    int year = 0;
    TRH_GetDate(dateTextOf(minutes).c_str(), &year, nullptr, nullptr, nullptr, nullptr, nullptr);
    return forYear(year);
}

} // namespace tilma::orchard
