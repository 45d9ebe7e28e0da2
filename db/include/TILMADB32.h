/* TILMADB32: the register database as the host and the model plug-ins call it.
 *
 * Plain C interface over the ODBC data source "TILMA32 Database". Texts are NUL-terminated
 * Windows-1252; the caller owns every buffer. IDs of farms, fields and blocks are decimal texts and
 * must be whole numbers: an operation given anything else returns 2 (0 for the reads that answer 0)
 * without running a statement. Names marked name' have each apostrophe stored as 0x92; every other
 * text between quotes is stored exactly as given.
 *
 * Result codes: 1 success, 2 statement failed, 3 no connection, 4 column already existed,
 * 5 no further row, 6 unknown table code; reads that find nothing answer as documented per line. */
#ifndef TILMADB32_H
#define TILMADB32_H

#include <stdint.h>

#define TILMADB_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Connection ------------------------------------------------------------------------------ */

/* Counts one more user and opens the connection when none is open: 1, or 0 after showing the
 * driver's message (caption "TILMA Database"). A failed attempt still counts as a user. */
TILMADB_API int TDB_ConnectToDatabase(void);
/* Counts one user less; at 0 closes the connection, frees every statement and forgets the block
 * list. Always 1. */
TILMADB_API int TDB_DisconnectFromDatabase(void);
/* The driver's message when the last statement could not run (a locked or damaged database), cut
 * to capacity - 1 characters; 1, or 0 and an empty text when it ran or was refused before reaching
 * the driver (an ID that is not a whole number). */
TILMADB_API int TDB_LastStatementError(char* out, int capacity);

/* ---- Farms and fields -------------------------------------------------------------------------- */

/* Adds a farm named name' (its ID is assigned by the database). */
TILMADB_API int TDB_AddFarm(const char* name);
/* Deletes the farm's row only; its fields stay. */
TILMADB_API int TDB_DeleteFarm(const char* farmID);
/* Renames a farm to name'. Without a connection: 2. */
TILMADB_API int TDB_RenameFarm(const char* farmID, const char* name);
/* Adds a field named name' to a farm. */
TILMADB_API int TDB_AddField(const char* name, const char* farmID);
/* Renames a field to name'. Without a connection: 2. */
TILMADB_API int TDB_RenameField(const char* fieldID, const char* name);
TILMADB_API int TDB_AttachArchiveToField(const char* fieldID, const char* archiveID);
/* Deletes the field with its reports, schedule entries, events, blocks and their private values;
 * the result is that of the last statement. */
TILMADB_API int TDB_DeleteField(const char* fieldID);
/* Copies a field (answers, events, blocks and the blocks' private values) under a new name into a
 * farm: 1, or the code of the row copy or block copy that failed. */
TILMADB_API int TDB_CopyField(const char* fieldID, const char* newName, const char* farmID);

/* ---- Look-ups: the first row's value into out (at most capacity - 1 characters) ---------------- */

/* The ID of the field of that name within the farm; 2 when there is none. */
TILMADB_API int TDB_GetFieldID(const char* name, const char* farmID, char* out, int capacity);
/* The field's archive ID; out is cleared first and stays empty when nothing is attached. */
TILMADB_API int TDB_WhichArchiveToField(const char* fieldID, char* out, int capacity);
/* These three leave out unchanged and return 1 when no row matches. */
TILMADB_API int TDB_WhichLoggerToArchive(const char* archiveID, char* out, int capacity);
TILMADB_API int TDB_WhichClassToModel(const char* modelID, char* out, int capacity);
TILMADB_API int TDB_WhichModelToUser(const char* userID, char* out, int capacity);

/* ---- Weather archives and data sources ---------------------------------------------------------- */

/* Adds an archive with name'; refused (2) when the ID exists. Without a connection: 2. */
TILMADB_API int TDB_AddArchive(const char* archiveID, const char* name);
TILMADB_API int TDB_DeleteArchive(const char* archiveID);
/* Renames an archive to name'. Without a connection: 2. */
TILMADB_API int TDB_RenameArchive(const char* archiveID, const char* name);
TILMADB_API int TDB_AttachLoggerToArchive(const char* archiveID, const char* sourceID);
TILMADB_API int TDB_WriteExtraArchiveInfo(const char* archiveID, const char* info);
TILMADB_API int TDB_AddLogger(const char* sourceID, const char* name);
TILMADB_API int TDB_DeleteLogger(const char* sourceID);

