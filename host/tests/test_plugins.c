/* Small plug-ins for the host's tests, one source built several ways:
 *   NOCOUNT.DLL   lacks NumberOfRules and NumberOfOutputs;
 *   NEGCOUNT.DLL  says -1 columns and 2 outputs but lacks Outputs;
 *   COLSONLY.DLL  has two columns, no rules and no outputs;
 *   BADRULES.DLL  gives a rule for a column it does not list;
 *   AUTOLOG.DLL   a data source whose automatic collection notes its call in AUTORUN.TXT;
 *   FILELOG.DLL   a file-based data source ("Station Files"): a file's lines are its columns, and each
 * transfer is noted in TRANSFER.TXT (a file whose name holds "fail" fails); STATLOG.DLL   a station data
 * source: its columns are the lines of STATION.HDR, and each transfer is noted in TRANSFER.TXT. */
#include <stdio.h>
#include <string.h>

#if defined(AUTOLOG) || defined(FILELOG) || defined(STATLOG)
#define EXPORT __attribute__((visibility("default")))
#endif

#if defined(FILELOG) || defined(STATLOG)
/* Copies the file `from` into `to`; 0 when it cannot be read. */
static int copyFile(const char* from, const char* to) {
    FILE* in = fopen(from, "rb");
    FILE* out = in ? fopen(to, "wb") : NULL;
    int c;
    if (!out) {
        if (in)
            fclose(in);
        return 0;
    }
    while ((c = fgetc(in)) != EOF)
        fputc(c, out);
    fclose(in);
    fclose(out);
    return 1;
}

/* One line "file|archive key|sources|archive columns|count" in TRANSFER.TXT of the current folder. */
static int noteTransfer(const char* file, const char* key, const char* sources, const char* columns,
                        int count) {
    FILE* note = fopen("TRANSFER.TXT", "a");
    if (!note)
        return 0;
    fprintf(note, "%s|%s|%s|%s|%d\n", file, key, sources, columns, count);
    fclose(note);
    return 1;
}
#endif

#if defined(FILELOG)
EXPORT int Describe(char* name) {
    strcpy(name, "Station Files");
    return 1;
}
EXPORT int TransferFileTypes(char* buffer, int size) {
    snprintf(buffer, (size_t)size, "Station files (*.st)\t*.st");
    return 1;
}
EXPORT int GetHeadersExt(void* window, const char* file, const char* header, const char* key) {
    (void)window, (void)key;
    return copyFile(file, header);
}
EXPORT int TransferFile(void* window, const char* file, const char* key, const char* sources,
                        const char* columns, int count, void* show, void* update, void* close) {
    (void)window, (void)show, (void)update, (void)close;
    if (strstr(file, "fail"))
        return 0;
    return noteTransfer(file, key, sources, columns, count);
}
#elif defined(STATLOG)
EXPORT int GetHeaders(void* window, const char* file, const char* header) {
    (void)window, (void)file;
    return copyFile("STATION.HDR", header);
}
EXPORT int TransferData(void* window, const char* key, const char* sources, const char* columns, int count,
                        void* show, void* update, void* close) {
    (void)window, (void)show, (void)update, (void)close;
    return noteTransfer("", key, sources, columns, count);
}
#elif defined(AUTOLOG)
EXPORT int AutoRunLogger(void) {
    FILE* note = fopen("AUTORUN.TXT", "a");
    if (note) {
        fputs("collected\n", note);
        fclose(note);
    }
    return 1;
}
#else
#include "TILMAMOD.h"
#define EXPORT MODEL_EXPORT
EXPORT int Process(int mode, char* stem, void* param, TRH_MetDataCallback callback) {
    (void)mode, (void)stem, (void)param, (void)callback;
    return 0;
}
EXPORT int TotalColumns(void) {
#if defined(NEGCOUNT)
    return -1;
#else
    return 2;
#endif
}
EXPORT int Columns(char* name, int index) {
    strcpy(name, index == 0 ? "Air Temp" : "Rainfall");
    return index;
}
#if !defined(NOCOUNT)
EXPORT int NumberOfRules(void) {
#if defined(BADRULES)
    return 2;
#else
    return 0;
#endif
}
EXPORT int NumberOfOutputs(void) {
#if defined(NEGCOUNT)
    return 2;
#else
    return 0;
#endif
}
#endif
#if defined(BADRULES)
EXPORT int Rules(int index, int* column, int* tolerance, int* action, char* info) {
    *column = index == 0 ? 7 : 1;
    *tolerance = 60 * (index + 1);
    *action = 1;
    strcpy(info, index == 0 ? "orphan" : "");
    return index;
}
#endif
#endif
