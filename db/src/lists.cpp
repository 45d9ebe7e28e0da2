// Lists of the register for the host's dialogs and menus, and the archive cursor.

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "operation.h"

#include <array>
#include <cstring>
#include <map>

using namespace tilma::db;

namespace {

// The width of every column of the full and constrained lists.
constexpr size_t kLongValue = 254;

// Hands a finished list to the caller, whose buffer must hold it (the lists have no capacity).
void handOver(char* out, const std::string& list) {
    // A null buffer receives nothing; otherwise the whole list and its NUL are copied without a
    // bound.
    if (out)
        std::memcpy(out, list.c_str(), list.size() + 1);
}

void setCount(int* count, int rows) {
    if (count)
        *count = rows;
}

// The count is set on success, and on failure too when zeroCountOnFailure is set; the rows
// gathered are handed over either way.
int list(int slot, const Statement& statement, const std::vector<size_t>& widths, char* out, int* count,
         bool zeroCountOnFailure) {
    std::string rows;
    int found = 0;
    const int result = listRows(slot, statement, widths, rows, found);
    if (result == 1 || zeroCountOnFailure)
        setCount(count, found);
    handOver(out, rows);
    return result;
}

// Two-column lists by code: ID and name. An unknown code gives 6 and a count of 0.
const std::map<int, const char*>& simpleLists() {
    static const std::map<int, const char*> statements = {
        {1, "SELECT [Farms].[ID], [Farms].[NAME] FROM [Farms] ORDER BY [Farms].[NAME];"},
        {7,
         "SELECT [Met Data Archives].[ID], [Met Data Archives].[NAME] FROM [Met Data Archives] ORDER BY [Met "
         "Data Archives].[NAME];"},
        {8, "SELECT [Data Sources].[ID], [Data Sources].[NAME] FROM [Data Sources] ORDER BY [Data "
            "Sources].[NAME];"},
        // A model with no class yet is the user's too: without the IS NULL it would vanish from Setup
        // Models, and could be neither given a class nor deleted there.
        {9, "SELECT Models.ID, Models.NAME FROM Models WHERE ((Models.CLASS<>'System') OR (Models.CLASS IS "
            "NULL)) ORDER BY Models.NAME;"},
        {10, "SELECT [Model Classes].ID, [Model Classes].ID FROM [Model Classes] WHERE (([Model "
             "Classes].ID<>'System')) ORDER BY [Model Classes].ID;"},
        {12, "SELECT [Models].[ID], [Models].[NAME] FROM [Models] ORDER BY [Models].[NAME];"},
        {13, "SELECT [Model Classes].[ID], [Model Classes].[ID] FROM [Model Classes] ORDER BY [Model "
             "Classes].[ID];"},
    };
    return statements;
}

// Three-column lists for the same kind of codes; 9 and 12 add CLASS to their two-column versions,
// and 14 repeats FileName as its third column.
const std::map<int, const char*>& fullLists() {
    static const std::map<int, const char*> statements = {
        {2,
         "SELECT [Fields].[ID], [Fields].[NAME], [Fields].[FARM_ID] FROM [Fields] ORDER BY [Fields].[NAME];"},
        {9, "SELECT Models.ID, Models.NAME, Models.CLASS FROM Models WHERE ((Models.CLASS<>'System') OR "
            "(Models.CLASS IS NULL)) ORDER BY Models.NAME;"},
        {12, "SELECT Models.ID, Models.NAME, Models.CLASS FROM Models ORDER BY Models.NAME;"},
        {14, "SELECT FileName, Name, FileName FROM HelpFiles ORDER BY Name;"},
    };
    return statements;
}

// A constrained list: first piece, the key, closing piece. The key stands between quotes unless it
// is a farm or field ID.
struct Constrained {
    const char* first;
    bool keyIsId;
    const char* closing;
};

const std::array<Constrained, 14>& constrainedLists() {
    static const std::array<Constrained, 14> statements = {{
        {},
        {"SELECT [Fields].[ID], [Fields].[NAME] FROM [Fields] WHERE ([Fields].[FARM_ID]=", true,
         ") ORDER BY [Fields].[NAME];"},
        {"SELECT [Fields].[ID], [Fields].[NAME] FROM [Fields] WHERE ([Fields].[ARCHIVE]='", false,
         "') ORDER BY [Fields].[NAME];"},
        {"SELECT [Met Data Archives].[ID], [Met Data Archives].[NAME] FROM [Met Data Archives] WHERE ([Met "
         "Data "
         "Archives].[LOGGER]='",
         false, "');"},
        {"SELECT [Models].[ID], [Models].[NAME] FROM [Models] WHERE ([Models].[CLASS]='All' OR "
         "[Models].[CLASS]='",
         false, "') ORDER BY [Models].[NAME];"},
        {"SELECT [Models].[ID], [Models].[NAME] FROM [Models] WHERE ([Models].[NAME]='", false, "');"},
        {"SELECT [Farms].[ID], [Farms].[NAME] FROM [Farms] INNER JOIN [Fields] ON [Farms].[ID] = "
         "[Fields].[FARM_ID] "
         "WHERE ([Fields].[ID]=",
         true, ");"},
        {"SELECT ID, NAME FROM [Met Data Archives] WHERE (ID='", false, "');"},
        {"SELECT ID,NAME FROM [Farms] WHERE ([NAME]='", false, "');"},
        {}, // 9: field by name within a farm, assembled below
        {"SELECT ID, CLASS FROM Models WHERE (ID='", false, "');"},
        {"SELECT ID,NAME FROM FIELDS WHERE ID='", false, "';"},
        {"SELECT ID,NAME FROM MODELS WHERE ID='", false, "';"},
        {"SELECT ID,NAME FROM [MET DATA ARCHIVES] WHERE NAME='", false, "';"},
    }};
    return statements;
}

constexpr int kFieldByName = 9;
constexpr int kKeyItemCapacity = 50; // name and farm ID of code 9: at most 49 characters each

// Code 9 takes its key as name, tab, farm ID: "North\t12" gives the name "North" and the farm 12.
// Each item is read into a 50-byte buffer.
Statement constrainedStatement(int code, std::string_view key) {
    if (code == kFieldByName) {
        const std::string keyText(key);
        char name[kKeyItemCapacity] = {};
        char farm[kKeyItemCapacity] = {};
        TRH_GetTabDelimitedItem(name, sizeof name, keyText.c_str(), 0);
        TRH_GetTabDelimitedItem(farm, sizeof farm, keyText.c_str(), 1);
        return Statement("SELECT ID,NAME FROM [Fields] WHERE ([NAME]='")
               << Quoted{name} << "' AND [Farm_ID]=" << Id{farm} << ");";
    }
    // Indexing is in range because TDB_ListConstrainTable lets only 1 to 13 through.
    const Constrained& piece = constrainedLists()[size_t(code)];
    Statement statement(piece.first);
    // A quoted key sits between the quote that ends first and the one that begins closing.
    if (piece.keyIsId)
        statement << Id{key};
    else
        statement << Quoted{key};
    return statement << piece.closing;
}

} // namespace

