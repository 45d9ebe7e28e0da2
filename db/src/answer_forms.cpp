/*
 * Converts one answer among the grid, stored, shown and typed forms, with an AnswerFormat built by
 * answerFormat from a question type choosing the rules. Every conversion passes through the grid
 * form: gridFromStored and gridFromTyped lead into it, and storedFromGrid and shownFromGrid lead
 * out of it. Numbers are read with std::from_chars, brought into range when the format is bounded,
 * and written back with snprintf. Dates are checked as year, month and day by validDay, whose
 * February length comes from TRH_LeapYear. No state is kept between calls apart from the regular
 * expressions that typedDay compiles once.
 */
#include "answer_forms.h"

#include "MODSVC32.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

namespace tilma::db {

namespace {

constexpr char kStoredApostrophe = '\xB4'; // the acute accent
// Upper bound for a real cell's decimals in answerFormat: a parameter of 25 gives 10, and one of
// -3 gives 0.
constexpr int kMostDecimals = 10;
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for the empty text too, so callers that need digits check the length themselves, as
// dayOfGridDate and gridTime do.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

// Meant for short digit runs: text std::from_chars cannot read, or a value beyond int, leaves 0.
int number(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// A number written in full and nothing else: an optional sign, digits, a decimal point, an exponent.
std::optional<double> readNumber(std::string_view text) {
    // std::from_chars refuses a leading plus, so one is dropped here. A second plus, blanks or
    // trailing text still fail, and "inf" or "nan", which from_chars accepts, fail on
    // std::isfinite. Example: "+2.5e1" gives 25.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A negative decimals means as typed, up to 15 significant digits: 2.5 gives "2.5", and with 2
// decimals it gives "2.50". The buffer holds the widest %f text of a finite double, about 320
// characters with 10 decimals.
std::string formatNumber(double value, int decimals) {
    char text[512];
    if (decimals >= 0)
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    else
        std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Rounds half away from zero: 2.5 gives "3", and -2.5 gives "-3".
std::string wholeNumber(double value) {
    return std::to_string(std::llround(value));
}

int daysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; validDay tests that before calling.
    return month == 2 && TRH_LeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<CalendarDay> validDay(int year, int month, int day) {
    // The month tests come first so daysInMonth never indexes outside its table. 31/4/2005 gives
    // nullopt, and so does 29/2 of a year TRH_LeapYear rejects.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return CalendarDay{year, month, day};
}

// A month by its name or its first three letters, in any case.
int monthNamed(std::string_view name) {
    const auto same = [](std::string_view a, std::string_view b) {
        return platform::equalsNoCase(a, b);
    };
    // Unknown names give 0, which validDay then rejects; "sep" gives 9 but "Sept" gives 0.
    for (size_t m = 0; m < kMonthNames.size(); ++m) {
        const std::string_view full = kMonthNames[m];
        if (same(name, full) || same(name, full.substr(0, 3)))
            return int(m) + 1;
    }
    return 0;
}

std::optional<CalendarDay> typedDay(const std::string& text) {
    // The backreference makes both separators the same, so "20/4-2005" fails. Each group is at
    // most four digits, so std::stoi cannot overflow. Example: "20.4.2005" matches with 20, 4 and
    // 2005 and becomes validDay(2005, 4, 20).
    static const std::regex dayFirst(R"((\d{1,2})([/.-])(\d{1,2})\2(\d{4}))");
    static const std::regex named(R"((\d{1,2}) ([A-Za-z]+) (\d{4}))");
    static const std::regex yearFirst(R"((\d{4})-(\d{1,2})-(\d{1,2}))");
    std::smatch m;
    if (std::regex_match(text, m, dayFirst))
        return validDay(std::stoi(m[4]), std::stoi(m[3]), std::stoi(m[1]));
    if (std::regex_match(text, m, named))
        return validDay(std::stoi(m[3]), monthNamed(m.str(2)), std::stoi(m[1]));
    if (std::regex_match(text, m, yearFirst))
        return validDay(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
    // When nothing else matched, the text may already be in grid form, such as "04202005".
    return dayOfGridDate(text);
}

// A time typed as H:MM or H:MM:SS, as HH:MM.
std::optional<std::string> typedTime(std::string_view text) {
    const size_t colon = text.find(':');
    // The colon must be the second or third character, so the hours are one or two digits.
    if (colon == std::string_view::npos || colon == 0 || colon > 2)
        return std::nullopt;
    const std::string_view hours = text.substr(0, colon);
    const std::string_view rest = text.substr(colon + 1);
    if (!(rest.size() == 2 || (rest.size() == 5 && rest[2] == ':')))
        return std::nullopt;
    const std::string_view minutes = rest.substr(0, 2);
    // Seconds are checked but dropped: "7:05:30" gives "07:05", while "24:00" or "7:5" gives
    // nullopt.
    const std::string_view seconds = rest.size() == 5 ? rest.substr(3) : std::string_view("00");
    if (!allDigits(hours) || !allDigits(minutes) || !allDigits(seconds) || number(hours) > 23 ||
        number(minutes) > 59 || number(seconds) > 59)
        return std::nullopt;
    char grid[8];
    std::snprintf(grid, sizeof grid, "%02d:%02d", number(hours) % 100, number(minutes) % 100);
    return std::string(grid);
}

// A stored time: HH:MM[:SS] alone or after a date, as HH:MM; anything else as it is.
std::string gridTime(std::string_view stored) {
    // The time is whatever follows the last blank, so "2005/04/20 07:05:00" gives "07:05". "7:05",
    // with its single hour digit, fails the test and is returned whole.
    const size_t blank = stored.rfind(' ');
    const std::string_view time =
        (blank == std::string_view::npos ? stored : stored.substr(blank + 1)).substr(0, 5);
    if (time.size() == 5 && time[2] == ':' && allDigits(time.substr(0, 2)) && allDigits(time.substr(3)) &&
        number(time.substr(0, 2)) < 24 && number(time.substr(3)) < 60)
        return std::string(time);
    return std::string(stored);
}

std::optional<std::string> typedNumber(const AnswerFormat& format, std::string_view typed) {
    std::optional<double> value = readNumber(typed);
    if (!value)
        return std::nullopt;
    // Clamping comes before rounding: with the range 0 to 10, "15" gives "10", and in a whole cell
    // "2.6" gives "3".
    if (format.bounded())
        *value = std::clamp(*value, format.minimum, format.maximum);
    return format.kind == CellKind::Whole ? wholeNumber(*value) : formatNumber(*value, format.decimals);
}

} // namespace

// minimum and maximum are kept for every kind but only number cells read them, and items are kept
// only for lists. Type 3 with parameter -1 gives 0 decimals.
AnswerFormat answerFormat(int type, int parameter, double minimum, double maximum,
                          std::vector<std::string> items) {
    AnswerFormat format;
    format.minimum = minimum;
    format.maximum = maximum;
    switch (type) {
    case 1:
        format.kind = CellKind::Text;
        format.maxLength = std::max(parameter, 0);
        break;
    case 2:
        format.kind = CellKind::Whole;
        break;
    case 3:
        format.kind = CellKind::Real;
        format.decimals = std::clamp(parameter, 0, kMostDecimals);
        break;
    case 4:
        format.kind = CellKind::Check;
        break;
    case 5:
        format.kind = CellKind::Date;
        break;
    case 6:
        format.kind = CellKind::Time;
        break;
    case 7:
        format.kind = CellKind::List;
        format.items = std::move(items);
        break;
    default:
        // Types 99 and up have no cell; 0, negative types and 8 to 98 become text cells with no
        // length limit.
        format.kind = type >= 99 ? CellKind::None : CellKind::Text;
        break;
    }
    return format;
}

std::string gridFromStored(const AnswerFormat& format, std::string_view stored) {
    switch (format.kind) {
    case CellKind::Check: {
        // Any readable nonzero number checks the box; empty or unreadable text gives "0".
        const auto value = readNumber(platform::trimmed(stored));
        return value && *value != 0 ? "1" : "0";
    }
    case CellKind::Date:
        return dateTextToGrid(stored);
    case CellKind::Time:
        return stored.empty() ? std::string() : gridTime(stored);
    case CellKind::Real:
    case CellKind::Whole: {
        const auto value = readNumber(platform::trimmed(stored));
        // Text that is no number stays as stored; a readable one is reformatted, so "3.14159" with
        // 2 decimals gives "3.14".
        if (stored.empty() || !value)
            return std::string(stored);
        return format.kind == CellKind::Whole ? wholeNumber(*value) : formatNumber(*value, format.decimals);
    }
    default:
        return std::string(stored);
    }
}

std::string storedFromGrid(const AnswerFormat& format, std::string_view grid) {
    switch (format.kind) {
    case CellKind::Text: {
        std::string text(grid);
        std::replace(text.begin(), text.end(), '\'', kStoredApostrophe);
        return text;
    }
    case CellKind::Date:
        return gridToDatabaseDate(grid);
    default:
        return std::string(grid);
    }
}

std::string shownFromGrid(const AnswerFormat& format, std::string_view grid) {
    // Only valid grid dates are reformatted, through their date text and TRH_GetFormattedDate;
    // anything else is shown as its grid value.
    if (format.kind != CellKind::Date || !dayOfGridDate(grid))
        return std::string(grid);
    char shown[64] = "";
    TRH_GetFormattedDate(shown, dateTextFromGrid(grid).c_str());
    return shown;
}

std::optional<std::string> gridFromTyped(const AnswerFormat& format, std::string_view typed) {
    // Texts keep their blanks; every other kind is trimmed before it is read.
    const std::string text(format.kind == CellKind::Text ? typed : platform::trimmed(typed));
    if (text.empty())
        return std::string();
    switch (format.kind) {
    case CellKind::Whole:
    case CellKind::Real:
        return typedNumber(format, text);
    case CellKind::Date:
        if (const auto day = typedDay(text))
            return gridDate(*day);
        return std::nullopt;
    case CellKind::Time:
        return typedTime(text);
    case CellKind::Text:
        // The cut counts bytes: with maxLength 5, "Barley" gives "Barle".
        return format.maxLength > 0 ? text.substr(0, size_t(format.maxLength)) : text;
    default:
        // Check, list and other cells are taken as typed, without checking the value.
        return text;
    }
}

std::optional<CalendarDay> dayOfGridDate(std::string_view grid) {
    if (grid.size() != 8 || !allDigits(grid))
        return std::nullopt;
    // The positions are MM DD YYYY: "04202005" gives 2005, 4, 20, while a year of 0000 fails in
    // validDay.
    return validDay(number(grid.substr(4, 4)), number(grid.substr(0, 2)), number(grid.substr(2, 2)));
}

std::string gridDate(const CalendarDay& day) {
    char grid[16];
    // Each field is cut to its width, so positive fields give exactly 8 characters: year 12345 is
    // written 2345.
    std::snprintf(grid, sizeof grid, "%02d%02d%04d", day.month % 100, day.day % 100, day.year % 10000);
    return grid;
}

std::string dateTextFromGrid(std::string_view grid) {
    const auto day = dayOfGridDate(grid);
    if (!day)
        return {};
    char text[32] = "";
    TRH_SetDate(text, day->year, day->month, day->day, 0, 0, 0);
    return text;
}

std::string shownDate(std::string_view dateText) {
    // A date cell's format sends the text through grid form; text too short for dateTextToGrid
    // ends as the empty text.
    const AnswerFormat date = answerFormat(5, 0, 0, 0);
    return shownFromGrid(date, gridFromStored(date, dateText));
}

std::string dateTextToGrid(std::string_view dateText) {
    if (dateText.size() < 10)
        return {};
    // Works purely by position, with no check of separators or digits: "2005/04/20 07:05:00" gives
    // "04202005", and so does "2005-04-20".
    return {dateText[5], dateText[6], dateText[8], dateText[9],
            dateText[0], dateText[1], dateText[2], dateText[3]};
}

std::string gridToDatabaseDate(std::string_view grid) {
    if (grid.size() < 8)
        return {};
    // Only the first 8 characters are read, unchecked: "04202005" gives "2005-04-20 00:00:00".
    std::string result(grid.substr(4, 4));
    result += '-';
    result += grid.substr(0, 2);
    result += '-';
    result += grid.substr(2, 2);
    return result + " 00:00:00";
}

} // namespace tilma::db
