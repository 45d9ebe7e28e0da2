/* TILMAMOD: the contract between the host and a model plug-in.
 *
 * A model is a shared library (MODELS/<stem>.DLL) that the host loads for each call and drives
 * through the exports below, found by name. Plain C; texts are NUL-terminated Windows-1252 written
 * into buffers the caller owns (the sizes below); the model never allocates memory for the caller
 * and keeps no state between calls. No exception may leave an export.
 *
 * A plug-in compiled with TILMA_MODEL_PLUGIN defined (tilma_add_model does so) gets the export
 * prototypes, marked visible; the host and the database library use the function types.
 *
 * Debug dumps: the orchard models write theirs when the marker "\TILMA-DE.BUG" exists, which here
 * means a file TILMA-DE.BUG (any case) in the root folder of the file system that holds the current
 * folder, or the environment variable TILMA_DEBUG set to a non-empty value. */
#ifndef TILMAMOD_H
#define TILMAMOD_H

#include <stddef.h>
#include <stdint.h>

#include "MODSVC32.h" /* TRH_MetDataCallback, the host's met-data reader handed to Process */

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Buffers the host hands to the exports -------------------------------------------------- */

enum {
    MODEL_COLUMN_NAME_BUFFER = 30, /* Columns */
    MODEL_OUTPUT_NAME_BUFFER = 80, /* Outputs: at most 79 characters */
    MODEL_RULE_TEXT_BUFFER = 100,  /* Rules */
    MODEL_STEM_BUFFER = 200,       /* Process: the output stem (the bare field key) */
    MODEL_DATA_BUFFER = 101        /* third, value and status of a met-data call */
};

/* ---- Registration block (Process mode 0) ---------------------------------------------------- */

/* One menu entry: a kind byte, then the text. */
typedef struct ModelMenuItem {
    unsigned char kind;
    char text[39];
} ModelMenuItem;

/* Filled by Process in mode 0; the host clears it first and pre-fills the title with the model
 * name. Entry k (from 0) becomes menu command 300 + k and calls Process with mode k + 2; the list
 * ends at the first entry whose kind byte is 0. */
typedef struct ModelMenuRecord {
    int32_t flags;  /* MODEL_FLAG_* */
    char title[40]; /* caption of the model's Run menu */
    ModelMenuItem items[99];
} ModelMenuRecord;

#ifdef __cplusplus
static_assert(sizeof(ModelMenuItem) == 40, "a menu entry is 40 bytes");
static_assert(sizeof(ModelMenuRecord) == 4004, "flags, title and 99 entries");
static_assert(offsetof(ModelMenuRecord, title) == 4 && offsetof(ModelMenuRecord, items) == 44,
              "fields follow each other without padding");
#else
_Static_assert(sizeof(ModelMenuItem) == 40, "a menu entry is 40 bytes");
_Static_assert(sizeof(ModelMenuRecord) == 4004, "flags, title and 99 entries");
#endif

enum {
    MODEL_FLAG_RUNS_WITHOUT_ARCHIVE = 1 /* the model may run for a field with no weather archive */
};

/* Kind bytes of menu entries: kind & 3 is 1 for a submenu heading, 2 for an entry of the last
 * submenu, 0 or 3 for an entry of the model's menu; kind & 4 greys the entry. A text starting with
 * '-' is a separator (it still takes a command number). */
enum {
    MODEL_MENU_ENTRY = '@',         /* 0x40: entry of the model's menu */
    MODEL_MENU_SUBMENU = 'A',       /* 0x41: submenu heading */
    MODEL_MENU_SUBMENU_ENTRY = 'B', /* 0x42: entry of the last submenu */
    MODEL_MENU_KIND_MASK = 3,
    MODEL_MENU_GREYED = 4,
    MODEL_MENU_FIRST_COMMAND = 300,
    MODEL_MENU_MAX_ENTRIES = 20 /* commands 300 to 319 */
};

/* ---- Optional picture -------------------------------------------------------------------------- */

/* A model may export Picture to give the host the picture it shows for the model (the main window's
 * picture pane, the splash window when the model is chosen, the model's About box), drawn for a
 * 368 x 272 area. Picture(buffer, capacity) copies the picture's bytes, an SVG document or a PNG
 * file, into the caller's buffer when capacity holds them all, and writes nothing otherwise; it
 * returns their number either way, 0 when the model has no picture. The host asks with (NULL, 0)
 * first for the size. A model without the export shows the host's own picture. */
typedef int (*ModelPictureFn)(char* buffer, int capacity);
#ifdef TILMA_MODEL_PLUGIN
__attribute__((visibility("default"))) int Picture(char* buffer, int capacity);
#endif

/* ---- Codes ---------------------------------------------------------------------------------- */

/* Modes of Process: 0 register, 1 run, 2 and up the menu entries in order. */
enum { MODEL_MODE_REGISTER = 0, MODEL_MODE_RUN = 1, MODEL_MODE_FIRST_COMMAND = 2 };

