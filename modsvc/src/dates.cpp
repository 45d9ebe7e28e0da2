// Date texts and minute counts: the calendar every deliverable shares.

#include "MODSVC32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerYear = 365 * kMinutesPerDay;
constexpr int kDateTextLength = 19;
constexpr int kDateBufferSize = kDateTextLength + 1;

constexpr int kMonthLengths[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Every year divisible by 4 is a leap year, 2100 included: stored minute counts depend on it.
bool isLeap(int year) {
    return year % 4 == 0;
}

const int* monthTable(int year) {
    return kMonthLengths[isLeap(year) ? 1 : 0];
}

// Leap years among 1980 ... year - 1.
int leapYearsBefore(int year) {
    return year > 1980 ? (year - 1980 + 3) / 4 : 0;
}

// The characters of a date text at its fixed positions. A text shorter than 19 characters reads as
// if padded with '0', so a short text never leads to a read past its end.
class DateFields {
public:
    explicit DateFields(const char* text)
        : text_(text ? text : ""), length_(strnlen(text_, kDateTextLength)) {}
    char at(size_t pos) const { return pos < length_ ? text_[pos] : '0'; }
    int number(size_t pos, size_t digits) const {
        int value = 0;
        for (size_t k = 0; k < digits; ++k)
            value = value * 10 + (at(pos + k) - '0');
        return value;
    }
    int year() const { return number(0, 4); }
    int month() const { return number(5, 2); }
    int day() const { return number(8, 2); }
    int hour() const { return number(11, 2); }
    int minute() const { return number(14, 2); }
    int second() const { return number(17, 2); }

private:
    const char* text_;
    size_t length_;
};

} // namespace

extern "C" {

int TRH_SetDate(char* dateText, int year, int month, int day, int hour, int minute, int second) {
    // Every step of a model run formats a date, so the usual values are written digit by digit.
    const bool usual = year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99 &&
                       hour >= 0 && hour <= 99 && minute >= 0 && minute <= 99 && second >= 0 && second <= 99;
    if (usual) {
        auto two = [](char* at, int value) {
            at[0] = static_cast<char>('0' + value / 10);
            at[1] = static_cast<char>('0' + value % 10);
        };
        two(dateText, year / 100);
        two(dateText + 2, year % 100);
        dateText[4] = '/';
        two(dateText + 5, month);
        dateText[7] = '/';
        two(dateText + 8, day);
        dateText[10] = ' ';
        two(dateText + 11, hour);
        dateText[13] = ':';
        two(dateText + 14, minute);
        dateText[16] = ':';
        two(dateText + 17, second);
        dateText[19] = '\0';
        return 1;
    }
    // Other values take the general format "%04.4d/%02.2d/...", whose 0 flags the precision overrides,
    // bounded to the 20-byte buffer that callers provide.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", year, month, day, hour, minute,
                  second);
    buffer[kDateTextLength] = '\0';
    std::memcpy(dateText, buffer, kDateBufferSize);
    return 1;
}

int TRH_GetDate(const char* dateText, int* year, int* month, int* day, int* hour, int* minute, int* second) {
    const DateFields f(dateText);
    if (year)
        *year = f.year();
    if (month)
        *month = f.month();
    if (day)
        *day = f.day();
    if (hour)
        *hour = f.hour();
    if (minute)
        *minute = f.minute();
    if (second)
        *second = f.second();
    return 1;
}

