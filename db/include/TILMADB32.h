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
 * answer in one transaction: texts with each apostrophe as 0xB4, dates as YYYY-MM-DD 00:00:00. When
 * the register refuses them (another desktop holds it, the server has gone away), the dialog shows
 * the driver's message and stays open with the answers typed. The dialogs are the views the host
 * installs (TDB_RegisterDialogs); without them questions are answered as in silent mode. */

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
 * headers are the column titles joined with tabs. OK stores the table in one transaction, Cancel
 * stores nothing; the result is 1 either way (also without an installed table view, which shows
 * nothing). reserved is not used. */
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

/* ---- Sessions: what the dialogs ask, without the dialogs ---------------------------------------
 * The library asks its users through three dialogs: the question dialog (farm and field questions,
 * and blocks), the custom dialog (a free table) and the event dialog. What each one means lives in a
 * session: what it asks, the answers in their forms, the model's checks, and storing in one
 * transaction. The dialogs are views over sessions, installed by the host with TDB_RegisterDialogs;
 * any other front end (a test, a web page) may open sessions of its own. Texts are Windows-1252 and
 * cut at the caller's capacity; rows, columns, questions and slots count from 0.
 *
 * Answer forms: the grid form is what a cell holds and what the model's checks see (texts and list
 * items as they are, numbers as shown with their decimals, check boxes "0" or "1", dates MMDDYYYY,
 * times HH:MM); the shown form is what the user reads (dates "20 Apr 2005"); the stored form is what
 * the register gets (texts with each apostrophe as 0xB4, dates YYYY-MM-DD 00:00:00). */

enum { TDB_FORM_GRID = 0, TDB_FORM_SHOWN = 1, TDB_FORM_STORED = 2 };

/* Kinds of answer cell: the question types 1-7 that ask for them, 0 none (captions, the answer of
 * a form question outside the block dialog), 8 the button that opens a model's form for a block. */
enum {
    TDB_CELL_NONE = 0,
    TDB_CELL_TEXT = 1,
    TDB_CELL_WHOLE = 2,
    TDB_CELL_REAL = 3,
    TDB_CELL_CHECK = 4,
    TDB_CELL_DATE = 5,
    TDB_CELL_TIME = 6,
    TDB_CELL_LIST = 7,
    TDB_CELL_FORM = 8
};

/* Results of the writes of a session: 1 done; 2 a statement failed and nothing was written (message
 * holds the driver's message, such as a lock another desktop holds or a server gone away); 3 no
 * connection. */

/* -- Question sessions -- */
typedef struct TDB_QuestionSession TDB_QuestionSession;

/* Opens the questions TDB_QueryInfo would show (its arguments but the answers buffer): level 1 farm
 * and 2 field questions with one answer slot, level 3 block questions with one slot per block of
 * the current field (a field without blocks gets one). Stored answers are read; for levels 1 and 2
 * the current model's CheckStatus has locked or rewritten answers. Null without a connection or for
 * another level. */
TILMADB_API TDB_QuestionSession* TDB_OpenQuestions(int flags, const char* title, int level, int count,
                                                   const char* keys, const char* hints,
                                                   const char* helpReference);
/* Closes a session opened with TDB_OpenQuestions (not one handed to a view). */
TILMADB_API void TDB_CloseQuestions(TDB_QuestionSession* session);

enum {
    TDB_SESSION_LEVEL = 0,
    TDB_SESSION_FLAGS = 1,
    TDB_SESSION_QUESTIONS = 2,
    TDB_SESSION_SLOTS = 3,
    TDB_SESSION_CELL_WIDTH = 4,     /* of the answer column, in characters */
    TDB_SESSION_ANSWER_COLUMNS = 5, /* questions side by side: 1 or 2 */
    TDB_SESSION_COMMITTED = 6       /* 1 once the answers were stored */
};
/* A number of the session; -1 for an unknown one. */
TILMADB_API int TDB_QuestionsValue(const TDB_QuestionSession* session, int what);

enum { TDB_SESSION_CAPTION = 0, TDB_SESSION_HELP_REFERENCE = 1, TDB_SESSION_OWNER_NAME = 2 };
/* The caption (the title, or "TILMA Database"), the help reference, or the name of the farm (level 1)
 * or field the questions are about: 1, or 0 and an empty text for an unknown one. */
TILMADB_API int TDB_QuestionsText(const TDB_QuestionSession* session, int what, char* out, int capacity);

enum {
    TDB_QUESTION_TYPE = 0,       /* as registered; 99 a caption */
    TDB_QUESTION_CELL = 1,       /* TDB_CELL_* of its answers */
    TDB_QUESTION_MAX_LENGTH = 2, /* of a text answer; 0 no limit */
    TDB_QUESTION_DECIMALS = 3,   /* of a real answer */
    TDB_QUESTION_ITEMS = 4       /* of a list answer */
};
/* A number of question q; -1 outside the questions. */
TILMADB_API int TDB_QuestionValue(const TDB_QuestionSession* session, int question, int what);

