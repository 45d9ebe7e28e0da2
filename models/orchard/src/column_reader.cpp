#include "tilma/orchard/column_reader.h"

#include <cstdio>
#include <cstring>

namespace tilma::orchard {

namespace {

constexpr char kNoDataForDay[] = "XD";
constexpr char kNoValue[] = "XC";
// A wetness sensor reading above this counts as a wet leaf.
constexpr double kWetReading = 99;

} // namespace

MetReply requestMetData(TRH_MetDataCallback callback, const char* dateText, const char* column,
                        const char* request) {
    MetReply reply;
    std::snprintf(reply.dateTime, sizeof reply.dateTime, "%s", dateText ? dateText : "");
    std::snprintf(reply.status, sizeof reply.status, "%s", request ? request : "");
    TRH_DataCall(reply.dateTime, column, reply.third, reply.value, reply.status, callback);
    return reply;
}

bool readColumns(char* dateText, TRH_MetDataCallback callback, Reading& out, bool askDay) {
    // Five requests a step, all at one time: the request's date text is made once and copied back
    // before each request (a callback may write into the buffer), and the buffers are not cleared
    // beyond the texts the requests carry.
    const std::size_t dateLength = ::strnlen(dateText, sizeof(MetReply::dateTime) - 1);
    MetReply request;
    const auto ask = [&](const char* column, const char* code) {
        std::memcpy(request.dateTime, dateText, dateLength);
        request.dateTime[dateLength] = '\0';
        request.value[0] = '\0';
        std::strcpy(request.status, code);
        TRH_DataCall(request.dateTime, column, request.third, request.value, request.status, callback);
        return request.status;
    };
    if (askDay && std::strcmp(ask(kColumnNames[0], ""), kNoDataForDay) == 0) {
        // Keep the date, move to the last 12-minute slot of the day.
        std::memcpy(dateText + 11, "23:48:00", 9);
        return false;
    }
    double values[kColumnCount] = {};
    // Air Temp, Humidity, Rainfall, Leaf wet: the order the models have always read them in.
    constexpr int kReadOrder[] = {0, 1, 3, 2};
    for (const int column : kReadOrder) {
        if (std::strcmp(ask(kColumnNames[column], "S"), kNoValue) == 0)
            return false;
        TRH_CnvtBinaryDouble(request.value, &values[column]);
    }
    out.temperature = values[0];
    out.humidity = values[1];
    out.leafWetness = values[2] > kWetReading ? 1.0 : 0.0;
    out.rainfall = values[3];
    return true;
}

} // namespace tilma::orchard
