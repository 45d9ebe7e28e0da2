/*
 * Reads one question's registered row from the question table of its level and, for a list
 * question, reads its items from that question's own table. An unknown level, an empty key, a
 * statement that fails to open or a key with no row each leave the default caption row, with only
 * the key set.
 */
#include "question_rows.h"

#include "connection.h"

#include <cstdlib>

namespace tilma::db {

namespace {

constexpr size_t kItemWidth = 30;

// Levels 1–3 and the event level have question tables; any other level gets null, which makes
// questionRow return early.
const char* questionTable(int level) {
    switch (level) {
    case 1:
        return "Farms Columns";
    case 2:
        return "Fields Columns";
    case 3:
        return "Field Blocks Columns";
    case kEventQuestionLevel:
        return "Events Columns";
    default:
        return nullptr;
    }
}

} // namespace

QuestionRow questionRow(int level, std::string_view key) {
    QuestionRow row;
    row.key = std::string(key);
    const char* table = questionTable(level);
    if (key.empty() || !table)
        return row;
    const int slot =
        open(kAnyFreeSlot, Statement("SELECT [Question], [Help], [Type], [Parameter], [Miniumn], "
                                     "[Maxiumn] FROM [")
                               << table << "] WHERE [Column]='" << Quoted{key} << "';");
    if (slot < 0)
        return row;
    if (fetch(slot)) {
        row.question = columnText(slot, 1);
        row.help = columnText(slot, 2);
        // Text that is not numeric converts to 0 here and on the following lines.
        row.type = std::atoi(columnText(slot, 3).c_str());
        row.parameter = std::atoi(columnText(slot, 4).c_str());
        row.minimum = std::strtod(columnText(slot, 5).c_str(), nullptr);
        row.maximum = std::strtod(columnText(slot, 6).c_str(), nullptr);
    }
    // The slot is closed whether or not a row was fetched.
    close(slot);
    // The items are read only after the row's slot is closed.
    if (row.type == kListType)
        row.items = listItems(key);
    return row;
}

std::vector<std::string> listItems(std::string_view key) {
    // Items come back sorted by their text, each cut to the item width.
    return firstColumn(kAnyFreeSlot,
                       Statement("SELECT [ITEM] FROM [_") << Bracketed{key} << "] ORDER BY [ITEM];",
                       kItemWidth);
}

} // namespace tilma::db