/* Archive cursor over the archives a data source fills. Each row comes as ID, tab, LOGGER, tab,
 * EXTRAINFO, each value at most 49 characters (out holds 150 bytes). First: 2 when the statement
 * fails; First and Next: 1 with a row, 5 when there is no further row. Close frees the cursor; 1. */
TILMADB_API int TDB_GetFirstArchive(const char* sourceID, char* out);
TILMADB_API int TDB_GetNextArchive(char* out);
TILMADB_API int TDB_CloseGetArchive(void);

/* Reads <Sites>/<archiveID>.MCH: out1 receives its archive column names, out2 its data-source
 * column names, each joined with tabs (at most 20 names of 99 characters: 2000 bytes each).
 * 0 when the file is missing or shorter than 4004 bytes, else 1. Needs no connection. */
TILMADB_API int TDB_GetFieldsinArchive(const char* archiveID, char* out1, char* out2);

/* ---- Models ------------------------------------------------------------------------------------ */

TILMADB_API int TDB_AddModel(const char* modelID, const char* name);
TILMADB_API int TDB_AttachClassToModel(const char* modelID, const char* classID);
/* Deletes the model with its reports, schedule entries and block private values; the result is
 * that of deleting the model's row. */
TILMADB_API int TDB_DeleteModel(const char* modelID);

/* ---- Lists: every value followed by a tab, rows one after another; the number of rows into
 * count when it is not null. 1, 2 when the statement fails, 3 without a connection, 6 for an
 * unknown code (count 0). The caller's out must hold the whole list. ---------------------------- */

/* Codes 1 farms, 7 archives, 8 data sources, 9 models outside class System, 10 classes other than
 * System, 12 all models, 13 all classes: ID (30 characters) and name (49), ordered by name. */
TILMADB_API int TDB_ListTable(int code, char* out, int* count);
/* Codes 2 fields (ID, name, farm ID), 9 and 12 models (ID, name, class; 9 without class System),
 * 14 help files (file, title, file): three values of at most 254 characters. */
TILMADB_API int TDB_ListAllTable(int code, char* out, int* count);
/* Codes 1-13: two values of at most 254 characters for the rows constrained by key (1 fields of a
 * farm ID, 2 fields using an archive, 3 archives of a data source, 4 models of a class or of class
 * All, 5 model by name, 6 farm of a field ID, 7 archive by ID, 8 farm by name, 9 field by
 * "name<tab>farm ID", 10 class of a model, 11 field by ID, 12 model by ID, 13 archive by name).
 * out may be null: then only count is produced. */
TILMADB_API int TDB_ListConstrainTable(int code, const char* key, char* out, int* count);

/* ---- Run context and blocks ------------------------------------------------------------------ */

/* Makes a farm, field and model (its ID; the file is modelID + ".DLL") current and forgets the
 * block list. IDs keep 30 characters, the model file 34. 1. */
TILMADB_API int TDB_RegisterInfo(const char* farmID, const char* fieldID, const char* modelID);
/* Copies the current model file (at most 32 characters; out holds 33 bytes); returns out. */
TILMADB_API char* TDB_GetCurrentModel(char* out);
/* Makes file (as given, at most 34 characters) the current model file. 1. */
TILMADB_API int TDB_SetCurrentModel(const char* file);
/* The number of blocks of the current field, in the order of their NAME; 0 without a connection. */
TILMADB_API int TDB_GetNumberOfBlocks(void);
/* Makes block index (0-based) active: 1, 0 for an index outside the list (nothing changes), 3
 * without a connection. */
TILMADB_API int TDB_SetActiveBlock(int index);

/* ---- The current model's callbacks -----------------------------------------------------------
 * The dialogs and the answer check call back into the current model. The host hands the routines
 * over whenever it makes a model current (as it hands the progress window to the model services)
 * and takes them back with nulls; the library never loads a model itself. The routines have the
 * signatures of the model exports CheckStatus, CheckRange and AddEvent. */

/* Question states a CheckStatus routine sets, per question. */
enum { TDB_QUESTION_DISABLE = 1, TDB_QUESTION_ENABLE = 2, TDB_QUESTION_WRITE_ANSWER = 4 };

/* Sets TDB_QUESTION_* bits in states (one per question, room for 50); nonzero has them applied.
 * answers is a writable copy of 1001 bytes: a question with TDB_QUESTION_WRITE_ANSWER gets its item
 * of the rewritten text. dialog is the caller's flags without 0x2000. */
