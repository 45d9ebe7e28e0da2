/*
 * Picks out the records in the chart's window and turns them into one series per column. The
 * window starts at midnight of the last day, less 13 days. A backward walk from the last record
 * finds the first record later than that start. Every readable record from there to the end is
 * loaded, with its time as a minute count.
 */
#include "chart_data.h"

#include "MODSVC32.h"

#include <algorithm>
#include <cstring>

namespace tilma::smfshow {
namespace {

constexpr int kDaysBack = 13;
constexpr int kMinutesPerDay = 1440;

// The minute count of a stamp's date and time.
int minutesOf(const archive::Stamp& stamp) {
    const std::string text = displayedStamp(archive::stampText(stamp));
    return TRH_DateToMinutes(text.c_str());
}

} // namespace

ChartData loadChartData(const ArchiveRecords& records) {
    ChartData data;
    // Only as many records as both the file's count and the header's whole-record count allow are
    // used.
    const long long n = std::min(records.count(), records.header().wholeRecords);
    if (n <= 0)
        return data;
    archive::Stamp stamp;
    std::span<const double> values;

    std::string last = records.lastStamp();
    if (!archive::parseStamp(last)) {
        if (!records.record(n - 1, stamp, values))
            return data;
        last.assign(archive::stampText(stamp));
    }
    // Midnight of the last day, 13 days back.
    const std::string midnight = displayedStamp(last.substr(0, 8) + "000000");
    // For a last stamp 20030415123000, midnight is 2003/04/15 00:00 and the start is 2003/04/02
    // 00:00.
    data.startMinute = TRH_DateToMinutes(midnight.c_str()) - kDaysBack * kMinutesPerDay;
    char startText[20];
    TRH_MinutesToDate(startText, data.startMinute);
    archive::Stamp start{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    TRH_GetDate(startText, &year, &month, &day, &hour, &minute, &second);
    start = archive::makeStamp({year, month, day, hour, minute, second});

    long long first = n;
    // Stamps are digit texts ordered year first, so a byte comparison orders them by time; a
    // failed read also ends the walk.
    while (first > 0 && records.record(first - 1, stamp, values) &&
           std::memcmp(stamp.data(), start.data(), stamp.size()) > 0)
        --first;

    data.columns.assign(static_cast<std::size_t>(records.columnCount()), {});
    for (long long r = first; r < n; ++r) {
        if (!records.record(r, stamp, values))
            continue;
        data.minutes.push_back(minutesOf(stamp));
        for (std::size_t c = 0; c < data.columns.size(); ++c)
            data.columns[c].push_back(values[c]);
    }
    return data;
}

} // namespace tilma::smfshow
