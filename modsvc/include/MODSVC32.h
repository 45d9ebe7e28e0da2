/* MODSVC32: the model services library as models and every other deliverable call it.
 *
 * Plain C interface. Texts are NUL-terminated Windows-1252; the caller owns every buffer. A date text
 * is the 19-character "YYYY/MM/DD HH:MM:SS" in a buffer of at least 20 bytes; a minute count is a
 * signed 32-bit number of minutes since 1980/01/01 00:00, every year divisible by 4 a leap year.
 * Host-only operations are in MODSVC32_host.h. */
#ifndef MODSVC32_H
#define MODSVC32_H

#define MODSVC_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Dates and times ------------------------------------------------------------------------ */

/* Writes "YYYY/MM/DD HH:MM:SS" from the six values (not checked; never more than 19 characters). 1. */
MODSVC_API int TRH_SetDate(char* dateText, int year, int month, int day, int hour, int minute, int second);
/* Reads the six fields from their fixed positions into each non-null pointer. 1. */
MODSVC_API int TRH_GetDate(const char* dateText, int* year, int* month, int* day, int* hour, int* minute,
                           int* second);
/* Minute count of a date text (seconds ignored); -1 for a year before 1980, month outside 1-12 or
 * day outside 1-31. A day past the month's end runs on into the next month. */
MODSVC_API int TRH_DateToMinutes(const char* dateText);
/* Date text of a minute count, seconds 00; -1 gives 1979/12/31 23:59:00. 1. */
MODSVC_API int TRH_MinutesToDate(char* dateText, int minutes);
/* out = MinutesToDate(DateToMinutes(in) + minutes); in and out may be the same buffer. 1. */
MODSVC_API int TRH_IncDateTime(const char* in, char* out, int minutes);
/* Compares the date parts (first 10 characters): 1 when A's day is earlier, -1 later, 0 same day. */
MODSVC_API int TRH_DateCompare(const char* a, const char* b);
/* 1 when the year is divisible by 4, else 0. */
MODSVC_API int TRH_LeapYear(int year);
/* Day number within the year, 1 for 1 January. */
MODSVC_API int TRH_GetDayFromYearStart(const char* dateText);
/* Writes the date of day number `day` of `year` at 00:00:00; larger numbers run into later years,
 * 0 or less gives month 01 with that number as the day. 1. */
MODSVC_API int TRH_SetDateFromYearStart(int year, char* dateText, int day);
/* The current local year. */
MODSVC_API int TRH_ThisYear(void);
/* Writes the current local date and time with seconds. 1. */
MODSVC_API int TRH_CurrentTime(char* dateText);
/* "20 Apr 2005" / "20Apr05" from a date text (out may be the input, 20 bytes suffice); 0 with out =
 * "Error" when the month is outside 1-12, else 1. */
MODSVC_API int TRH_GetFormattedDate(char* out, const char* dateText);
MODSVC_API int TRH_GetShortFormattedDate(char* out, const char* dateText);
/* Sunrise and sunset in minutes after local midnight, solar time, for a day number and latitude.
 * Polar day gives 0 and 1440, polar night 720 and 720. */
MODSVC_API void TRH_DayLength(int day, double latitude, int* sunrise, int* sunset);
/* Arc cosine in radians. */
MODSVC_API double TRH_ArcCOS(double x);
/* Standard normal tail area: upper tail P(X > x) when upperTail is non-zero, else lower tail. */
MODSVC_API double TRH_PalNorm(double x, int upperTail);

/* ---- Directories ---------------------------------------------------------------------------- */

enum {
    TRH_DIR_HOME = 0,
    TRH_DIR_MODELS = 1,
    TRH_DIR_HELP = 2,
    TRH_DIR_OUTPUTS = 3,
    TRH_DIR_SITES = 4,
    TRH_DIR_LOGGERS = 5,
    TRH_DIR_REPORTS = 6,
    TRH_DIR_USERS = 7,
    TRH_DIR_ACTIVE_MODEL = 10,
    TRH_DIR_ACTIVE_USER = 12
};

/* Copies the path of a directory code (at most capacity-1 characters and a NUL) and returns buffer;
 * unknown codes give the empty text. */
MODSVC_API char* TRH_GetTILMADir(int code, char* buffer, int capacity);
/* Makes the directory of codes 0-5, 10, 12 current: 0 on success, -1 when it cannot be entered.
 * Other codes change nothing and return 1. */
