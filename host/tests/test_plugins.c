/* Small plug-ins for the host's tests, one source built several ways:
 *   NOCOUNT.DLL   lacks NumberOfRules and NumberOfOutputs;
 *   NEGCOUNT.DLL  says -1 columns and 2 outputs but lacks Outputs;
 *   COLSONLY.DLL  has two columns, no rules and no outputs;
 *   BADRULES.DLL  gives a rule for a column it does not list;
 *   AUTOLOG.DLL   a data source whose automatic collection notes its call in AUTORUN.TXT. */
#include <stdio.h>
#include <string.h>

#if defined(AUTOLOG)
#define EXPORT __attribute__((visibility("default")))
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
