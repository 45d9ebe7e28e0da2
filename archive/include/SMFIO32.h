/* SMFIO32: the weather archive library. Reads weather archives (".SMF", version 3) for model runs and
 * writes records and columns into them.
 *
 * Plain C interface. Texts are NUL-terminated Windows-1252; the caller owns every buffer. A date text
 * is "YYYY/MM/DD HH:MM:SS". Archive paths are used as given (relative to the current folder); a file
 * whose name differs only in case is found too. */
#ifndef SMFIO32_H
#define SMFIO32_H

#include <stdint.h>

#define SMFIO_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* One missing-data rule of a model column, four 32-bit words. The rules of one column form a chain
 * through `next`, starting at the index the caller hands to SMFReadData. */
typedef struct MissingDataRule {
    int32_t
        tolerance;  /* the longest gap, in minutes, that the rule fills; for
                       SMF_RULE_ESTIMATE_FROM_HUMIDITY the relative humidity (%) from which a leaf is wet */
    int32_t action; /* SMF_RULE_USE_MEAN_DATA, SMF_RULE_INTERPOLATE or SMF_RULE_ESTIMATE_FROM_HUMIDITY */
    int32_t next;   /* index of the column's next rule, -1 at the end of the chain */
    uint32_t info;  /* the caller's reference to the rule's info text; never read here */
} MissingDataRule;

#ifdef __cplusplus
static_assert(sizeof(MissingDataRule) == 16, "a rule is four 32-bit words");
#else
_Static_assert(sizeof(MissingDataRule) == 16, "a rule is four 32-bit words");
#endif

enum { SMF_RULE_USE_MEAN_DATA = 0, SMF_RULE_INTERPOLATE = 1, SMF_RULE_ESTIMATE_FROM_HUMIDITY = 2 };

/* The humidity threshold of a leaf-wetness estimate where none is configured: relative humidity of 90 %
 * and above counts as a wet leaf, the threshold most used where no wetness sensor exists. */
#define SMF_WET_HUMIDITY_DEFAULT 90

/* Negative results of the open operations. */
enum {
    SMF_OUT_OF_MEMORY = -1,
    SMF_CANNOT_READ = -2,   /* missing or unreadable file */
    SMF_WRONG_VERSION = -3, /* not a version-3 archive */
    SMF_DAMAGED = -4,       /* truncated, or header sizes that contradict each other or the file */
    SMF_TOO_LARGE = -5      /* OpenSMFFile: the columns would not fit the layout */
};

/* The value stored for a missing reading. */
#define SMF_MISSING_VALUE (-9999.0)

/* ---- Reading -------------------------------------------------------------------------------- */

/* Opens an archive for reading: a handle (0 or more), or a negative code above. Opening reads the
 * header and a few stamps; the reads then bring the records around the times they ask for into
 * memory, so that a season costs the same over an archive of one year or of ten. The file stays open
 * until SMFReadClose. `flag` is accepted for compatibility (0 for a model run, 1 otherwise) and
 * changes nothing. An archive without records opens; every read of it then finds no data. */
SMFIO_API int SMFReadOpen(const char* path, int flag);

/* Opens an archive for reading as SMFReadOpen does, continued after its last reading by the forecast
 * archive at `forecastPath`: the forecast's hours become records at the archive's usual interval and
 * columns the archive lacks are added, as if the two were one archive (nothing is written). `seam`
 * (at least 20 bytes) receives the first forecast record's date text "YYYY/MM/DD HH:MM:SS", or the
 * empty text when the forecast continues nothing (it cannot be read, holds nothing after the last
 * reading, or its columns would not fit): the handle then reads the archive alone. A handle, or a
 * negative code of the archive as SMFReadOpen gives. */
SMFIO_API int SMFReadOpenWithForecast(const char* path, const char* forecastPath, char* seam, int capacity);

