/*
 * Runs the same answer-form checks on the dialog side, with CellFormat and QString, and every
 * format has an empty item list. Typed input must become grid values by the same rules: clamped,
 * rounded whole numbers, fixed decimals, MMDDYYYY dates, HH:MM times and shortened texts. Each
 * stored text then goes to the grid, to the shown form and back to the stored form. The help texts
 * for the status line are checked as well.
 */
#include "answer_values.h"
#include "help_texts.h"

#include <gtest/gtest.h>

using namespace tilma::db::ui;

namespace {

// No items are given, so the type 7 case shows that a stored text passes through a list cell even
// when the list is empty.
CellFormat cell(int type, int parameter = 0, double minimum = 0, double maximum = 0) {
    return answerFormat(type, parameter, minimum, maximum, {});
}

} // namespace

TEST(AnswerValues, TypedAnswersBecomeGridValues) {
    struct Case {
        CellFormat format;
        const char* typed;
        const char* grid; // null: cannot be read
    } cases[] = {
        {cell(2, 0, 1, 500), "900", "500"},
        {cell(2, 0, 1, 500), "-3", "1"},
        {cell(2), "-3", "-3"}, // no range registered
        {cell(2, 0, 1, 500), "12.6", "13"},
        {cell(3, 2, 0, 10), "2.5", "2.50"},
        {cell(3, 1, 0, 10), "11", "10.0"},
        {cell(3, 2), "abc", nullptr},
        {cell(5), "20/4/2005", "04202005"},
        {cell(5), "20 Apr 2005", "04202005"},
        {cell(5), "2005-04-20", "04202005"},
        {cell(5), "31/2/2005", nullptr},
        {cell(6), "7:30", "07:30"},
        {cell(6), "25:00", nullptr},
        {cell(1, 5), "Bramley", "Braml"},
        {cell(2), "  ", ""},
    };
    for (const auto& c : cases) {
        const auto grid = gridFromTyped(c.format, c.typed);
        if (!c.grid)
            EXPECT_FALSE(grid) << c.typed;
        else
            EXPECT_EQ(grid.value_or("(none)"), c.grid) << c.typed;
    }
}

TEST(AnswerValues, StoredAnswersThroughTheGridAndBack) {
    struct Case {
        CellFormat format;
        const char* stored;
        const char* grid;
        const char* shown;
        const char* storedAgain;
    } cases[] = {
        {cell(1, 20), "O'Neill", "O'Neill", "O'Neill", "O\u00B4Neill"},
        {cell(3, 2), "2.5", "2.50", "2.50", "2.50"},
        {cell(4), "1", "1", "1", "1"},
        {cell(4), "", "0", "0", "0"},
        {cell(5), "2005/04/20 07:27:00", "04202005", "20 Apr 2005", "2005-04-20 00:00:00"},
        {cell(5), "", "", "", ""},
        {cell(6), "1899/12/30 07:30:00", "07:30", "07:30", "07:30"},
        {cell(7), "Gala", "Gala", "Gala", "Gala"},
    };
    for (const auto& c : cases) {
        const QString grid = gridFromStored(c.format, QString::fromUtf8(c.stored));
        EXPECT_EQ(grid, QString::fromUtf8(c.grid)) << c.stored;
        EXPECT_EQ(displayFromGrid(c.format, grid), QString::fromUtf8(c.shown)) << c.stored;
        EXPECT_EQ(storedFromGrid(c.format, grid), QString::fromUtf8(c.storedAgain)) << c.stored;
    }
    EXPECT_EQ(dateTextFromGrid("04202005"), "2005/04/20 00:00:00");
    // This answerFormat takes the item list as a fifth argument; types 99 and 100 still give no
    // cell.
    EXPECT_EQ(answerFormat(99, 0, 0, 0, {}).kind, CellKind::None);
    EXPECT_EQ(answerFormat(100, 0, 0, 0, {}).kind, CellKind::None);
}

TEST(AnswerValues, StatusLineTextsOfHelp) {
    EXPECT_EQ(statusForHelp("@0005ORVA.CHM@Metres between rows"), "Metres between rows");
    EXPECT_EQ(statusForHelp("@0005ORVA.CHM"), "Click info button for more help.");
    EXPECT_EQ(statusForHelp("@05@short"), "Click info button for more help.")
        << "the '@' must follow the reference";
    EXPECT_EQ(statusForHelp("Line one\r\nline two\nthree"), "Line one line two three");
}