enum { TDB_QUESTION_KEY = 0, TDB_QUESTION_TEXT = 1, TDB_QUESTION_HELP = 2, TDB_QUESTION_STATUS = 3 };
/* Its key; its text (the question, its hint on a new line, and for dates "Double click for
 * calendar."); its help (plain text or a help reference); its status text while its answer has the
 * focus. 1, or 0 and an empty text outside the questions. */
TILMADB_API int TDB_QuestionText(const TDB_QuestionSession* session, int question, int what, char* out,
                                 int capacity);
/* Item `index` of a list question: 1, or 0 and an empty text past the last. */
TILMADB_API int TDB_QuestionItem(const TDB_QuestionSession* session, int question, int index, char* out,
                                 int capacity);

/* The answer of a cell in a form: 1, or 0 and an empty text outside the cells. */
TILMADB_API int TDB_Answer(const TDB_QuestionSession* session, int question, int slot, int form, char* out,
                           int capacity);
/* 1 when the cell takes no answer now: locked by the model, a caption, a form, outside the cells. */
TILMADB_API int TDB_AnswerLocked(const TDB_QuestionSession* session, int question, int slot);
/* Puts what the user typed or picked into a cell (dates day first as 20/4/2005, 20.4.2005, 20-4-2005,
 * "20 Apr 2005", year first as 2005-4-20, or in grid form; numbers are brought into the question's
 * range; a list answer must be one of its items): 1 taken, and the model's CheckStatus looked at
 * the answers again; 0 it cannot be read and the cell is unchanged; 2 the cell takes no answer. */
TILMADB_API int TDB_TypeAnswer(TDB_QuestionSession* session, int question, int slot, const char* typed);
/* The checks of OK. With flags 0x2000 every open answer cell must be answered: 0 with "An answer to all
 * questions is required." and the cell's question and slot. Then, for farm and field questions and
 * flags other than 0, the model's CheckRange: 0 with its message (question and slot -1). 1 when the
 * answers may be stored. question and slot may be null. */
TILMADB_API int TDB_CheckAnswers(TDB_QuestionSession* session, char* message, int capacity, int* question,
                                 int* slot);
/* Stores every answer of the session in one transaction (block answers block by block). 1: stored,
 * and for farm and field questions the stored forms joined with tabs are the request's answers. 2 or 3
 * (see above): nothing stored, the answers stay as typed. */
TILMADB_API int TDB_CommitAnswers(TDB_QuestionSession* session, char* message, int capacity);
/* Block questions: stores the answers and adds a block to the field, or deletes the block of a slot with
 * its private values, in one transaction; the slots are then the field's blocks again. 1, 2 or 3. */
TILMADB_API int TDB_AddSessionBlock(TDB_QuestionSession* session, char* message, int capacity);
TILMADB_API int TDB_DeleteSessionBlock(TDB_QuestionSession* session, int slot, char* message, int capacity);
/* A form button (TDB_CELL_FORM): makes the slot's block active and calls the model's export named by
 * the question key with the window and the block's ID, the window being the main window meanwhile.
 * 1 when called, else 0 with the reason in error. */
TILMADB_API int TDB_OpenSessionForm(TDB_QuestionSession* session, int question, int slot, void* window,
                                    char* error, int capacity);

/* -- Table sessions: the custom dialog's free table (see TDB_CustomDialog) -- */
typedef struct TDB_TableSession TDB_TableSession;

/* Opens a table as TDB_CustomDialog shows it (its arguments but reserved). Null without a connection. */
TILMADB_API TDB_TableSession* TDB_OpenTable(const char* title, int kind, int columns, int rows,
                                            const char* keyPrefix, const char* heading,
                                            const char* instructions, const char* headers,
                                            const TDB_CellFormat* cellFormats, int formatCount,
                                            const char* helpReference);
/* Closes a session opened with TDB_OpenTable. */
TILMADB_API void TDB_CloseTable(TDB_TableSession* session);

enum {
    TDB_TABLE_ROWS = 0,
    TDB_TABLE_COLUMNS = 1,
    TDB_TABLE_ROWS_VARIABLE = 2, /* 1 when rows may be added */
    TDB_TABLE_CELL_WIDTH = 3     /* a column is 100 x this many twips */
};
TILMADB_API int TDB_TableValue(const TDB_TableSession* session, int what);

enum {
    TDB_TABLE_CAPTION = 0,
    TDB_TABLE_HEADING = 1,
    TDB_TABLE_INSTRUCTIONS = 2,
    TDB_TABLE_HELP_REFERENCE = 3
};
TILMADB_API int TDB_TableText(const TDB_TableSession* session, int what, char* out, int capacity);
/* The title of a column: 1, or 0 and an empty text. */
TILMADB_API int TDB_TableColumnTitle(const TDB_TableSession* session, int column, char* out, int capacity);
/* The text of a cell: 1, or 0 and an empty text outside the table. */
TILMADB_API int TDB_TableCell(const TDB_TableSession* session, int row, int column, char* out, int capacity);
/* The kind of a cell (TDB_CELL_TEXT, _REAL or _LIST) and, when maxLength is not null, the longest text
 * it takes; TDB_CELL_NONE outside the table. */