typedef int (*TDB_CheckStatusRoutine)(int dialog, char* answers, int* states);
/* Checks a dialog's answers: nonzero accepts, 0 refuses with the reason in message (256 bytes). */
typedef int (*TDB_CheckRangeRoutine)(int dialog, const char* answers, char* message);
/* Stores an event of the event dialog (its date text and answers joined with tabs); nonzero when
 * stored. */
typedef int (*TDB_AddEventRoutine)(int type, const char* answers);
/* A form question of the block dialog (type 100 and above): calls the model's export named by the
 * question key with the dialog window and the active block's ID. 1 when it was called, else 0 with
 * the reason (the system's text for the failed look-up) in error, at most capacity - 1 characters. */
typedef int (*TDB_FormRoutine)(const char* name, void* window, const char* blockID, char* error,
                               int capacity);

/* Makes these the current model's callbacks. A null routine stands for a model without that export:
 * no question states are applied (and every answer counts as needed), every answer is accepted, Add
 * in the event dialog does nothing, a form button says that there is no model to call. 1. */
TILMADB_API int TDB_RegisterModelCallbacks(TDB_CheckStatusRoutine checkStatus,
                                           TDB_CheckRangeRoutine checkRange, TDB_AddEventRoutine addEvent,
                                           TDB_FormRoutine form);

/* ---- Questions and answers ------------------------------------------------------------------- */

/* Registers a question of level 1 farm, 2 field, 3 block or 11 event: types below 100 get an
 * answer column named after the key in upper case (1 text of parameter characters, 2 whole number,
 * 3 real, 4 yes/no, 5 date, 6 time, 7 list item with its item table "_key"; 99 is a caption row and
 * gets none). 1 new, 4 the column existed (the question's texts are updated), 2 failed or a type
 * of 100 and above (no column), 0 without a connection. Type 1007 adds the tab-separated items of
 * question to the list "_key", type 1008 empties it: 1. reserved is not used. */
TILMADB_API int TDB_Register(int level, const char* key, const char* question, const char* help,
                             const char* reserved, int type, int parameter, double minimum, double maximum);
/* Makes the items of the list "_key" those of the tab-separated items (null: none), as type 1008
 * followed by type 1007 would, but writes only when the stored items differ from them (compared as
 * sets, trailing blanks aside), and then all in one transaction. 1, 2 when a statement failed, 3
 * without a connection. */
TILMADB_API int TDB_SetListItems(const char* key, const char* items);
/* Registers a help file with title' (updates the title of a known file). 1 on success. */
TILMADB_API int TDB_RegisterHelpFile(const char* fileName, const char* title);

/* Reads one value: kinds 1-3 the answer to key of the current farm, field or active block, 4-6
 * the question text of key at farm, field or block level. Dates come as YYYY/MM/DD HH:MM:SS.
 * 1 with the value, 0 without a connection, on failure or when there is no row. */
TILMADB_API int TDB_QuickInfo(int kind, const char* key, char* out, int capacity);
/* Stores value as the answer to key of the current farm (1), field (2) or active block (3).
 * A date text YYYY/MM/DD HH:MM:SS is stored as a date. 3 without a connection; 2 for other levels. */
TILMADB_API int TDB_SetInfo(int level, const char* key, const char* value);

/* Reads the answers to count questions (their keys joined with tabs) of level 1 or 2 into answers
 * (each answer followed by a tab, at most 1000 characters; answers may be null) and asks the user
 * for them when one is missing; level 3 checks every block's answers. flags go to the model's
 * answer checks (0x2000: every question must be answered). 1 when nothing was missing, else the
 * question dialog's result (1 OK, 0 cancelled); 3 without a connection. In silent mode no dialog
 * is shown and the result is 1. */
TILMADB_API int TDB_GetInfo(int flags, const char* title, int level, int count, const char* keys,
                            char* answers, const char* hints, const char* helpReference);
/* Shows the question dialog unconditionally (as TDB_GetInfo in silent mode): its result, or 3
 * without a connection. */
TILMADB_API int TDB_QueryInfo(int flags, const char* title, int level, int count, const char* keys,
                              char* answers, const char* hints, const char* helpReference);