int TRH_DateToMinutes(const char* dateText) {
    const DateFields f(dateText);
    const int year = f.year();
    const int month = f.month();
    const int day = f.day();
    if (year < 1980 || month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    int64_t dayOfYear = day - 1;
    const int* lengths = monthTable(year);
    for (int m = 0; m < month - 1; ++m)
        dayOfYear += lengths[m];
    const int64_t minutes = int64_t(kMinutesPerDay) * (365 * int64_t(year - 1980) + leapYearsBefore(year)) +
                            int64_t(kMinutesPerDay) * dayOfYear + 60 * int64_t(f.hour()) + f.minute();
    // Years beyond about 6000 do not fit the 32-bit count: they are rejected like any bad date.
    if (minutes > INT32_MAX || minutes < INT32_MIN)
        return -1;
    return static_cast<int>(minutes);
}

int TRH_MinutesToDate(char* dateText, int minutes) {
    const int q = minutes / kMinutesPerYear;
    int year = 1980 + q;
    const int r = minutes - kMinutesPerYear * q;
    int c = r - kMinutesPerDay * leapYearsBefore(year);
    // One step back suffices up to the 2090s; far-off counts need more, and each step is the same.
    while (c < 0) {
        --year;
        c += kMinutesPerYear + (isLeap(year) ? kMinutesPerDay : 0);
    }
    int dayOfYear = c / kMinutesPerDay + 1;
    const int* lengths = monthTable(year);
    int month = 0;
    while (month < 11 && dayOfYear > lengths[month])
        dayOfYear -= lengths[month++];
    const int minuteOfDay = c % kMinutesPerDay;
    return TRH_SetDate(dateText, year, month + 1, dayOfYear, minuteOfDay / 60, minuteOfDay % 60, 0);
}

int TRH_IncDateTime(const char* in, char* out, int minutes) {
    const int64_t sum = int64_t(TRH_DateToMinutes(in)) + minutes;
    return TRH_MinutesToDate(out, static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

int TRH_DateCompare(const char* a, const char* b) {
    for (int i = 0; i < 10; ++i) {
        const auto ca = static_cast<signed char>(a[i]);
        const auto cb = static_cast<signed char>(b[i]);
        if (ca != cb)
            return ca < cb ? 1 : -1;
        if (ca == '\0')
            break;
    }
    return 0;
}

int TRH_LeapYear(int year) {
    return isLeap(year) ? 1 : 0;
}

int TRH_GetDayFromYearStart(const char* dateText) {
    char yearStart[kDateBufferSize];
    TRH_SetDate(yearStart, DateFields(dateText).year(), 1, 1, 0, 0, 0);
    return TRH_DateToMinutes(dateText) / kMinutesPerDay - TRH_DateToMinutes(yearStart) / kMinutesPerDay + 1;
}

int TRH_SetDateFromYearStart(int year, char* dateText, int day) {
    int month = 0;
    while (day > monthTable(year)[month]) {
        day -= monthTable(year)[month];
        if (++month == 12) {
            month = 0;
            ++year;
        }
    }
    return TRH_SetDate(dateText, year, month + 1, day, 0, 0, 0);
}

int TRH_ThisYear(void) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

int TRH_CurrentTime(char* dateText) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return TRH_SetDate(dateText, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec);
}

} // extern "C"

namespace {

// Both formatted forms; the input is read completely before the output is written, since callers may
// pass one buffer as both.
int formatDate(char* out, const char* dateText, bool shortForm) {
    const DateFields f(dateText);
    const int month = f.month();
    if (month < 1 || month > 12) {
        std::memcpy(out, "Error", 6);
        return 0;
    }
    char buffer[64];
    if (shortForm)
        std::snprintf(buffer, sizeof buffer, "%d%s%c%c", f.day(), kMonthNames[month - 1], f.at(2), f.at(3));
    else
        std::snprintf(buffer, sizeof buffer, "%d %s %04d", f.day(), kMonthNames[month - 1], f.year());
    buffer[kDateTextLength] = '\0';
    std::memcpy(out, buffer, std::strlen(buffer) + 1);
    return 1;
}

} // namespace

extern "C" {

int TRH_GetFormattedDate(char* out, const char* dateText) {
    return formatDate(out, dateText, false);
}

int TRH_GetShortFormattedDate(char* out, const char* dateText) {
    return formatDate(out, dateText, true);
}

void TRH_DayLength(int day, double latitude, int* sunrise, int* sunset) {
    if (std::fabs(latitude) < 0.01) {
        *sunrise = 360;
        *sunset = 1080;
        return;
    }
    const double phi = latitude * 0.017453292516666667;
    const double s = latitude > 0 ? -1.0 : 1.0;
    const double delta = s * std::cos((day + 10) * 0.01721420631780822) * 0.40840704488999996;
    // Beyond the polar circles the sun does not rise or set: the ratio leaves [-1, 1] and is held at
    // its bound, which gives a day of 24 hours or of none.
    const double ratio =
        std::clamp(std::sin(delta) * std::sin(phi) / (std::cos(delta) * std::cos(phi)), -1.0, 1.0);
    double c = 6 + 3.819718634922591 * std::asin(ratio);
    if (s > 0)
        c = 12 - c;
    *sunrise = 720 - static_cast<int>(std::trunc(60 * c));
    *sunset = 720 - static_cast<int>(std::trunc(-60 * c));
}

double TRH_ArcCOS(double x) {
    return std::acos(x);
}

double TRH_PalNorm(double x, int upperTail) {
    int up = upperTail;
    double z = x;
    if (x < 0) {
        up = upperTail == 0 ? 1 : 0;
        z = -x;
    }
    double t;
    if (z > 6.7 && (up == 0 || z > 11.5)) {
        t = 0;
    } else {
        const double y = 0.5 * z * z;
        if (z <= 1.28) {
            t = 0.5 - z * (0.398942280444 -
                           0.39990348504 * y /
                               (y + 5.75885480458 -
                                29.8213557808 / (z + 2.62433121679 + 48.6959930692 / (z + 5.92885724438))));
        } else {
            t = 0.398942280385 * std::exp(-y) /
                (z - 3.8052e-9 +
                 1.00000615302 /
                     (z + 3.98064794e-5 +
                      1.98615381364 /
                          (z - 0.151679116635 +
                           5.29330324926 /
                               (z + 4.8385912808 -
                                15.1508972451 / (z + 0.742380924027 + 30.789933034 / (z + 3.99019417011))))));
        }
    }
    return up != 0 ? t : 1 - t;
}

} // extern "C"
