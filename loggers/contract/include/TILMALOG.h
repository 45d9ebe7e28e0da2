/* TILMALOG: the contract between the host and a data-source ("logger") plug-in.
 *
 * A data source is a shared library (LOGGERS/<name>.DLL) that the host loads for each transfer and
 * drives through the exports below, found by name; only Describe is required. Plain C; texts are
 * NUL-terminated Windows-1252 in buffers the caller owns; no exception may leave an export.
 *
 * A transfer: the host calls GetHeadersExt (or GetHeaders) for the names of the columns the source
 * can deliver, pairs them with the archive's columns, and calls TransferFile (file-based sources,
 * those exporting TransferFileTypes) or TransferData with two tab-separated lists of the same
 * length: the source's column names and the archive column each goes into. The plug-in writes the
 * records into <Sites>/<archive key>.SMF and drives the host's progress window through the three
 * routines it is handed.
 *
 * A plug-in compiled with TILMA_LOGGER_PLUGIN defined (tilma_add_logger does so) gets the export
 * prototypes, marked visible; the host uses the function types. */
#ifndef TILMALOG_H
#define TILMALOG_H

#include "MODSVC32.h" /* the progress window routine types */

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LOGGER_DESCRIBE_BUFFER = 257,   /* Describe */
    LOGGER_FILE_TYPES_BUFFER = 200, /* TransferFileTypes */
    LOGGER_COLUMN_LIST_LENGTH = 499 /* the longest column list the host hands over */
};

/* The plug-in's display name for the setup dialogs. */
typedef int (*LoggerDescribeFn)(char* name);
/* Writes the file type filter of the open dialog: tab-separated pairs of description and pattern
 * ("Text files (*.csv)\t*.csv"). Present only in file-based plug-ins. */
typedef int (*LoggerTransferFileTypesFn)(char* buffer, int size);
/* Writes the names of the columns the source can deliver into `headerFile`, one per line ending in
 * CR LF. 0 on failure. `filePath` is empty for sources that are not file-based. */
typedef int (*LoggerGetHeadersExtFn)(void* window, const char* filePath, const char* headerFile,
                                     const char* archiveKey);
typedef int (*LoggerGetHeadersFn)(void* window, const char* filePath, const char* headerFile);
/* Transfers one file into the archive: the columns of `sourceList` go into the archive columns of
 * `archiveList` at the same position; `count` entries each. 0 when nothing was transferred. */
typedef int (*LoggerTransferFileFn)(void* window, const char* filePath, const char* archiveKey,
                                    const char* sourceList, const char* archiveList, int count,
                                    TRH_GaugeOpenRoutine showGauge, TRH_GaugeUpdateRoutine updateGauge,
                                    TRH_GaugeCloseRoutine closeGauge);
/* As TransferFile, for sources that read a station rather than a file. */
typedef int (*LoggerTransferDataFn)(void* window, const char* archiveKey, const char* sourceList,
                                    const char* archiveList, int count, TRH_GaugeOpenRoutine showGauge,
                                    TRH_GaugeUpdateRoutine updateGauge, TRH_GaugeCloseRoutine closeGauge);
/* Collects new data without asking anything (at start-up and before scheduled runs). */
typedef int (*LoggerAutoRunFn)(void);

#if defined(TILMA_LOGGER_PLUGIN)
#define LOGGER_EXPORT __attribute__((visibility("default")))
LOGGER_EXPORT int Describe(char* name);
LOGGER_EXPORT int TransferFileTypes(char* buffer, int size);
LOGGER_EXPORT int GetHeadersExt(void* window, const char* filePath, const char* headerFile,
                                const char* archiveKey);
LOGGER_EXPORT int TransferFile(void* window, const char* filePath, const char* archiveKey,
                               const char* sourceList, const char* archiveList, int count,
                               TRH_GaugeOpenRoutine showGauge, TRH_GaugeUpdateRoutine updateGauge,
                               TRH_GaugeCloseRoutine closeGauge);
LOGGER_EXPORT int AutoRunLogger(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* TILMALOG_H */