/* ---- Question dialogs ------------------------------------------------------------------------
 * TDB_GetInfo and TDB_QueryInfo show the question dialog for levels 1 and 2 (one grid row per
 * question: help button, question text and hint, answer cell) and the block dialog for level 3 (one
 * answer column per block, with Add and Delete). The dialog belongs to the host's main window. While
 * it is open the current model's CheckStatus routine (TDB_RegisterModelCallbacks) locks, unlocks and
 * rewrites answer cells; OK first asks its CheckRange (when flags is non-zero) and then stores every
 * answer: texts with each apostrophe as 0xB4, dates as YYYY-MM-DD 00:00:00. A process without a
 * QApplication gets the result of a cancelled dialog. */

/* Width of the next question dialog's answer column in characters (default 15; the custom dialog's
 * columns are 100 x width twips); returns width. */
TILMADB_API int TDB_SetDlgCellWidth(int width);
/* Two questions side by side in the next question dialog when columns is 2, else one; returns the
 * number kept. Both settings return to their defaults after each question dialog and at connect. */
TILMADB_API int TDB_SetDlgNumColumns(int columns);

/* One cell format of the custom dialog (44 bytes): row and column (1-based; -1 in either means the
 * whole column or row), the cell type (3 real number, 7 drop-down list whose items are the texts of
 * the records of type 1007 that follow it, anything else text of at most 30 characters) and a text. */
typedef struct TDB_CellFormat {
    int32_t row;
    int32_t column;
    int32_t type;
    char text[32];
} TDB_CellFormat;

/* Shows a free table of columns x rows text cells kept in the key-value store of kind (15 for the
 * suite-wide store) under keyPrefix + "Rows", keyPrefix + "Columns" and keyPrefix + "Cust(c,r)"
 * (column and row from 1). rows -2 opens with the stored row count and lets the user add rows;
 * headers are the column titles joined with tabs. OK stores the table, Cancel stores nothing; the
 * result is 1 either way. reserved is not used. */
TILMADB_API int TDB_CustomDialog(const char* title, int kind, int columns, int rows, const char* keyPrefix,
                                 const char* heading, const char* instructions, const char* headers,
                                 const char* reserved, const TDB_CellFormat* cellFormats, int formatCount,
                                 const char* helpReference);
/* The stored row count (which 0) or column count (which not 0) of a custom table; 0 when none is
 * stored, 3 without a connection. */
TILMADB_API int TDB_GetCustomRowsColumns(int kind, const char* keyPrefix, int which);
/* The stored text of one cell of a custom table into out (empty when none is stored): 1, or 3 without
 * a connection. */
TILMADB_API int TDB_GetCustomCell(int kind, int column, int row, const char* keyPrefix, char* out,
                                  int capacity);

/* ---- Events: dated facts of a farm (level 1), a field (2) or a block (3, by its index in the
 * block list as last loaded) ------------------------------------------------------------------- */

/* Stores an event: date is a date text, valueKey the kind within source, comments "No Comments"
 * when null. 1, 2 when it failed (a block index outside the list), 3 without a connection. */
TILMADB_API int TDB_AddEvent(int level, int blockIndex, const char* date, const char* source,
                             const char* event, int valueKey, const char* comments);
/* Opens the event list of an owner and source (valueKey 0: every kind), oldest first when ascending
 * is non-zero, else newest first, and reads its first row into out as TDB_GetNextEvent does: that
 * result, or 2 when the statement failed (no list is open then). */
TILMADB_API int TDB_ListEvents(int level, int blockIndex, const char* source, int valueKey, int ascending,
                               char* out);
/* The next row of the open event list: ID, date text, event, run ID, value key and comments joined
 * with tabs, each at most 49 characters (out holds 300 bytes). 1 with a row, 0 at the end, 3 without
 * a connection. */
TILMADB_API int TDB_GetNextEvent(char* out);
/* Closes the event list. 1. */
TILMADB_API int TDB_CloseEvents(void);
/* Deletes one event by its ID. */
TILMADB_API int TDB_DeleteEvent(const char* eventID);
/* Looks for an event of the owner (level 1 farm, 2 field; level 3 any owner), source and kind on the
 * day of date and asks the user whether to overwrite it: 0 when the caller may add its event (none
 * found, or Yes: the old one was deleted), 1 when the user keeps the old one. reserved1 and
 * reserved2 are not used. */
TILMADB_API int TDB_QueryOverwriteEvent(int level, int reserved1, const char* date, const char* source,
                                        const char* reserved2, int valueKey);
/* Shows the event dialog of an owner level, source and kind: the events stored so far, and a date
 * and count questions (keys joined with tabs, registered at level 11 just before) for a new one,
 * which the current model's AddEvent routine stores (with eventType and the answers). Afterwards the
 * level-11 questions are deleted. 1 when the dialog was shown and closed, 0 without a QApplication,
 * 3 without a connection. reserved is not used. */
