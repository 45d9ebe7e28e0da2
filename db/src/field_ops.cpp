// Deleting a field with everything that hangs on it, and copying a field.

#include "TILMADB32.h"
#include "operation.h"
#include "run_context.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <initializer_list>

using namespace tilma::db;

namespace {

// Every write of this file goes through the general slot.
int run(const Statement& statement) {
    return execute(kGeneralSlot, statement);
}

// The catalogue's columns of a table less the ones the copy sets itself.
std::optional<std::vector<std::string>> copiedColumns(std::string_view table,
                                                      std::initializer_list<std::string_view> skipped) {
    // A catalogue that cannot be read stays nullopt, which the callers turn into 2. Names match
    // without regard to case: FIELDS with ID, NAME, FARM_ID and AREA leaves only AREA.
    auto columns = tableColumns(table);
    if (columns)
        std::erase_if(*columns, [&](const std::string& column) {
            return std::any_of(skipped.begin(), skipped.end(), [&](std::string_view skip) {
                return tilma::platform::equalsNoCase(column, skip);
            });
        });
    return columns;
}

// ",[A],[B]" for the columns given.
Statement& appendColumns(Statement& statement, const std::vector<std::string>& columns) {
    for (const std::string& column : columns)
        statement << ",[" << Bracketed{column} << "]";
    return statement;
}

// Gives each new block the private values of the old block at the same position.
void copyPrivateValues(std::string_view fieldID, std::string_view newID) {
    auto blocksByID = [](std::string_view field) {
        return firstColumn(kGeneralSlot,
                           Statement("SELECT [ID] FROM [Field Blocks] WHERE ([FIELD_ID]=")
                               << Id{field} << ") ORDER BY [ID];",
                           kBlockIdWidth);
    };
    const std::vector<std::string> oldBlocks = blocksByID(fieldID);
    const std::vector<std::string> newBlocks = blocksByID(newID);
    for (size_t i = 0; i < std::min(oldBlocks.size(), newBlocks.size()); ++i)
        run(Statement("INSERT INTO [Field Blocks Private] ([Block],[Model],[Key],[Value]) SELECT ")
            << Id{newBlocks[i]}
            << " AS NewBlock,[Model],[Key],[Value] FROM [Field Blocks Private] WHERE ([Block]="
            << Id{oldBlocks[i]} << ");");
}

} // namespace

extern "C" {

int TDB_DeleteField(const char* fieldID) {
    return whenConnected([&] {
        const Id field{text(fieldID)};
        // A field ID that is not a whole number returns 2 before anything is written.
        if (!isWholeNumber(field.text))
            return 2;
        Transaction together; // the field goes with everything that hangs on it
        // Reports, schedule entries and events of the field go first; the field row itself is
        // deleted last.
        run(Statement("DELETE FieldID FROM Reports WHERE (FieldID=") << field << ");");
        run(Statement("DELETE FieldID FROM Schedule WHERE (FieldID=") << field << ");");
        run(Statement("DELETE Events.FIELD FROM Events WHERE (Events.FIELD=") << field << ");");
        // The blocks of the field being deleted, whichever field is current.
        for (const std::string& block : blocksOfField(field.text)) {
            // A block's private values go before the block row they belong to.
            run(Statement(
                    "DELETE [Field Blocks Private].Block FROM [Field Blocks Private] WHERE ([Field Blocks "
                    "Private].Block=")
                << Id{block} << ");");
            run(Statement("DELETE [Field Blocks].ID FROM [Field Blocks] WHERE ([Field Blocks].ID=")
                << Id{block} << ");");
        }
        discardBlocks();
        const int result =
            run(Statement("DELETE [Fields].[ID] FROM [Fields] WHERE ([Fields].[ID]=") << field << ");");
        // Only the result of the field's own delete is returned; the earlier deletes are not
        // checked.
        together.commit();
        return result;
    });
}

int TDB_CopyField(const char* fieldID, const char* newName, const char* farmID) {
    return whenConnected([&] {
        const Id field{text(fieldID)};
        const Id farm{text(farmID)};
        if (!isWholeNumber(field.text) || !isWholeNumber(farm.text))
            return 2;

        // The copy sets its ID, name and farm itself; all other columns are copied in the same
        // order on both sides of the INSERT.
        const auto fieldColumns = copiedColumns("FIELDS", {"ID", "NAME", "FARM_ID"});
        const auto blockColumns = copiedColumns("FIELD BLOCKS", {"ID", "FIELD_ID"});
        if (!fieldColumns || !blockColumns)
            return 2;
        Transaction together; // the copy appears whole, with its events and blocks, or not at all
        Statement copyRow("INSERT INTO Fields ([NAME],[FARM_ID]");
        // With AREA and SOIL left: INSERT INTO Fields ([NAME],[FARM_ID],[AREA],[SOIL]) SELECT 'new
        // name' AS NEWNAME, farm AS NEWFARM,[AREA],[SOIL] FROM FIELDS WHERE (ID=field).
        appendColumns(copyRow, *fieldColumns)
            << ") "
            << "SELECT '" << Quoted{text(newName)} << "' AS NEWNAME," << farm << " AS NEWFARM";
        appendColumns(copyRow, *fieldColumns) << " FROM FIELDS WHERE (ID=" << field << ");";
        // Any result but 1 stops the copy before its events and blocks, and the transaction is
        // never committed.
        if (const int result = run(copyRow); result != 1)
            return result;

        char newID[25] = {};
        // The new field is found again by its new name within the farm; the ID fits a 25-byte
        // buffer.
        TDB_GetFieldID(newName, farmID, newID, sizeof newID);
        const Id copy{newID};

        // Events are copied onto the new field; their ID column is left out of both lists.
        run(Statement("INSERT INTO Events ([FIELD],[DATE],[SOURCE],[EVENT],[RUN ID],[VALUE_KEY],[COMMENTS]) "
                      "SELECT ")
            << copy
            << " As NewField,[DATE],[SOURCE],[EVENT],[RUN ID],[VALUE_KEY],[COMMENTS] FROM EVENTS WHERE "
               "([FIELD]="
            << field << ");");

        Statement copyBlocks("INSERT INTO [Field Blocks] ([FIELD_ID]");
        appendColumns(copyBlocks, *blockColumns) << ") "
                                                 << "SELECT " << copy << " AS NEWFIELD";
        appendColumns(copyBlocks, *blockColumns) << " FROM [FIELD BLOCKS] WHERE (FIELD_ID=" << field << ");";
        // This result is the one returned; the event copy and the private values are not checked.
        const int result = run(copyBlocks);

        // Has to follow the block copy, which creates the new blocks it pairs with the old ones.
        copyPrivateValues(field.text, copy.text);
        together.commit();
        return result;
    });
}

} // extern "C"