TILMADB_API int TDB_TableCellKind(const TDB_TableSession* session, int row, int column, int* maxLength);
/* Item `index` of a list cell: 1, or 0 and an empty text past the last. */
TILMADB_API int TDB_TableCellItem(const TDB_TableSession* session, int row, int column, int index, char* out,
                                  int capacity);
/* Puts what the user typed into a cell: 1 taken, 0 it cannot be read (the cell unchanged). */
TILMADB_API int TDB_TypeTableCell(TDB_TableSession* session, int row, int column, const char* typed);
/* Appends an empty row: 1, or 0 for a table of fixed size. */
TILMADB_API int TDB_InsertTableRow(TDB_TableSession* session);
/* Removes a row: 1, or 0 outside the table. */
TILMADB_API int TDB_DeleteTableRow(TDB_TableSession* session, int row);
/* Stores the table (its row and column counts, every cell, the cells of rows deleted since it opened
 * emptied) in one transaction: 1, 2 or 3. */
TILMADB_API int TDB_CommitTable(TDB_TableSession* session, char* message, int capacity);

/* -- Event sessions: the event dialog (see TDB_UserEvent) -- */
typedef struct TDB_EventSession TDB_EventSession;

/* Opens the events of an owner, source and kind as TDB_UserEvent shows them (its arguments but
 * reserved), with the date and count questions (level 11) of a new event. Null without a connection. */
TILMADB_API TDB_EventSession* TDB_OpenEvents(int eventType, const char* helpReference, int level,
                                             const char* source, const char* caption,
                                             const char* dateQuestion, int valueKey, int count,
                                             const char* keys);
/* Closes a session opened with TDB_OpenEvents. */
TILMADB_API void TDB_CloseEventSession(TDB_EventSession* session);

enum { TDB_EVENTS_CAPTION = 0, TDB_EVENTS_HELP_REFERENCE = 1, TDB_EVENTS_OWNER_NAME = 2 };
TILMADB_API int TDB_EventsText(const TDB_EventSession* session, int what, char* out, int capacity);
/* The owner level (1 farm, 2 field, 3 block) for what = 0, the number of listed events for what = 1. */
TILMADB_API int TDB_EventsValue(const TDB_EventSession* session, int what);

enum { TDB_EVENT_ID = 0, TDB_EVENT_DATE = 1, TDB_EVENT_NAME = 2, TDB_EVENT_SHOWN_DATE = 3 };
/* A value of listed event `index` (newest first; the date as a date text, or shown as "20 Apr 2005"):
 * 1, or 0 and an empty text outside the list. */
TILMADB_API int TDB_ListedEvent(const TDB_EventSession* session, int index, int what, char* out,
                                int capacity);
/* The new event's questions (question 0 its date), as a question session that belongs to the event
 * session: typed into, never committed. */
TILMADB_API TDB_QuestionSession* TDB_NewEvent(TDB_EventSession* session);
/* 1 when answers of a new event were typed and not added. */
TILMADB_API int TDB_NewEventTyped(const TDB_EventSession* session);

enum { TDB_EVENT_NOT_ADDED = 0, TDB_EVENT_ADDED = 1, TDB_EVENT_FAILED = 2, TDB_EVENT_WITHOUT_DATE = 7 };
/* Hands the new event's date text and answers (joined with tabs) to the current model's AddEvent.
 * TDB_EVENT_ADDED: the list is read again and the answers cleared. TDB_EVENT_NOT_ADDED: the model kept
 * an older event or has no AddEvent. TDB_EVENT_FAILED: storing it failed (the driver's message).
 * TDB_EVENT_WITHOUT_DATE: no date was given ("Please enter a date"); the model was not asked. */
TILMADB_API int TDB_AddNewEvent(TDB_EventSession* session, char* message, int capacity);
/* Deletes listed event `index` and reads the list again: 1, 2 or 3. */
TILMADB_API int TDB_DeleteListedEvent(TDB_EventSession* session, int index, char* message, int capacity);

/* -- The dialogs: views over sessions, installed by the host -- */

/* A view shows a session until the user closes it; whatever it stores goes through the session. The
 * question view commits on OK: TDB_GetInfo and TDB_QueryInfo answer 1 when it did, else 0. The session
 * belongs to the library and lives until the view returns. */
typedef void (*TDB_QuestionsView)(TDB_QuestionSession* session);
typedef void (*TDB_TableView)(TDB_TableSession* session);
typedef void (*TDB_EventsView)(TDB_EventSession* session);

/* Installs the views of the question, custom and event dialogs for the whole process (nulls take
 * them back). Without a question view TDB_GetInfo and TDB_QueryInfo answer as in silent mode (what is
 * stored must do, result 1); without a table view TDB_CustomDialog stores nothing; without an event
 * view TDB_UserEvent answers 0. 1. */
TILMADB_API int TDB_RegisterDialogs(TDB_QuestionsView questions, TDB_TableView table, TDB_EventsView events);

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
 * level-11 questions are deleted. 1 when the dialog was shown and closed, 0 without an installed event
 * view (TDB_RegisterDialogs), 3 without a connection. reserved is not used. */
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
