#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An answer in its four forms, as Windows-1252 texts. The grid form is what a cell holds and what
// the model's checks see: texts and list items as they are, numbers as shown, check boxes "0" or
// "1", dates MMDDYYYY, times HH:MM. The stored form is what the answer columns get; the shown form
// is what the user reads; the typed form is whatever the user may type. Dates follow the suite's
// calendar (the date services of the model services library: every year divisible by 4 is a leap
// year).
namespace tilma::db {

// The kind of an answer cell. The numbers are those of the question types that ask for them.
enum class CellKind { None = 0, Text = 1, Whole = 2, Real = 3, Check = 4, Date = 5, Time = 6, List = 7 };

struct AnswerFormat {
    CellKind kind = CellKind::Text;
    int maxLength = 0;  // text cells; 0: no limit
    int decimals = -1;  // real cells; -1: as typed
    double minimum = 0; // number cells: the range, when maximum > minimum
    double maximum = 0;
    std::vector<std::string> items; // list cells
    bool bounded() const { return maximum > minimum; }
};

// The answer cell of a registered question type: 1 text of `parameter` characters, 2 whole number,
// 3 real number with `parameter` decimals (at most 10), 4 check box, 5 date, 6 time, 7 list of
// `items`; 99 and 100 and above have none (None); other types are text cells.
AnswerFormat answerFormat(int type, int parameter, double minimum, double maximum,
                          std::vector<std::string> items = {});

// A stored answer (dates as date texts YYYY/MM/DD HH:MM:SS) in grid form.
std::string gridFromStored(const AnswerFormat& format, std::string_view stored);

// A grid value as it is stored: texts with each apostrophe as the acute accent 0xB4, dates as
// YYYY-MM-DD 00:00:00, everything else unchanged.
std::string storedFromGrid(const AnswerFormat& format, std::string_view grid);

// What a cell shows: dates as "20 Apr 2005", everything else its grid value.
std::string shownFromGrid(const AnswerFormat& format, std::string_view grid);

// What the user typed, in grid form: numbers brought into their range and shown with their
// decimals; dates day first ("20/4/2005", "20.4.2005", "20-4-2005", "20 Apr 2005", "20 April
// 2005"), year first ("2005-4-20") or in grid form; times H:MM or H:MM:SS; texts cut to their
// length. nullopt when it cannot be read; blanks alone give the empty answer.
std::optional<std::string> gridFromTyped(const AnswerFormat& format, std::string_view typed);

// Grid dates: the year, month and day of a valid MMDDYYYY (nullopt for anything else), and back.
struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
};
std::optional<CalendarDay> dayOfGridDate(std::string_view grid);
std::string gridDate(const CalendarDay& day);

// The date text YYYY/MM/DD 00:00:00 of a grid date (empty for anything else), and a date text as a
// cell shows it ("20 Apr 2005").
std::string dateTextFromGrid(std::string_view grid);
std::string shownDate(std::string_view dateText);

// Date text YYYY/MM/DD HH:MM:SS to the grid's MMDDYYYY, and a grid date to YYYY-MM-DD 00:00:00.
// Texts too short for their positions give the empty text.
std::string dateTextToGrid(std::string_view dateText);
std::string gridToDatabaseDate(std::string_view grid);

} // namespace tilma::db
