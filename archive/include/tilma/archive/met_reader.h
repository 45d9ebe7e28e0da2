#pragma once

#include "SMFIO32.h"
#include "tilma/archive/archive_file.h"
#include "tilma/archive/rain_amounts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Answers the met-data requests of model runs from an archive indexed in memory. Records are kept
// in time order, each column's values in one array with links to the nearest readings that are not
// missing, so a request costs O(log n) and the next time step of a run O(1) amortised (a cursor
// remembers where the last request ended). Rainfall is answered as the rain recorded since the
// column's previous read on the handle, so that a model reading at its own steps counts each amount
// once whatever the archive's record interval. Single-threaded, like the runs it serves.
namespace tilma::archive {

class MetReader {
public:
    explicit MetReader(const Archive& archive);

    // Answers one request as SMFReadData documents it. `backup` (may be null) serves "Use Mean Data"
    // and whole days without readings. Returns 1 when a value or date was written, else 0.
    int answer(const MetReader* backup, const MissingDataRule* rules, int firstRule, char* dateTime,
               const char* column, char* value, char* status);

    std::size_t recordCount() const { return times_.size(); }

private:
    struct Column {
        std::string name;
        std::vector<double> values;
        // For each record, the nearest record at or before / at or after it whose value is present
        // (-1 when none). Built on the first read of the column.
        std::vector<std::int32_t> previousPresent;
        std::vector<std::int32_t> nextPresent;
        // The readings by day of year and time of day, for serving as mean data. Built on first use.
        std::vector<std::int64_t> yearKeys;
        std::vector<double> yearValues;
        bool linked = false;
        bool yearIndexed = false;
        // Rainfall: the readings as amounts, by time and (for mean data) by position in the year,
        // built on first use, and the time of the last read answered on this handle.
        bool amount = false;
        std::optional<AmountSeries> series;
        std::optional<AmountSeries> yearSeries;
        std::optional<std::int64_t> lastRead;
    };

    struct Extremes {
        double low = 0;
        double high = 0;
        bool any = false;
        void add(double value);
    };

    int columnIndex(std::string_view name) const;
    // The time a request's date text names, in seconds (nullopt when it names none).
    std::optional<std::int64_t> timeOf(std::string_view date) const;
    std::ptrdiff_t locate(std::int64_t time) const;
    std::size_t firstAtOrAfter(std::int64_t time) const;
    void link(Column& column) const;
    void indexByYear(Column& column) const;
    std::int64_t usualInterval() const;

    std::optional<double> valueAt(int column, std::int64_t time, const MetReader* backup,
                                  const MissingDataRule* rules, int firstRule) const;
    bool hasRecordOnDay(std::int64_t dayStart) const;
    void dayExtremes(int column, std::int64_t from, std::int64_t to, const MetReader* backup,
                     const MissingDataRule* rules, int firstRule, char* value, char* status) const;
    // Mean data of the backup archive: the column's value at the same day of year and time of day,
    // and the readings over a span of days of the year.
    std::optional<double> meanValue(std::string_view column, std::int64_t time) const;
    bool meanExtremes(std::string_view column, std::int64_t from, std::int64_t to, Extremes& extremes) const;

    // Rainfall (rain_reads.cpp): the rain recorded after the column's previous read up to `time`
    // (the first read, or one going back in time, takes one usual record interval), with gaps filled
    // by the rules at their neighbours' rain rate or the backup archive's rain. Moves the read on.
    double rainSinceLastRead(int column, std::int64_t time, const MetReader* backup,
                             const MissingDataRule* rules, int firstRule) const;
    // The backup archive's rain between two times, by the same positions of the year.
    double meanRain(std::string_view column, std::int64_t from, std::int64_t to) const;

    std::vector<std::int64_t> times_; // seconds of each record's stamp, ascending
    mutable std::vector<Column> columns_;
    std::string firstDate_;
    std::string lastDate_;
    mutable std::size_t cursor_ = 0;
    mutable std::int64_t probedDay_ = INT64_MIN;
    mutable bool probedDayHasRecord_ = false;
    mutable std::int64_t usualInterval_ = -1;
    // The last date text asked for, and its time.
    mutable std::string askedDate_;
    mutable std::optional<std::int64_t> askedTime_;
    mutable bool askedDateKnown_ = false;
};

} // namespace tilma::archive
