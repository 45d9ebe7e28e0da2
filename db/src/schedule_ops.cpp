// The scheduler's entries: what runs when, how often and for which field and model. The library
// stores and lists them as text; what the values mean is the host's business.

#include "TILMADB32.h"
#include "operation.h"

#include "tilma/platform/text.h"

using namespace tilma::db;

namespace {

constexpr size_t kScheduleValueWidth = 49;
constexpr int kScheduleColumns = 9;

// Consumes one row of the listing open in the general slot and joins its nine columns with tabs,
// each cut to 49 characters. A row is at most 9 × 49 + 8 = 449 characters before the capacity
// bound applies. Returns 5 when no row is left; with a null out the row is still consumed.
int nextScheduleRow(char* out) {
    if (!fetch(kGeneralSlot))
        return 5;
    std::string row;
    for (int column = 1; column <= kScheduleColumns; ++column) {
        if (column > 1)
            row += '\t';
        row += cutTo(columnText(kGeneralSlot, column), kScheduleValueWidth);
    }
    if (out)
        tilma::platform::copyBounded(out, TDB_SCHEDULE_ROW_CAPACITY, row);
    return 1;
}

// The values an entry is added or updated with, after SET or SELECT: frequency, farm and field are
// numbers, the rest texts.
struct Entry {
    const char* nextRun;
    const char* frequency;
    const char* farmID;
    const char* fieldID;
    const char* cropID;
    const char* action;
    const char* modelID;
};

} // namespace

extern "C" {

// The four writers leave the connection test to the statement: without a connection it fails (2).
int TDB_AddToSchedule(const char* nextRun, const char* frequency, const char* farmID, const char* fieldID,
                      const char* cropID, const char* action, const char* modelID) {
    // Entry keeps the parameter order, with action before model. The INSERT below lists ModelID
    // before Action, so the values are appended in column order, not in Entry's order.
    const Entry e{nextRun, frequency, farmID, fieldID, cropID, action, modelID};
    return whenConnected(2, 2, [&] {
        return execute(kGeneralSlot,
                       Statement("INSERT INTO Schedule ([Next Run],Frequency,FarmID,FieldID,CropID,ModelID,"
                                 "Action) SELECT '")
                           << Quoted{text(e.nextRun)} << "' AS Next," << Id{text(e.frequency)} << " AS Freq,"
                           << Id{text(e.farmID)} << " AS FarmID," << Id{text(e.fieldID)} << " AS FieldID,'"
                           << Quoted{text(e.cropID)} << "' AS CropID,'" << Quoted{text(e.modelID)}
                           << "' AS ModelID, '" << Quoted{text(e.action)} << "' AS Action ");
    });
}

int TDB_UpDateSchedule(const char* entryID, const char* nextRun, const char* frequency, const char* farmID,
                       const char* fieldID, const char* cropID, const char* action, const char* modelID) {
    const Entry e{nextRun, frequency, farmID, fieldID, cropID, action, modelID};
    return whenConnected(2, 2, [&] {
        // Rewrites every stored value of the entry except [Last Run]. Frequency, farm and field go
        // in unquoted through Id.
        return execute(kGeneralSlot,
                       Statement("UPDATE Schedule SET [Next Run] = '")
                           << Quoted{text(e.nextRun)} << "', Frequency =" << Id{text(e.frequency)}
                           << ", FarmID = " << Id{text(e.farmID)} << ", FieldID =" << Id{text(e.fieldID)}
                           << ", CropID = '" << Quoted{text(e.cropID)} << "', ModelID = '"
                           << Quoted{text(e.modelID)} << "', Action = '" << Quoted{text(e.action)}
                           << "' WHERE ((Schedule.ID=" << Id{text(entryID)} << "));");
    });
}

int TDB_ScheduleRun(const char* entryID, const char* nextRun, const char* lastRun) {
    return whenConnected(2, 2, [&] {
        // Changes only [Next Run] and [Last Run]; the entry's other values stay as they are.
        return execute(kGeneralSlot, Statement("UPDATE Schedule SET [Next Run] = '")
                                         << Quoted{text(nextRun)} << "', [Last Run] = '"
                                         << Quoted{text(lastRun)}
                                         << "' WHERE (Schedule.ID=" << Id{text(entryID)} << ");");
    });
}

int TDB_DeleteSchedule(const char* entryID) {
    return whenConnected(2, 2, [&] {
        return execute(kGeneralSlot, Statement("DELETE Schedule.ID FROM Schedule WHERE (Schedule.ID=")
                                         << Id{text(entryID)} << ");");
    });
}

int TDB_ListSchedule(char* out, int closeAfter) {
    return whenConnected([&] {
        // Drops any listing still open in the general slot before opening this one.
        close(kGeneralSlot);
        const Statement listing("SELECT Schedule.[Next Run], Schedule.[Last Run], Schedule.Frequency, "
                                "Schedule.FarmID, Schedule.FieldID, Schedule.CropID, Schedule.ModelID,  "
                                "Action, Schedule.ID FROM Schedule ORDER BY Schedule.[Next Run], "
                                "Schedule.Action;");
        // If the statement cannot be opened, the result is 2 and out is not written.
        if (open(kGeneralSlot, listing) < 0)
            return 2;
        // The first row goes out through the same path as every later one. When connected that is
        // 1 with a row and 5 for an empty schedule.
        const int result = TDB_NextScheduleItem(out);
        // With closeAfter 0 the listing stays open in the general slot. Each TDB_NextScheduleItem
        // then fetches the next row, in [Next Run] then Action order, until TDB_CloseSchedule.
        if (closeAfter != 0)
            close(kGeneralSlot);
        return result;
    });
}

int TDB_NextScheduleItem(char* out) {
    // out is cleared before the connection test, so it is empty on every path that copies no row.
    if (out)
        *out = '\0';
    return whenConnected(3, 2, [&] { return nextScheduleRow(out); });
}

int TDB_CloseSchedule(void) {
    return whenConnected(3, 2, [] {
        close(kGeneralSlot);
        return 1;
    });
}

} // extern "C"