extern "C" {

// Values are cut to 30 and 49 characters; on failure the count is left as it was.
int TDB_ListTable(int code, char* out, int* count) {
    return whenConnected([&] {
        const auto found = simpleLists().find(code);
        if (found == simpleLists().end()) {
            setCount(count, 0);
            return 6;
        }
        return list(kGeneralSlot, Statement(found->second), {30, 49}, out, count, false);
    });
}

// Unlike TDB_ListTable, the count is also set when the list fails.
int TDB_ListAllTable(int code, char* out, int* count) {
    return whenConnected([&] {
        const auto found = fullLists().find(code);
        if (found == fullLists().end()) {
            setCount(count, 0);
            return 6;
        }
        return list(kGeneralSlot, Statement(found->second), {kLongValue, kLongValue, kLongValue}, out, count,
                    true);
    });
}

// Runs in any free slot, not the general slot the other two lists use.
int TDB_ListConstrainTable(int code, const char* key, char* out, int* count) {
    return whenConnected([&] {
        if (code < 1 || code > 13) {
            setCount(count, 0);
            return 6;
        }
        return list(kAnyFreeSlot, constrainedStatement(code, text(key)), {kLongValue, kLongValue}, out, count,
                    true);
    });
}

// Returns what TDB_GetNextArchive does for the first row: 1 with the row, 5 when no archive
// matched; 2 when the statement could not be opened.
int TDB_GetFirstArchive(const char* sourceID, char* out) {
    return whenConnected([&] {
        const Statement statement =
            Statement("SELECT ID, LOGGER, EXTRAINFO FROM [Met Data Archives] WHERE (LOGGER='")
            << Quoted{text(sourceID)} << "');";
        if (open(kArchiveSlot, statement) < 0)
            return 2;
        return TDB_GetNextArchive(out);
    });
}

int TDB_GetNextArchive(char* out) {
    return whenConnected([&] {
        if (!fetch(kArchiveSlot))
            return 5;
        constexpr size_t kWidth = 49;
        // ID, LOGGER and EXTRAINFO, each cut to 49 characters and joined with tabs: at most 150
        // bytes with the NUL.
        const std::string row = cutTo(columnText(kArchiveSlot, 1), kWidth) + '\t' +
                                cutTo(columnText(kArchiveSlot, 2), kWidth) + '\t' +
                                cutTo(columnText(kArchiveSlot, 3), kWidth);
        handOver(out, row);
        return 1;
    });
}

int TDB_CloseGetArchive(void) {
    // Needs no connection and always reports 1.
    close(kArchiveSlot);
    return 1;
}

} // extern "C"
