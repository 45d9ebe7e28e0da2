// The state the host shares with the modules loaded into its process: main window, silent mode and
// progress window routines, and the forwarding calls models make through them.

#include "MODSVC32_host.h"
#include "tilma/platform/guarded.h"

#include "tilma/platform/message_box.h"

#include <cstdio>
#include <cstring>

namespace {

// One object is shared by every caller in the process. A null routine means none is registered,
// and the forwarding calls then return 0 without calling anything.
struct HostLink {
    void* mainWindow = nullptr;
    int silentMode = 0;
    TRH_GaugeOpenRoutine open = nullptr;
    TRH_GaugeCloseRoutine close = nullptr;
    TRH_GaugeUpdateRoutine update = nullptr;
    TRH_GaugeResetRoutine reset = nullptr;
};

// Built on first use; every setter and getter in this file reads and writes this one object.
HostLink& host() {
    static HostLink link;
    return link;
}

} // namespace

extern "C" {

int TRH_SetMainWindow(void* window) {
    host().mainWindow = window;
    return 1;
}

void* TRH_GetMainWindow(void) {
    return host().mainWindow;
}

int TRH_SetSilentMode(int flag) {
    return host().silentMode = flag;
}

int TRH_SilentMode(void) {
    return host().silentMode;
}

// In silent mode no box appears and IDOK is returned as if the user confirmed. If showing the box
// fails under guarded, IDCANCEL comes back instead.
int TRH_MessageBox(void* window, const char* text, const char* caption, int type) {
    if (host().silentMode != 0)
        return tilma::platform::IDOK;
    return tilma::platform::guarded(tilma::platform::IDCANCEL, [&] {
        return tilma::platform::messageBox(window, text, caption, static_cast<unsigned>(type));
    });
}

int TRH_RegisterGauge(TRH_GaugeOpenRoutine open, TRH_GaugeCloseRoutine close, TRH_GaugeUpdateRoutine update,
                      TRH_GaugeResetRoutine reset) {
    host().open = open;
    host().close = close;
    host().update = update;
    host().reset = reset;
    return 1;
}

// The routine is passed in, so a module can forward to routines it holds itself as well as to the
// registered ones.
int TRH_CallOpenGauge(TRH_GaugeOpenRoutine routine, const char* caption) {
    return routine ? routine(caption) : 0;
}

int TRH_CallUpdateGauge(TRH_GaugeUpdateRoutine routine, int percent) {
    return routine ? routine(percent) : 0;
}

int TRH_CallCloseGauge(TRH_GaugeCloseRoutine routine) {
    return routine ? routine() : 0;
}

int TRH_OpenModelGauge(const char* caption) {
    return TRH_CallOpenGauge(host().open, caption);
}

int TRH_CloseModelGauge(void) {
    return TRH_CallCloseGauge(host().close);
}

int TRH_UpDateModelGauge(int value) {
    return TRH_CallUpdateGauge(host().update, value);
}

// Reset has no TRH_Call form and calls the registered routine directly.
int TRH_ResetModelGauge(const char* caption, int value) {
    return host().reset ? host().reset(caption, value) : 0;
}

int TRH_DataCall(char* a1, const char* a2, const char* a3, char* a4, char* a5, TRH_MetDataCallback callback) {
    if (callback)
        callback(a1, a2, a3, a4, a5);
    // Returns 1 whether or not a callback was given.
    return 1;
}

int TRH_GetSiteDataRange(char* out, TRH_MetDataCallback callback, char* first, char* last) {
    // The callback writes a date text into the buffer; the spare room guards against a longer answer.
    char firstDate[64] = "";
    char lastDate[64] = "";
    // The writable command buffer goes in as a5, so the callback may answer in it; that answer is
    // not read here.
    char command[4] = "f"; // room for the "XC" answer of an empty archive
    TRH_DataCall(firstDate, "", nullptr, nullptr, command, callback);
    command[0] = 'l';
    TRH_DataCall(lastDate, "", nullptr, nullptr, command, callback);
    // Cut at 19 characters, the length of a date text, so first and last each receive at most 20
    // bytes.
    firstDate[19] = lastDate[19] = '\0';
    if (first)
        std::memcpy(first, firstDate, std::strlen(firstDate) + 1);
    if (last)
        std::memcpy(last, lastDate, std::strlen(lastDate) + 1);
    char from[20], to[20];
    TRH_GetFormattedDate(from, firstDate);
    TRH_GetFormattedDate(to, lastDate);
    // out must hold 64 bytes. With a null callback both dates stay empty and read as month 0, so
    // out becomes "Data range from Error to Error".
    std::snprintf(out, 64, "Data range from %s to %s", from, to);
    return 1;
}

} // extern "C"
