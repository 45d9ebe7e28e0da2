// Events: dated facts of a farm, a field or a block, listed through a cursor in the general slot.

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "dialog_requests.h"
#include "operation.h"
#include "run_context.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <optional>

using namespace tilma::db;

namespace {

// Each value of an event row is cut to this many characters.
constexpr size_t kEventValueWidth = 49;
constexpr int kEventRowCapacity = 300; // six values of 49 characters, five tabs and the NUL
constexpr int kEventColumns = 6;

struct Owner {
    const char* column; // FARM, FIELD or BLOCK
    std::string id;
};

// The owner of events at a level. Blocks come from the block list as last loaded, which the caller
// loads; an index outside it names no block.
std::optional<Owner> ownerOf(int level, int blockIndex) {
    // Levels 1 and 2 name the current farm and field; any other level but 3 gives no owner, which
    // the callers turn into 2.
    const RunContext& r = runContext();
    switch (level) {
    case 1:
        return Owner{"FARM", r.farmID};
    case 2:
        return Owner{"FIELD", r.fieldID};
    case 3: {
        const auto& ids = r.blocks.ids;
        const bool inList = blockIndex >= 0 && blockIndex < int(ids.size());
        return Owner{"BLOCK", inList ? ids[size_t(blockIndex)] : std::string()};
    }
    default:
        return std::nullopt;
    }
}

// The event row of the cursor: each value cut to 49 characters, the date with slashes.
std::string eventRow(int slot) {
    // Columns 1 to 6 follow the SELECT of TDB_ListEvents: ID, DATE, EVENT, RUN ID, VALUE_KEY,
    // COMMENTS.
    std::string row;
    for (int column = 1; column <= kEventColumns; ++column) {
        std::string value = cutTo(columnText(slot, column), kEventValueWidth);
        // Only a date longer than 7 characters is changed: "2001-03-05 00:00:00" becomes
        // "2001/03/05 00:00:00".
        if (column == 2 && value.size() > 7) {
            value[4] = '/';
            value[7] = '/';
        }
        if (column > 1)
            row += '\t';
        row += value;
    }
    return row;
}

int nextEvent(char* out) {
    // At the end of the rows the caller's buffer is left untouched and 0 tells it so.
    if (!fetch(kGeneralSlot))
        return 0;
    tilma::platform::copyBounded(out, kEventRowCapacity, eventRow(kGeneralSlot));
    return 1;
}

// Asks whether an event found on the day may be replaced: true for Yes.
bool userAllowsOverwrite(const std::string& event, const char* date) {
    char day[32] = {};
    // A null date is formatted as an empty text.
    TRH_GetFormattedDate(day, date ? date : "");
    const std::string question =
        "There is already a \x93" + event + "\x94 on the " + day + ".  Do you want to overwrite this record?";
    namespace p = tilma::platform;
    // Any answer but Yes, including a closed box, counts as a refusal.
    return p::messageBox(TRH_GetMainWindow(), question.c_str(), "TILMA Database",
                         p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES;
}

} // namespace

extern "C" {

// 2 for a level without an owner; otherwise the result of one INSERT ... SELECT of constant
// values, whose column names come from the level. Null comments are stored as "No Comments".
int TDB_AddEvent(int level, int blockIndex, const char* date, const char* source, const char* event,
                 int valueKey, const char* comments) {
    return whenConnected([&] {
        const auto owner = ownerOf(level, blockIndex);
        if (!owner)
            return 2;
        return execute(kAnyFreeSlot, Statement("INSERT INTO Events ([DATE],")
                                         << owner->column << ",SOURCE,EVENT,VALUE_KEY,COMMENTS) SELECT '"
                                         << Quoted{text(date)} << "' AS Expr1," << Id{owner->id}
                                         << " AS Expr2,'" << Quoted{text(source)} << "' AS Expr3,'"
                                         << Quoted{text(event)} << "' AS Expr4," << formatInteger(valueKey)
                                         << " AS Expr5,'" << Quoted{comments ? comments : "No Comments"}
                                         << "' AS Expr6;");
    });
}

int TDB_ListEvents(int level, int blockIndex, const char* source, int valueKey, int ascending, char* out) {
    return whenConnected([&] {
        // Closed before the level is checked, so a previous event cursor is dropped even when this
        // call returns 2.
        close(kGeneralSlot);
        const auto owner = ownerOf(level, blockIndex);
        if (!owner)
            return 2;
        Statement list("SELECT Events.ID, Events.DATE, Events.EVENT, Events.[RUN ID], Events.VALUE_KEY, "
                       "Events.COMMENTS FROM Events WHERE ((");
        list << owner->column << "=" << Id{owner->id} << ") AND (SOURCE='" << Quoted{text(source)} << "'";
        // A value key of 0 lists events of every value key; the ") AND (" pieces keep the
        // parentheses balanced either way.
        if (valueKey != 0)
            list << ") AND (Value_Key=" << formatInteger(valueKey);
        list << ")) ORDER BY DATE" << (ascending != 0 ? ";" : " DESC;");
        if (open(kGeneralSlot, list) < 0)
            return 2;
        // 1 with the first row in out, 0 when nothing matched.
        return nextEvent(out);
    });
}

int TDB_GetNextEvent(char* out) {
    return whenConnected(3, 0, [&] { return nextEvent(out); });
}

int TDB_CloseEvents(void) {
    // Needs no connection and always reports 1.
    close(kGeneralSlot);
    return 1;
}

int TDB_DeleteEvent(const char* eventID) {
    return whenConnected([&] {
        return execute(kAnyFreeSlot, Statement("DELETE Events.ID FROM Events WHERE (Events.ID=")
                                         << Id{text(eventID)} << ");");
    });
}

// 0 means the caller may go on and add: nothing matched, or the user allowed the match to be
// replaced and it was deleted. 1 means the user refused. The reserved arguments are ignored.
int TDB_QueryOverwriteEvent(int level, int /*reserved1*/, const char* date, const char* source,
                            const char* /*reserved2*/, int valueKey) {
    return whenConnected(3, 0, [&] {
        const RunContext& r = runContext();
        // Block events are looked for whatever block they belong to.
        Statement find("SELECT ID, EVENT, DATE FROM EVENTS WHERE (");
        // Levels 1 and 2 restrict the search to the current farm or field; other levels add no
        // owner condition.
        if (level == 1)
            find << "FARM=" << Id{r.farmID} << " AND ";
        else if (level == 2)
            find << "FIELD=" << Id{r.fieldID} << " AND ";
        find << "SOURCE='" << Quoted{text(source)} << "' AND VALUE_KEY=" << formatInteger(valueKey)
             << " AND DATE=" << dateTextToHashLiteral(text(date)) << ");";
        const auto found = singleRead(find, 3);
        if (!found)
            return 0;
        const std::string id(tabItem(*found, 0));
        if (!userAllowsOverwrite(std::string(tabItem(*found, 1)), date))
            return 1;
        // The delete's result is not looked at; 0 is returned either way.
        execute(kAnyFreeSlot, Statement("DELETE FROM Events WHERE (ID=") << Id{id} << ");");
        return 0;
    });
}

int TDB_UserEvent(int eventType, const char* helpReference, int level, int /*reserved*/, const char* source,
                  const char* caption, const char* dateQuestion, int valueKey, int count, const char* keys) {
    return whenConnected(3, 0, [&] {
        // Listed in the order of EventRequest's members; the question count is clamped to 0 to 50.
        const EventRequest request{eventType, helpReference, level,    text(source),
                                   caption,   dateQuestion,  valueKey, std::clamp(count, 0, kMaxQuestions),
                                   text(keys)};
        const int result = editEvents(request);
        // The models register their event questions anew before every dialog.
        execute(kAnyFreeSlot, Statement("DELETE * FROM [Events Columns];"));
        return result;
    });
}

} // extern "C"