/* Answers one met-data request. The request code is the text in `status`; the answer goes into the
 * buffers (value and status hold 101 bytes, dateTime 20 or more). `backupHandle` (may be negative) is
 * the archive that serves "Use Mean Data" rules, by day of year and time of day; `rules` with
 * `firstRule` is the chain of the column's missing-data rules (firstRule -1: no rule). Requests:
 *
 *   ""   status "XD" when the archive holds no record on the calendar day of dateTime.
 *   "S"  the value of `column` at dateTime, as an 8-byte double at the start of `value`. A stored
 *        -9999 counts as missing. Between two readings the rule with the smallest tolerance that
 *        covers the distance between them decides: Interpolate gives the linear interpolation of the
 *        two, Use Mean Data the backup archive's value for the same day of year and time. Status
 *        "XC" when no rule covers the gap, the rule finds nothing, or there is no reading on one side.
 *        Rainfall (the column "Rainfall") is an amount, not a level: when a value is answered it is
 *        the rain recorded after the previous answered read of that column on this handle up to
 *        dateTime, each record's amount spread evenly over the time since the record before it (at
 *        most the archive's usual record interval, so that the first record after a gap is not
 *        spread over the gap). The first read, or one earlier than the previous, reaches one usual
 *        record interval back. A gap that a rule fills carries its neighbours' rain rate
 *        (Interpolate) or the backup archive's rain over the same part of the year (Use Mean Data).
 *        So what a model reads over any period sums to what was recorded, whatever the step it
 *        reads at; records read at their own times and interval give their own amounts.
 *        Leaf wetness estimated from humidity: when the chain holds an SMF_RULE_ESTIMATE_FROM_HUMIDITY
 *        rule and the column has no value at dateTime (none recorded, no other rule fills the gap,
 *        or the archive has no such column), the answer is 100 (wet) when the column "Humidity" is
 *        at or above the rule's threshold then, else 0 (dry), with status "E". Humidity between two
 *        readings at most two usual record intervals apart is interpolated. Other rules never pick
 *        an estimate rule for a gap.
 *   "F", "L"  value: the date text of the first / last record. "XC" for an archive without records.
 *   "f", "l"  the same date text written into dateTime instead.
 *   "D"  dateTime is "YYYY/MM/DD HH:MM:SS" optionally followed by "+HHH:MM" (default 24 hours): the
 *        minimum and maximum of `column` over the readings in that span, as text at offsets 40 and
 *        60 of `value`. Gaps longer than the archive's usual record interval are filled by the rules
 *        as for "S", and status becomes "I". A span without readings that no rule fills takes the
 *        backup archive's readings for the same days of the year, with status "B". When nothing
 *        serves it both texts are "-999" and status is left as it was.
 *   "B"  nothing to answer.
 *
 * Any other request, an unknown column or an unreadable date gets status "XC" ("XD" for ""). A
 * status that was answered keeps the request code. Returns 1 when a value or date was written, 0
 * when the answer is "XC" or "XD" or needs none, -2 for a handle that is not open. */
SMFIO_API int SMFReadData(int handle, int backupHandle, MissingDataRule* rules, int firstRule, char* dateTime,
                          const char* column, const char* third, char* value, char* status);

/* Closes a handle of SMFReadOpen: 1, or 0 for a handle that is not open (-1 included). */
SMFIO_API int SMFReadClose(int handle);

/* ---- Writing -------------------------------------------------------------------------------- */

/* Opens "<stem>.SMF" (relative to the current folder unless stem holds a folder) for writing, creating
 * an archive without records when there is none. `names` lists up to `columnCount` column names
 * separated by tabs: columns the file lacks are added (existing records get -9999 in them), and each
 * WriteSMFRecord carries one value per listed name, in this order. Returns a handle (0 or more) or a
 * negative code above; the file is not touched until CloseSMFFile. */
SMFIO_API int OpenSMFFile(const char* stem, int columnCount, const char* names);

/* Puts a record stamped `timeText` ("YYYY/MM/DD HH:MM:SS"; "YYYY-MM-DD HH:MM" also reads) with one
 * value per name of the open, in time order. A record with the same stamp gets these values and keeps
 * those of unnamed columns; a new record holds -9999 in unnamed columns. 1, or 0 for a bad handle,
 * an unreadable time text or missing values. */
SMFIO_API int WriteSMFRecord(int handle, const char* timeText, const double* values);

/* Writes the archive when anything changed (through a temporary file renamed over the old one, so the
 * old file stays whole when writing fails) and closes the handle. 1 on success, 0 when the handle is
 * not open or the file could not be written. */
SMFIO_API int CloseSMFFile(int handle);

#ifdef __cplusplus
}
#endif

#endif /* SMFIO32_H */