/* Results of Process: 0 stopped (or a mode the model does not have), 1 registered, 2 outputs
 * written for the host to compile into a report. */
enum { MODEL_RESULT_STOPPED = 0, MODEL_RESULT_REGISTERED = 1, MODEL_RESULT_OUTPUTS = 2 };

/* Display kinds of an output (Outputs). */
enum {
    MODEL_OUTPUT_LINE_GRAPH = 0,
    MODEL_OUTPUT_CLUSTER_BAR_GRAPH = 7,
    MODEL_OUTPUT_STACKED_BAR_GRAPH = 8,
    MODEL_OUTPUT_TABLE = 100
};

/* Missing-data rule kinds (Rules), as the archive library applies them. */
enum { MODEL_RULE_USE_MEAN_DATA = 0, MODEL_RULE_INTERPOLATE = 1, MODEL_RULE_ESTIMATE_FROM_HUMIDITY = 2 };

/* Event types of AddEvent. */
enum { MODEL_EVENT_PHENOLOGY = 1, MODEL_EVENT_SEVERE_WEATHER = 2, MODEL_EVENT_SPRAY = 3 };

/* State bits CheckStatus sets per question. */
enum { MODEL_QUESTION_DISABLE = 1, MODEL_QUESTION_ENABLE = 2, MODEL_QUESTION_WRITE_ANSWER = 4 };

/* About items. */
enum { MODEL_ABOUT_HELP_FILE = 0, MODEL_ABOUT_TITLE = 1, MODEL_ABOUT_COPYRIGHT = 2, MODEL_ABOUT_MAKER = 3 };

/* ---- Exports -------------------------------------------------------------------------------- */

/* Writes the crop group and the model name. The result carries no meaning. */
typedef int (*ModelDescribeFn)(char* group, char* name);
/* Writes About item 0-3 (help file, title, copyright line, maker). */
typedef int (*ModelAboutFn)(int item, char* text);
/* Number of met-data columns the model reads. */
typedef int (*ModelTotalColumnsFn)(void);
/* Writes the name of column `index` (0-based) and returns index. */
typedef int (*ModelColumnsFn)(char* name, int index);
/* Number of outputs. */
typedef int (*ModelNumberOfOutputsFn)(void);
/* Fills output `index`: name, display kind, group (page), left, top, width, height (percent of the
 * viewer's area) and the default-on flag; returns index. */
typedef int (*ModelOutputsFn)(int index, char* name, int* kind, int* group, int* left, int* top, int* width,
                              int* height, int* defaultOn);
/* Number of missing-data rules. */
typedef int (*ModelNumberOfRulesFn)(void);
/* Fills rule `index`: the column it guards, the longest gap in minutes, the rule kind and a text. */
typedef int (*ModelRulesFn)(int index, int* column, int* maxGapMinutes, int* kind, char* text);
/* Does the work of a mode (above). `outputStem` names the run's output files in the current
 * folder; `param` is the ModelMenuRecord in mode 0; `callback` is passed on to TRH_DataCall. */
typedef int (*ModelProcessFn)(int mode, char* outputStem, void* param, TRH_MetDataCallback callback);
/* Stores an event of a type the model registered; nonzero when stored. */
typedef int (*ModelAddEventFn)(int type, const char* answers);
/* Checks a dialog's answers: nonzero accepts, 0 refuses with the reason in `message` (256 bytes). */
typedef int (*ModelCheckRangeFn)(int dialog, const char* answers, char* message);
/* Sets MODEL_QUESTION_* bits per question in `states` (room for at most 50 questions); nonzero has
 * them applied. `answers` is a writable copy of 1001 bytes: the model may rewrite items, and a
 * question with MODEL_QUESTION_WRITE_ANSWER gets its rewritten item written into its cell. */
typedef int (*ModelCheckStatusFn)(int dialog, char* answers, int* states);

#ifdef TILMA_MODEL_PLUGIN
#define MODEL_EXPORT __attribute__((visibility("default")))
MODEL_EXPORT int Describe(char* group, char* name);
MODEL_EXPORT int About(int item, char* text);
MODEL_EXPORT int TotalColumns(void);
MODEL_EXPORT int Columns(char* name, int index);
MODEL_EXPORT int NumberOfOutputs(void);
MODEL_EXPORT int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width,
                         int* height, int* defaultOn);
MODEL_EXPORT int NumberOfRules(void);
MODEL_EXPORT int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text);
MODEL_EXPORT int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback callback);
MODEL_EXPORT int AddEvent(int type, const char* answers);
MODEL_EXPORT int CheckRange(int dialog, const char* answers, char* message);
MODEL_EXPORT int CheckStatus(int dialog, char* answers, int* states);
#endif

#ifdef __cplusplus
}
#endif

#endif /* TILMAMOD_H */
