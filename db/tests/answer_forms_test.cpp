// The forms of an answer: typed, grid, shown and stored, for every kind of answer cell.
#include "answer_forms.h"
#include "session_questions.h"

#include <gtest/gtest.h>

using namespace tilma::db;

namespace {

// Builds a cell format of the given type, parameter and range, offering the items Gala and Cox to
// list cells.
AnswerFormat cell(int type, int parameter = 0, double minimum = 0, double maximum = 0) {
    return answerFormat(type, parameter, minimum, maximum, {"Gala", "Cox"});
}

} // namespace

// By type: 2 is a whole number, rounded and clamped to the range (12.6 gives 13, and 900 gives 500
// for 1..500); 3 keeps parameter decimals (2.5 gives 2.50); 5 turns day-first, named-month or ISO
// dates into MMDDYYYY; 6 gives HH:MM; and 1 cuts text to parameter characters. A 0..0 range means
// no range, so -3 passes unchanged.
TEST(AnswerForms, TypedAnswersBecomeGridValues) {
    struct Case {
        AnswerFormat format;
        const char* typed;
        const char* grid; // null: cannot be read
    } cases[] = {
        {cell(2, 0, 1, 500), "900", "500"},
        {cell(2, 0, 1, 500), "-3", "1"},
        {cell(2), "-3", "-3"}, // no range registered
        {cell(2, 0, 1, 500), "12.6", "13"},
        {cell(2), "+7", "7"},
        {cell(3, 2, 0, 10), "2.5", "2.50"},
        {cell(3, 1, 0, 10), "11", "10.0"},
        {cell(3, 2), "abc", nullptr},
        {cell(3, 2), "1.5x", nullptr},
        {cell(3, 2), "inf", nullptr},
        {cell(5), "20/4/2005", "04202005"},
        {cell(5), "20.04.2005", "04202005"},
        {cell(5), "20-4-2005", "04202005"},
        {cell(5), "20 Apr 2005", "04202005"},
        {cell(5), "20 april 2005", "04202005"},
        {cell(5), "2005-04-20", "04202005"},
        {cell(5), "04202005", "04202005"},
        {cell(5), " 1/5/2011 ", "05012011"},
        {cell(5), "31/2/2005", nullptr},
        {cell(5), "29/2/2004", "02292004"},
        // The suite's calendar: every year divisible by 4 is a leap year.
        {cell(5), "29/2/2100", "02292100"},
        {cell(5), "29/2/2005", nullptr},
        {cell(5), "20/13/2005", nullptr},
        {cell(5), "tomorrow", nullptr},
        {cell(6), "7:30", "07:30"},
        {cell(6), "07:30:59", "07:30"},
        {cell(6), "25:00", nullptr},
        {cell(6), "7.30", nullptr},
        {cell(1, 5), "Bramley", "Braml"},
        {cell(1), "  with blanks ", "  with blanks "},
        {cell(2), "  ", ""},
    };
    // gridFromTyped returns an empty optional for unreadable input, and value_or shows "(none)"
    // when a case meant to be readable fails.
    for (const auto& c : cases) {
        const auto grid = gridFromTyped(c.format, c.typed);
        if (!c.grid)
            EXPECT_FALSE(grid) << c.typed;
        else
            EXPECT_EQ(grid.value_or("(none)"), c.grid) << c.typed;
    }
}

// The text that comes back after the round trip need not equal the stored one: an apostrophe
// returns as \xB4, a date loses its time and takes dashes, a check value of -1 becomes 1 and an
// empty one 0, and a time keeps only HH:MM.
TEST(AnswerForms, StoredAnswersThroughTheGridAndBack) {
    struct Case {
        AnswerFormat format;
        const char* stored;
        const char* grid;
        const char* shown;
        const char* storedAgain;
    } cases[] = {
        {cell(1, 20), "O'Neill", "O'Neill", "O'Neill", "O\xB4Neill"},
        {cell(3, 2), "2.5", "2.50", "2.50", "2.50"},
        {cell(2), "12.0", "12", "12", "12"},
        {cell(4), "1", "1", "1", "1"},
        {cell(4), "-1", "1", "1", "1"},
        {cell(4), "", "0", "0", "0"},
        {cell(5), "2005/04/20 07:27:00", "04202005", "20 Apr 2005", "2005-04-20 00:00:00"},
        {cell(5), "2005/04/01 00:00:00", "04012005", "1 Apr 2005", "2005-04-01 00:00:00"},
        {cell(5), "", "", "", ""},
        {cell(6), "1899/12/30 07:30:00", "07:30", "07:30", "07:30"},
        {cell(6), "07:30", "07:30", "07:30", "07:30"},
        {cell(7), "Gala", "Gala", "Gala", "Gala"},
    };
    for (const auto& c : cases) {
        const std::string grid = gridFromStored(c.format, c.stored);
        EXPECT_EQ(grid, c.grid) << c.stored;
        EXPECT_EQ(shownFromGrid(c.format, grid), c.shown) << c.stored;
        EXPECT_EQ(storedFromGrid(c.format, grid), c.storedAgain) << c.stored;
    }
    // The date helpers convert between the grid's MMDDYYYY, the slash form YYYY/MM/DD HH:MM:SS and
    // the dashed database form.
    EXPECT_EQ(dateTextFromGrid("04202005"), "2005/04/20 00:00:00");
    EXPECT_EQ(dateTextToGrid("2005/04/20 07:27:00"), "04202005");
    EXPECT_EQ(gridToDatabaseDate("04202005"), "2005-04-20 00:00:00");
    EXPECT_EQ(shownDate("2005/05/02 00:00:00"), "2 May 2005");
    // "02302005" is 30 February, so the slash form comes back empty.
    EXPECT_EQ(dateTextFromGrid("02302005"), "") << "not a day";
    // Types 99 and 100 have no answer cell, so they give CellKind::None.
    EXPECT_EQ(answerFormat(99, 0, 0, 0).kind, CellKind::None);
    EXPECT_EQ(answerFormat(100, 0, 0, 0).kind, CellKind::None);
}

TEST(AnswerForms, StatusLineTextsOfHelp) {
    EXPECT_EQ(statusForHelp("@0005ORVA.CHM@Metres between rows"), "Metres between rows");
    // A text starting with '@' is a help reference; without a second '@' and a text after it, the
    // status line gets the generic hint.
    EXPECT_EQ(statusForHelp("@0005ORVA.CHM"), "Click info button for more help.");
    EXPECT_EQ(statusForHelp("@05@short"), "Click info button for more help.")
        << "the '@' must follow the reference";
    // CRLF and LF breaks each become a single space.
    EXPECT_EQ(statusForHelp("Line one\r\nline two\nthree"), "Line one line two three");
}