MODSVC_API int TRH_ChangeToTILMADir(int code);

/* ---- Host window, message boxes, progress gauge --------------------------------------------- */

/* The host's main window (a QWidget*), or null. */
MODSVC_API void* TRH_GetMainWindow(void);
/* Non-zero while the host runs unattended. */
MODSVC_API int TRH_SilentMode(void);
/* A message box with Windows flags (MB_OK 0, MB_YESNO 4, icons 0x10-0x40, MB_DEFBUTTON2 0x100);
 * returns the button id (IDOK 1, IDYES 6, IDNO 7 ...). In silent mode shows nothing and returns 1. */
MODSVC_API int TRH_MessageBox(void* window, const char* text, const char* caption, int type);

/* The host's progress window: open with a caption, close, set percent, reset caption and value.
 * Each returns what the host's routine returns (0 when no routine is registered). */
MODSVC_API int TRH_OpenModelGauge(const char* caption);
MODSVC_API int TRH_CloseModelGauge(void);
MODSVC_API int TRH_UpDateModelGauge(int value);
MODSVC_API int TRH_ResetModelGauge(const char* caption, int value);

typedef int (*TRH_GaugeOpenRoutine)(const char* caption);
typedef int (*TRH_GaugeCloseRoutine)(void);
typedef int (*TRH_GaugeUpdateRoutine)(int percent);
typedef int (*TRH_GaugeResetRoutine)(const char* caption, int value);

/* Call a routine when it is not null: 0 when it is, else the routine's result. */
MODSVC_API int TRH_CallOpenGauge(TRH_GaugeOpenRoutine routine, const char* caption);
MODSVC_API int TRH_CallUpdateGauge(TRH_GaugeUpdateRoutine routine, int percent);
MODSVC_API int TRH_CallCloseGauge(TRH_GaugeCloseRoutine routine);

/* ---- Weather data --------------------------------------------------------------------------- */

/* The host's met data callback (SMF2GetDayData) handed to a model's Process export. */
typedef int (*TRH_MetDataCallback)(char* dateTime, const char* column, const char* third, char* value,
                                   char* status);

/* Calls callback(a1, ..., a5) and returns 1. */
MODSVC_API int TRH_DataCall(char* a1, const char* a2, const char* a3, char* a4, char* a5,
                            TRH_MetDataCallback callback);
/* Asks the callback for the first and last record dates ("f", "l"), copies them to first and last
 * when not null (20 bytes each), and writes "Data range from <d1> to <d2>" to out (64 bytes). 1. */
MODSVC_API int TRH_GetSiteDataRange(char* out, TRH_MetDataCallback callback, char* first, char* last);

/* ---- Text utilities ------------------------------------------------------------------------- */

/* Copies field `index` (0-based) of a tab-separated list into destination, at most capacity-1
 * characters and a NUL: 1 when the field exists, else 0 with destination empty. */
MODSVC_API int TRH_GetTabDelimitedItem(char* destination, int capacity, const char* list, int index);
/* The same, except that destination is left unchanged when the field does not exist. */
MODSVC_API int TRH_GetTabDelimitedItemTHUNK(char* destination, int capacity, const char* list, int index);
/* 0-based number of the first field equal to item (case-sensitive), or -1. */
MODSVC_API int TRH_GetTabDelimitedIndex(const char* item, const char* list);
/* Replaces every `from` by `to` in place; returns text. */
MODSVC_API char* TRH_ReplaceChar(char* text, char from, char to);
/* 1 when the file exists (its name compared without regard to case), else 0. */
MODSVC_API int TRH_FileExists(const char* path);
/* "DD/MM/YY" to "YYYY/MM/DD" (19YY for YY >= 80, else 20YY); out holds 11 bytes. 1. */
MODSVC_API int TRH_CnvtAnswers(const char* in, char* out);
/* Copies the 8 bytes of a double from source to destination. 1. */
MODSVC_API int TRH_CnvtBinaryDouble(const void* source, void* destination);

/* ---- Output data set (".ODS") ------------------------------------------------------------------
 * One description per process: a 1184-byte header block and a table of 20 set records of 12 bytes.
 * The file is the version number 3 (4 bytes), the header block, then the records of sets 0 to
 * number of sets - 1; every number little-endian. ODS_Open resets the site name and titles, the
 * number of points, the axis styles, the flags, the number of sets, the attached x axis, the interval
 * (1440) and the records of sets 0-6 (red, blue, green, yellow, teal, magenta, white); everything
 * else carries over from the previous data set. Texts are cut to their areas: 49 characters for the
 * site name, 99 for the titles, 513 for the links. */

