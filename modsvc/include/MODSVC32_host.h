/* MODSVC32: the operations only the host calls, on top of everything in MODSVC32.h. */
#ifndef MODSVC32_HOST_H
#define MODSVC32_HOST_H

#include "MODSVC32.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores the main window (a QWidget*) that owns dialogs and message boxes. 1. */
MODSVC_API int TRH_SetMainWindow(void* window);
/* Stores the silent-mode flag and returns it. */
MODSVC_API int TRH_SetSilentMode(int flag);
/* Stores the four progress window routines (nulls to unregister). 1. */
MODSVC_API int TRH_RegisterGauge(TRH_GaugeOpenRoutine open, TRH_GaugeCloseRoutine close,
                                 TRH_GaugeUpdateRoutine update, TRH_GaugeResetRoutine reset);
/* Directory code 10 becomes <Sites>/<name>. 1. */
MODSVC_API int TRH_RegisterActiveModel(const char* name);
/* Directory code 12 becomes <Users>/<name>. 1. */
MODSVC_API int TRH_RegisterActiveUser(const char* name);
/* The first output write (data set, output record, annotation) that failed since the last call: its
   file and the system's reason cut to capacity - 1 characters into out, and 1; 0 when none failed. */
MODSVC_API int TRH_TakeOutputWriteFailure(char* out, int capacity);

#ifdef __cplusplus
}
#endif

#endif /* MODSVC32_HOST_H */
