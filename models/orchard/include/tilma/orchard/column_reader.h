#pragma once

#include "MODSVC32.h"
#include "tilma/orchard/weather_buffer.h"

#include <string>

// Reading the orchard models' four weather columns from the field's archive through the host's
// met-data callback.
namespace tilma::orchard {

// The columns in the order of the models' Columns export.
inline constexpr const char* kColumnNames[] = {"Air Temp", "Humidity", "Leaf wet", "Rainfall"};
inline constexpr int kColumnCount = 4;

// Reads the four columns at a date text ("YYYY/MM/DD HH:MM:SS", buffer of at least 20 bytes) into
// `out` (its time is left alone). False when there is no reading: a column without a value, or a
// day without data, in which case the date's time becomes 23:48:00 so that the next 12-minute step
// lands on the next day. The leaf wetness comes back as the wet flag: 1.0 above 99, else 0.0.
// Whether a day has data is the same at all its steps: `askDay` false skips asking it again.
bool readColumns(char* dateText, TRH_MetDataCallback callback, Reading& out, bool askDay = true);

// One request to the callback with a date text, a column and a request code; returns the status
// text and leaves the value and date buffers in the reply.
struct MetReply {
    char dateTime[101] = "";
    char third[101] = "";
    char value[101] = "";
    char status[101] = "";
};
MetReply requestMetData(TRH_MetDataCallback callback, const char* dateText, const char* column,
                        const char* request);

} // namespace tilma::orchard