TILMADB_API int TDB_UserEvent(int eventType, const char* helpReference, int level, int reserved,
                              const char* source, const char* caption, const char* dateQuestion, int valueKey,
                              int count, const char* keys);

/* ---- Schedule: the host's unattended runs, prints and system actions ---------------------------- */

/* Bytes a schedule row needs: nine values of at most 49 characters, eight tabs and the NUL. */
#define TDB_SCHEDULE_ROW_CAPACITY 450

/* Adds an entry. nextRun is a date text (YYYY/MM/DD HH:MM:SS or YYYY-MM-DD HH:MM:SS); frequency,
 * farmID and fieldID must be whole numbers; cropID, action and modelID are stored as given. Note the
 * order: action before modelID. 1, or 2 when the statement failed (also without a connection). */
TILMADB_API int TDB_AddToSchedule(const char* nextRun, const char* frequency, const char* farmID,
                                  const char* fieldID, const char* cropID, const char* action,
                                  const char* modelID);
/* Replaces every value of the entry entryID, with the arguments of TDB_AddToSchedule. 1 or 2. */
TILMADB_API int TDB_UpDateSchedule(const char* entryID, const char* nextRun, const char* frequency,
                                   const char* farmID, const char* fieldID, const char* cropID,
                                   const char* action, const char* modelID);
/* Notes a run of the entry: its next and last run as date texts. 1 or 2. */
TILMADB_API int TDB_ScheduleRun(const char* entryID, const char* nextRun, const char* lastRun);
/* Deletes the entry. 1 or 2. */
TILMADB_API int TDB_DeleteSchedule(const char* entryID);
/* Opens the schedule ordered by next run, then action, and reads its first row into out as
 * TDB_NextScheduleItem does; closes the listing again when closeAfter is non-zero. That read's
 * result, 2 when the statement failed, 3 without a connection. The listing shares the general
 * statement slot with the report and event listings: one at a time. */
TILMADB_API int TDB_ListSchedule(char* out, int closeAfter);
/* Clears out, then reads the next row of the open schedule: next run, last run (dates as the
 * database gives them, YYYY-MM-DD HH:MM:SS), frequency, farm ID, field ID, crop, model ID, action and
 * entry ID joined with tabs, each at most 49 characters (out holds TDB_SCHEDULE_ROW_CAPACITY bytes;
 * may be null). 1 with a row, 5 at the end, 3 without a connection. */
TILMADB_API int TDB_NextScheduleItem(char* out);
/* Closes the schedule listing. 1, 3 without a connection. */
TILMADB_API int TDB_CloseSchedule(void);

/* ---- Reports: one report number per field and model --------------------------------------------- */

/* Bytes a report row needs: eight values of at most 49 characters, seven tabs and the NUL. */
#define TDB_REPORT_ROW_CAPACITY 400

/* The report number of a field and model, made on the first call for the pair (the row is added
 * without a message). Each of out2 ... out5 that is not null receives the number once more as text
 * (50 bytes each). -1 without a connection or when no number can be had (the field ID is not a
 * whole number, the table cannot be read). */
TILMADB_API int TDB_GetReportID(const char* fieldID, const char* modelID, char* out2, char* out3, char* out4,
                                char* out5);
/* Opens the report listing ordered by farm, field and model name and class, skips position - 1
 * rows, and reads the next row into out as TDB_ReportsGetNext does; closes the listing again when
 * closeAfter is non-zero. That read's result, 2 when the statement failed, 3 without a connection. */
TILMADB_API int TDB_ReportsOpen(char* out, int position, int closeAfter);
/* The next row of the open report listing: farm name, field name, model name, model class, farm ID,
 * field ID, model ID and report number joined with tabs, each at most 49 characters (out holds
 * TDB_REPORT_ROW_CAPACITY bytes; may be null). 1 with a row, 5 at the end (out unchanged), 3
 * without a connection. */
TILMADB_API int TDB_ReportsGetNext(char* out);
/* Closes the report listing. 1, 3 without a connection. */
TILMADB_API int TDB_ReportsClose(void);

#ifdef __cplusplus
}
static_assert(sizeof(TDB_CellFormat) == 44, "a cell format record is 44 bytes");
#else
_Static_assert(sizeof(TDB_CellFormat) == 44, "a cell format record is 44 bytes");
#endif

#endif /* TILMADB32_H */