/* Starts a new description for a site (models pass the run's field key). 1. */
MODSVC_API int ODS_Open(const char* siteName);
/* Writes the description to name + ".ODS" in the active user folder (the current folder when that
 * cannot be entered), deleting name + ".ODA" first unless graphic annotations are on. 1, or 0 when the
 * file cannot be created or the number of sets exceeds the 20 records of the table. */
MODSVC_API int ODS_WriteFile(const char* name);
/* Reads path + ".ODS" (relative to the current folder) into the description. 1, or 0 when the file is
 * missing, short, or names more than 20 sets; what was read before the failure stays. */
MODSVC_API int ODS_ReadFile(const char* path);

/* Text fields: the setters store the text and return the stored length; the getters copy the field
 * into buffer (which must hold the field: 50 bytes for the site name, 100 for a title, 514 for the
 * links) and return its length. */
MODSVC_API int ODS_SetOutputName(const char* text);
MODSVC_API int ODS_SetGraphTitle(const char* text);
MODSVC_API int ODS_SetBottomTitle(const char* text);
MODSVC_API int ODS_SetRightTitle(const char* text);
MODSVC_API int ODS_SetLeftTitle(const char* text);
MODSVC_API int ODS_SetLinks(const char* text);
MODSVC_API int ODS_GetSiteName(char* buffer);
MODSVC_API int ODS_GetOutputName(char* buffer);
MODSVC_API int ODS_GetGraphTitle(char* buffer);
MODSVC_API int ODS_GetBottomTitle(char* buffer);
MODSVC_API int ODS_GetRightTitle(char* buffer);
MODSVC_API int ODS_GetLeftTitle(char* buffer);
MODSVC_API int ODS_GetLinks(char* buffer);

/* Whole-number fields: the setters store the value and return it; the getters return it, except that
 * the number of points and the number of sets read as 1 when they are 0 or less. */
MODSVC_API int ODS_SetNumPoints(int value);
MODSVC_API int ODS_SetNumSets(int value);
MODSVC_API int ODS_SetXLabelCount(int value);
MODSVC_API int ODS_SetYLabelCount(int value);
MODSVC_API int ODS_SetXAxisStyle(int value);
MODSVC_API int ODS_SetYAxisStyle(int value);
MODSVC_API int ODS_SetStartDate(int minutes);
MODSVC_API int ODS_SetStartDateInterval(int minutes);
MODSVC_API int ODS_SetAttachXAxis(int value);
MODSVC_API int ODS_GetNumPoints(void);
MODSVC_API int ODS_GetNumSets(void);
MODSVC_API int ODS_GetXLabelCount(void);
MODSVC_API int ODS_GetYLabelCount(void);
MODSVC_API int ODS_GetXAxisStyle(void);
MODSVC_API int ODS_GetYAxisStyle(void);
MODSVC_API int ODS_GetStartDate(void);
MODSVC_API int ODS_GetStartDateInterval(void);
MODSVC_API int ODS_GetAttachXAxis(void);
/* The start date becomes the minute count of year/01/01 00:00:00. Returns year. */
MODSVC_API int ODS_SetYear(int year);

/* Axis ranges: the setters store the double and return it truncated to a whole number (0 for a value
 * no int holds), except ODS_SetYAxisMax, which returns 1. The getters store the value at *value and
 * return value. */
MODSVC_API int ODS_SetXAxisMax(double value);
MODSVC_API int ODS_SetXAxisMin(double value);
MODSVC_API int ODS_SetXAxisMajor(double value);
MODSVC_API int ODS_SetXAxisMinor(double value);
MODSVC_API int ODS_SetYAxisMax(double value);
MODSVC_API int ODS_SetYAxisMin(double value);
MODSVC_API int ODS_SetYAxisMajor(double value);
MODSVC_API int ODS_SetYAxisMinor(double value);
MODSVC_API double* ODS_GetXAxisMax(double* value);
MODSVC_API double* ODS_GetXAxisMin(double* value);
MODSVC_API double* ODS_GetXAxisMajor(double* value);
MODSVC_API double* ODS_GetXAxisMinor(double* value);
MODSVC_API double* ODS_GetYAxisMax(double* value);
MODSVC_API double* ODS_GetYAxisMin(double* value);
MODSVC_API double* ODS_GetYAxisMajor(double* value);
MODSVC_API double* ODS_GetYAxisMinor(double* value);

