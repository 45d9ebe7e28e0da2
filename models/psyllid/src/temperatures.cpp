/*
 * Reads a year's daily air temperatures from the host, one request per day, and picks the values
 * the model runs on. readTemperatures hands each reply to setReply, which files it as recorded or
 * backup. For a recorded day it also asks for the same day one year later and files that reply as
 * backup with setBackup. finish copies day 365 into day 366. modelTemperatures uses the recorded
 * values, falls back to the backup ones, and gives -999 when neither was read.
 */
#include "temperatures.h"

#include "tilma/orchard/column_reader.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace tilma::psyllid {

namespace {

constexpr char kColumn[] = "Air Temp";
constexpr char kDayRequest[] = "D";
constexpr char kSpan[] = "+024:00";
// The reply's texts within the value buffer.
constexpr std::size_t kMinimumOffset = 40;
constexpr std::size_t kMaximumOffset = 60;

// A reply's number, or `preset` when the reply holds none.
double number(const char* text, double preset) {
    if (!text || !*text)
        return preset;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end == text ? preset : value;
}

bool missing(double maximum, double minimum) {
    return maximum == kNoData || minimum == kNoData || maximum == kUnreadMaximum || minimum == kUnreadMinimum;
}

// Texts at fixed offsets of a value buffer the caller owns: only what lies inside it counts.
std::string textAt(const char* value, std::size_t offset, std::size_t end) {
    // strnlen stops at `end`, so a field with no terminating zero is cut at the boundary of its
    // field.
    return std::string(value + offset, ::strnlen(value + offset, end - offset));
}

struct DayReply {
    std::string status;
    std::string minimum;
    std::string maximum;
};

DayReply requestDay(int year, int day, TRH_MetDataCallback callback) {
    char date[32] = "";
    // The day number counts from the start of `year`, and the span is appended to the resulting
    // date text.
    TRH_SetDateFromYearStart(year, date, day);
    const std::string request = std::string(date) + kSpan;
    const orchard::MetReply reply = orchard::requestMetData(callback, request.c_str(), kColumn, kDayRequest);
    return {reply.status, textAt(reply.value, kMinimumOffset, kMaximumOffset),
            textAt(reply.value, kMaximumOffset, sizeof reply.value)};
}

} // namespace

// The presets mark every day as not read until a reply is filed. source is zero-filled, which is
// kRecorded.
TemperatureSeries::TemperatureSeries() {
    recordedMaximum.fill(kUnreadMaximum);
    recordedMinimum.fill(kUnreadMinimum);
    backupMaximum.fill(kUnreadMaximum);
    backupMinimum.fill(kUnreadMinimum);
}

bool TemperatureSeries::setReply(int day, const char* status, const char* minimum, const char* maximum) {
    // A null status counts as recorded.
    const bool notRecorded = status && (std::strcmp(status, "B") == 0 || std::strcmp(status, "I") == 0);
    if (notRecorded) {
        backupMinimum[day] = number(minimum, kUnreadMinimum);
        backupMaximum[day] = number(maximum, kUnreadMaximum);
        source[day] = kBackup;
    } else {
        recordedMinimum[day] = number(minimum, kUnreadMinimum);
        recordedMaximum[day] = number(maximum, kUnreadMaximum);
        source[day] = kRecorded;
    }
    // A change of source is marked on the day it happens, so that both graph lines meet there.
    if (day > 1 && ((source[day] == kRecorded && source[day - 1] == kBackup) ||
                    (source[day] == kBackup && source[day - 1] == kRecorded)))
        source[day] = kSourceChanges;
    return !notRecorded;
}

void TemperatureSeries::setBackup(int day, const char* minimum, const char* maximum) {
    // Touches only the backup values; the day's source stays as setReply left it.
    backupMinimum[day] = number(minimum, kUnreadMinimum);
    backupMaximum[day] = number(maximum, kUnreadMaximum);
}

void TemperatureSeries::finish() {
    recordedMaximum[366] = recordedMaximum[365];
    recordedMinimum[366] = recordedMinimum[365];
    backupMaximum[366] = backupMaximum[365];
    backupMinimum[366] = backupMinimum[365];
    source[366] = source[365];
}

TemperatureSeries readTemperatures(int year, TRH_MetDataCallback callback,
                                   const std::function<void(int day)>& progress) {
    TemperatureSeries series;
    for (int day = 1; day <= kDaysInYear; ++day) {
        const DayReply reply = requestDay(year, day, callback);
        // Days that were not recorded already filled their backup values in setReply, so only
        // recorded days cost a second request.
        if (series.setReply(day, reply.status.c_str(), reply.minimum.c_str(), reply.maximum.c_str())) {
            const DayReply next = requestDay(year + 1, day, callback);
            series.setBackup(day, next.minimum.c_str(), next.maximum.c_str());
        }
        if (progress)
            progress(day);
    }
    series.finish();
    return series;
}

DayTemperatures modelTemperatures(const TemperatureSeries& series, int day) {
    // Wraps the neighbours of the year's ends, so callers can ask for day n-1 or n+1 of day 1 or
    // day 365.
    if (day == 0)
        day = kDaysInYear;
    else if (day == 367)
        day = 1;
    double maximum = series.recordedMaximum[day];
    double minimum = series.recordedMinimum[day];
    if (missing(maximum, minimum)) {
        maximum = series.backupMaximum[day];
        minimum = series.backupMinimum[day];
    }
    // Both presets are replaced because their mean would be (-999.5 + 999.5) / 2 = 0, a valid
    // temperature. With -999 the mean is -999 as well.
    if (maximum == kUnreadMaximum || minimum == kUnreadMinimum)
        maximum = minimum = kNoData;
    return {minimum, maximum, (maximum + minimum) / 2};
}

} // namespace tilma::psyllid
