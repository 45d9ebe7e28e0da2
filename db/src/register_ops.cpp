// Farms, fields, archives, data sources and models: one statement each in the general slot.

#include "TILMADB32.h"
#include "operation.h"

#include "tilma/platform/text.h"

using namespace tilma::db;
using tilma::platform::copyBounded;

namespace {

// Runs the statement in the general slot and returns execute's result unchanged. The report and
// schedule listings also step through this slot between calls.
int run(const Statement& statement) {
    return execute(kGeneralSlot, statement);
}

// The renames and the archive add test no connection of their own: without one their statement
// fails.
template <typename Body> int unchecked(Body body) noexcept {
    // Passes 2 and 2 to whenConnected instead of using the one-argument form the other operations
    // here use. As the note above says, a missing connection then shows up only as the statement
    // failing.
    return whenConnected(2, 2, body);
}

// A look-up that leaves out unchanged when no row matches.
int lookUp(int slot, const Statement& statement, char* out, int capacity) {
    // row.result is returned whether or not a value came back, so the caller gets the statement's
    // result even when out was left untouched.
    const FirstRow row = readFirstRow(slot, statement);
    if (row.value)
        copyBounded(out, capacity, *row.value);
    return row.result;
}

} // namespace

extern "C" {

int TDB_AddFarm(const char* name) {
    // The farm's ID is assigned by the database. The name goes through Name, as do the field and
    // archive names, while IDs given as text go through Quoted.
    return whenConnected([&] {
        return run(Statement("INSERT INTO [Farms] ( [NAME] ) SELECT '")
                   << Name{text(name)} << "' AS NewName;");
    });
}

int TDB_DeleteFarm(const char* farmID) {
    return whenConnected([&] {
        // Farm and field IDs are written unquoted through Id, so they must be numbers. Archive,
        // source and model IDs are quoted text.
        return run(Statement("DELETE [Farms].[ID] FROM [Farms] WHERE ([Farms].[ID]=")
                   << Id{text(farmID)} << ");");
    });
}

int TDB_RenameFarm(const char* farmID, const char* name) {
    return unchecked([&] {
        return run(Statement("UPDATE [Farms] SET [Farms].[NAME] = '")
                   << Name{text(name)} << "' WHERE ([Farms].[ID]=" << Id{text(farmID)} << ");");
    });
}

int TDB_AddField(const char* name, const char* farmID) {
    return whenConnected([&] {
        // The field is tied to its farm by FARM_ID when it is inserted. Its own ID comes from the
        // database, and TDB_GetFieldID finds it again by name and farm.
        return run(Statement("INSERT INTO [Fields] ( [NAME], [FARM_ID] ) SELECT '")
                   << Name{text(name)} << "' AS NewName, " << Id{text(farmID)} << " AS NewFarmID;");
    });
}

int TDB_RenameField(const char* fieldID, const char* name) {
    return unchecked([&] {
        return run(Statement("UPDATE [Fields] SET [Fields].[NAME] = '")
                   << Name{text(name)} << "' WHERE ([Fields].[ID]=" << Id{text(fieldID)} << ");");
    });
}

int TDB_AttachArchiveToField(const char* fieldID, const char* archiveID) {
    return whenConnected([&] {
        // ARCHIVE is written as quoted text while the field is matched by its numeric ID.
        // Attaching again overwrites the earlier archive.
        return run(Statement("UPDATE [Fields] SET [Fields].[ARCHIVE] = '")
                   << Quoted{text(archiveID)} << "' WHERE ([Fields].[ID]=" << Id{text(fieldID)} << ");");
    });
}

int TDB_GetFieldID(const char* name, const char* farmID, char* out, int capacity) {
    return whenConnected([&] {
        // Only the first matching row is read, so two fields with the same name on one farm give
        // whichever row comes first.
        const FirstRow row = readFirstRow(
            kGeneralSlot, Statement("SELECT [Fields].[ID] FROM [Fields] WHERE (([Fields].[NAME]='")
                              << Quoted{text(name)} << "') AND ([Fields].[FARM_ID]=" << Id{text(farmID)}
                              << "));");
        // A failed statement and an empty result both give 2 and leave out as it was. Unlike
        // lookUp, the statement's own result is not passed on.
        if (!row.value)
            return 2;
        copyBounded(out, capacity, *row.value);
        return 1;
    });
}

int TDB_WhichArchiveToField(const char* fieldID, char* out, int capacity) {
    return whenConnected([&] {
        // out is emptied first, so a field with no row hands out the empty text, not what the
        // buffer held before. The other Which look-ups leave the buffer unchanged.
        copyBounded(out, capacity, "");
        return lookUp(kGeneralSlot,
                      Statement("SELECT [Fields].[ARCHIVE] FROM [Fields] WHERE (Fields.ID=")
                          << Id{text(fieldID)} << ");",
                      out, capacity);
    });
}

int TDB_WhichLoggerToArchive(const char* archiveID, char* out, int capacity) {
    return whenConnected([&] {
        return lookUp(
            kGeneralSlot,
            Statement("SELECT [Met Data Archives].[LOGGER] FROM [Met Data Archives] WHERE ([Met Data "
                      "Archives].[ID]='")
                << Quoted{text(archiveID)} << "');",
            out, capacity);
    });
}

int TDB_WhichClassToModel(const char* modelID, char* out, int capacity) {
    return whenConnected([&] {
        return lookUp(kGeneralSlot,
                      Statement("SELECT [Models].[CLASS] FROM [Models] WHERE ([Models].[ID]='")
                          << Quoted{text(modelID)} << "');",
                      out, capacity);
    });
}

int TDB_WhichModelToUser(const char* userID, char* out, int capacity) {
    return whenConnected([&] {
        // Runs in kAnyFreeSlot instead of the general slot used by the other look-ups here.
        return lookUp(kAnyFreeSlot,
                      Statement("SELECT [Users].[MODEL] FROM [Users] WHERE ([Users].[ID]='")
                          << Quoted{text(userID)} << "');",
                      out, capacity);
    });
}

int TDB_AddArchive(const char* archiveID, const char* name) {
    return unchecked([&] {
        // The archive ID is supplied by the caller, not assigned by the database as it is for
        // farms and fields.
        return run(Statement("INSERT INTO [Met Data Archives] ( [ID], [NAME] ) SELECT '")
                   << Quoted{text(archiveID)} << "' AS NewID, '" << Name{text(name)} << "' AS NewName;");
    });
}

int TDB_DeleteArchive(const char* archiveID) {
    return whenConnected([&] {
        // Only the archive row is deleted. No field's ARCHIVE is changed by this call.
        return run(
            Statement(
                "DELETE [Met Data Archives].[ID] FROM [Met Data Archives] WHERE ([Met Data Archives].[ID]='")
            << Quoted{text(archiveID)} << "');");
    });
}

int TDB_RenameArchive(const char* archiveID, const char* name) {
    return unchecked([&] {
        return run(Statement("UPDATE [Met Data Archives] SET [Met Data Archives].[NAME] = '")
                   << Name{text(name)} << "' WHERE ([Met Data Archives].[ID]='" << Quoted{text(archiveID)}
                   << "');");
    });
}

int TDB_AttachLoggerToArchive(const char* archiveID, const char* sourceID) {
    return whenConnected([&] {
        // LOGGER holds the data source's ID as text, which TDB_WhichLoggerToArchive reads back.
        return run(Statement("UPDATE [Met Data Archives] SET [Met Data Archives].[LOGGER] = '")
                   << Quoted{text(sourceID)} << "' WHERE ([Met Data Archives].[ID]='"
                   << Quoted{text(archiveID)} << "');");
    });
}

int TDB_WriteExtraArchiveInfo(const char* archiveID, const char* info) {
    return whenConnected([&] {
        // Runs in kAnyFreeSlot and names its columns without the table prefix.
        return execute(kAnyFreeSlot, Statement("UPDATE [Met Data Archives] SET EXTRAINFO = '")
                                         << Quoted{text(info)} << "' WHERE (ID='" << Quoted{text(archiveID)}
                                         << "');");
    });
}

int TDB_AddLogger(const char* sourceID, const char* name) {
    return whenConnected([&] {
        // The ID and the name both go through Quoted here, as they do for models.
        return run(Statement("INSERT INTO [Data Sources] ( [ID], [NAME] ) SELECT '")
                   << Quoted{text(sourceID)} << "' AS NewID, '" << Quoted{text(name)} << "' AS NewName;");
    });
}

int TDB_DeleteLogger(const char* sourceID) {
    return whenConnected([&] {
        // Only [Data Sources] is touched; an archive whose LOGGER names this source keeps that
        // value.
        return run(Statement("DELETE [Data Sources].* FROM [Data Sources] WHERE ([Data Sources].[ID]='")
                   << Quoted{text(sourceID)} << "');");
    });
}

int TDB_AddModel(const char* modelID, const char* name) {
    return whenConnected([&] {
        return run(Statement("INSERT INTO [Models] ( [ID], [NAME] ) SELECT '")
                   << Quoted{text(modelID)} << "' AS NewID, '" << Quoted{text(name)} << "' AS NewName;");
    });
}

int TDB_AttachClassToModel(const char* modelID, const char* classID) {
    return whenConnected([&] {
        return run(Statement("UPDATE [Models] SET [Models].[CLASS] = '")
                   << Quoted{text(classID)} << "' WHERE ([Models].[ID]='" << Quoted{text(modelID)} << "');");
    });
}

int TDB_DeleteModel(const char* modelID) {
    return whenConnected([&] {
        // The model ID is quoted once and reused, so all four deletes match the same text.
        const Quoted model{text(modelID)};
        Transaction together; // the model goes with everything kept for it
        // Dependent rows go first: reports, schedule entries and private block values that name
        // the model, then the model itself. Only the last delete's result is kept and returned.
        run(Statement("DELETE ModelID FROM Reports WHERE (ModelID='") << model << "');");
        run(Statement("DELETE ModelID FROM Schedule WHERE ModelID='") << model << "';");
        run(Statement("DELETE FROM [Field Blocks Private]  where (Model='") << model << "')");
        const int result = run(Statement("DELETE [Models].*, [Models].[ID] FROM [Models] WHERE (Models.ID='")
                               << model << "');");
        // Committed only after all four statements have run, whatever their results were.
        together.commit();
        return result;
    });
}

} // extern "C"