/* Non-zero sets the annotation bit (2) of the flags word, 0 clears the whole word. 1. */
MODSVC_API int ODS_SetGraphicAnnotations(int on);
/* 1 when the annotation bit is set, else 0. */
MODSVC_API int ODS_GetGraphicAnnotations(void);

/* Set records, sets 0-19. A colour is 0x02BBGGRR. The checked setters refuse another set number with
 * the message "Bad Column Reference <n>" under their own name (shown even in silent mode) and return
 * 0; ODS_SetTableColumnWidth and the getters refuse it silently (0). The pattern word holds the fill
 * pattern, bar spacing or table column width. Set flags: 1 thick lines, 2 bar border. */
MODSVC_API int ODS_SetColumnColour(int set, int colour);
MODSVC_API int ODS_SetColumnPattern(int set, int value);
MODSVC_API int ODS_SetColumnBarSpacing(int set, int value);
MODSVC_API int ODS_SetTableColumnWidth(int set, int value);
/* Set or clear the flag bit; return the bit (1 or 2) when set, 0 when cleared. */
MODSVC_API int ODS_SetColumnThickLines(int set, int on);
MODSVC_API int ODS_SetColumnBarBorder(int set, int on);
MODSVC_API int ODS_GetColumnColour(int set);
MODSVC_API int ODS_GetColumnPattern(int set);
MODSVC_API int ODS_GetTableColumnWidth(int set);
MODSVC_API int ODS_GetColumnFlags(int set);

/* ---- Output records (".ODM") and graphic annotations (".ODA") ----------------------------------
 * Both files live in the active user folder (the current folder when that cannot be entered); each
 * call opens, appends and closes. An output record is 36 bytes: the data set name in 20 bytes (at
 * most 19 characters and a NUL, zero-filled) and four int32. An annotation record starts with its
 * type and its whole length as int16; the fields follow without padding, 16-bit fields taking the
 * low halves of the int arguments:
 *   1 line (44): x1 y1 x2 y2, pen style, pen width, pen colour (int32)
 *   2 horizontal arrow (48): x1 x2 y, size, heads, pen style, pen width, pen colour (int32),
 *     brush style, brush colour (int32), brush hatch
 *   3 text (30 + n): x y, alignment, colour (int32), line offset, n, n bytes of text (n <= 32767)
 *   4 vertical arrow (48): y1 y2 x, then as type 2
 *   5 key (32 + n): x y, brush style, brush colour (int32), brush hatch, line offset, n, the text
 * Positions are doubles in the graph's axis units (-1e-80 the axis minimum, -2e-80 its maximum). */

/* Deletes runName + ".ODM". 1 whether or not it existed. */
MODSVC_API int ODM_Reset(const char* runName);
/* Appends one record. 1, or 0 when the file cannot be opened or the data set name exceeds 19
 * characters. */
MODSVC_API int ODM_WriteRecord(const char* runName, const char* dataSetName, int first, int second, int third,
                               int fourth);

/* Opens name + ".ODA" for reading and writing at its end, creating it when missing: a file
 * descriptor the caller closes, or -1. */
MODSVC_API int GSA_OpenFile(const char* name);
/* Deletes name + ".ODA". 1. */
MODSVC_API int GSA_Reset(const char* name);
/* Each appends one record: 1, or 0 when the file cannot be opened. */
MODSVC_API int GSA_Line(const char* name, double x1, double y1, double x2, double y2, int penStyle,
                        int penWidth, int penColour);
MODSVC_API int GSA_HArrow(const char* name, double x1, double x2, double y, int size, int heads, int penStyle,
                          int penWidth, int penColour, int brushStyle, int brushColour, int brushHatch);
MODSVC_API int GSA_VArrow(const char* name, double y1, double y2, double x, int size, int heads, int penStyle,
                          int penWidth, int penColour, int brushStyle, int brushColour, int brushHatch);
MODSVC_API int GSA_Text(const char* name, double x, double y, const char* text, int alignment, int colour,
                        int lineOffset);
MODSVC_API int GSA_Key(const char* name, double x, double y, int brushStyle, int brushColour, int brushHatch,
                       int lineOffset, const char* text);

#ifdef __cplusplus
}
#endif

#endif /* MODSVC32_H */
