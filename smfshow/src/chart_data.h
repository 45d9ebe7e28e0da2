#pragma once

#include "archive_records.h"

#include <vector>

// The records the chart shows: those strictly later than midnight of the last record's day, 13 days
// back (the last 14 days, the last day counted whole).
namespace tilma::smfshow {

struct ChartData {
    std::vector<int> minutes;                 // each record's time as a minute count
    std::vector<std::vector<double>> columns; // one series per column, a value per record
    int startMinute = 0;                      // the window's start, itself not shown
};

// Loads the chart data of an open archive. The last day is that of the header's last-record stamp
// (the one the status bar shows), or of the last record when that field names no time. Going back
// from the last record, loading stops at the first record that is not later than the start. Empty
// for an archive without records.
ChartData loadChartData(const ArchiveRecords& records);

} // namespace tilma::smfshow
