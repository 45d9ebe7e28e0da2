#pragma once

#include "SMFIO32.h"
#include "tilma/archive/archive_file.h"
#include "tilma/archive/rain_amounts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Answers the met-data requests of model runs. An archive file is read a stretch at a time: opening
// it reads the header, the first and last stamps and a sample of stamps for the usual record
// interval, and each request reads what it needs around its time (a season reads its season, not the
// archive's years). The records in memory are kept in time order, each column's values in one array
// with links to the nearest readings that are not missing, so a request costs O(log n) and the next
// time step of a run O(1) amortised (a cursor remembers where the last request ended). Rainfall is
// answered as the rain recorded since the column's previous read on the handle, so that a model
// reading at its own steps counts each amount once whatever the archive's record interval.
// Single-threaded, like the runs it serves.
namespace tilma::archive {

class ArchiveRecords;

class MetReader {
public:
    // Records read from a file at a time, at least; an archive of no more is read whole at once.
    static constexpr std::size_t kBlockRecords = 4096;

    // A reader of an archive in memory.
    explicit MetReader(const Archive& archive);
    // Opens the archive file at `path`: kArchiveOk with `reader` set, or a code of archive_file.h.
    // A file whose records are found out of time order is read whole and sorted (stably), as
    // Archive::load does.
    static int open(const std::string& path, std::unique_ptr<MetReader>& reader,
                    std::size_t blockRecords = kBlockRecords);
    // The same for the archive continued by its forecast as appendForecast joins them, without the
    // join being made in memory or on disk: the archive is still read a stretch at a time. `seam`
    // receives the stamp of the first forecast record, or nullopt when the forecast continues
    // nothing (the reader then reads the archive alone).
    static int openWithForecast(const std::string& path, const Archive& forecast, std::optional<Stamp>& seam,
                                std::unique_ptr<MetReader>& reader, std::size_t blockRecords = kBlockRecords);
    ~MetReader();
    MetReader(const MetReader&) = delete;
    MetReader& operator=(const MetReader&) = delete;

    // Answers one request as SMFReadData documents it. `backup` (may be null) serves "Use Mean Data"
    // and whole days without readings. Returns 1 when a value or date was written, else 0.
    int answer(const MetReader* backup, const MissingDataRule* rules, int firstRule, char* dateTime,
               const char* column, char* value, char* status);

    // The records in memory now: all of an archive in memory, a stretch of a file's.
    std::size_t recordsInMemory() const { return times_.size(); }

private:
    struct Column {
        std::string name;
        std::vector<double> values;
        // For each record, the nearest record at or before / at or after it whose value is present
        // (-1 when none). Built on the first read of the column.
        std::vector<std::int32_t> previousPresent;
        std::vector<std::int32_t> nextPresent;
        // The times of the first, the second and the last of those readings (none: INT64_MAX,
        // INT64_MAX and INT64_MIN), built with the links.
        std::array<std::int64_t, 3> readingTimes{};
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

    // What a request needs of the records around its time: all records from `from` to `to`, and of
    // `column` (-1: of any record) `before` readings (1 or 2) at or before `from` (strictly before
    // with `beforeStrictly`) and one at or after `to` (strictly after with `afterStrictly`), as far
    // as the archive has them.
    struct Span {
        std::int64_t from = 0;
        std::int64_t to = 0;
        int column = -1;
        int before = 1;
        bool beforeStrictly = false;
        bool afterStrictly = false;
    };

    // Reading a file a stretch at a time (archive_window.cpp), continued by `forecast` when given.
    static int open(const std::string& path, const Archive* forecast, std::optional<Stamp>& seam,
                    std::unique_ptr<MetReader>& reader, std::size_t blockRecords);
    MetReader(std::unique_ptr<ArchiveRecords> file, std::size_t blockRecords);
    // Brings what `span` needs into memory when it is not there yet (an archive in memory has it).
    void cover(const Span& span) const {
        if (file_ && !surelyHeld(span))
            coverFromFile(span);
    }
    // Whether the column's readings in memory reach from before the span to after it: then the records
    // hold what it needs whatever its strictness. False says nothing.
    bool surelyHeld(const Span& span) const {
        if (span.column < 0)
            return false;
        const Column& column = columns_[static_cast<std::size_t>(span.column)];
        const auto& times = column.readingTimes;
        return column.linked && (span.before > 1 ? times[1] : times[0]) < span.from && times[2] > span.to;
    }
    void coverFromFile(const Span& span) const;
    // Whether the records in memory hold what `span` needs; if not, on which side they fall short.
    bool covered(const Span& span, bool& earlier, bool& later) const;
    bool atStart() const;
    bool atEnd() const;
    // The records from the file's position `from` to `to` (excluded) take the place of those in memory.
    void readStretch(std::size_t from, std::size_t to) const;
    // Adds the next stretch before (earlier) or after the records in memory.
    void widen(bool earlier) const;
    // Reads every record, sorting them by their stamps when the file holds them out of order, and
    // lets the file go.
    void readWhole() const;
    // The number of the file's records stamped at or before `time` (the file in time order).
    std::size_t filePosition(std::int64_t time) const;
    // Forgets what was built on the records in memory (links, rain series, cursor) when they change.
    void forgetDerived() const;
    // Reads the sample of record intervals: false when it finds records out of time order.
    bool sampleIntervals(std::vector<std::int64_t>& distances) const;
    // The first and last dates of a file read a stretch at a time.
    void findEnds();

    // The column named `name` (exactly, else without regard to case or surrounding blanks), or -1.
    int columnIndex(std::string_view name) const;
    // The same for the column name of a request: a run asks for its few columns in turn, so the
    // names asked for are kept with their columns, and the search starts at the one asked for last.
    int askedColumn(const char* name) const;
    // The time a request's date text names, in seconds (nullopt when it names none).
    std::optional<std::int64_t> timeOf(const char* dateTime) const;
    std::ptrdiff_t locate(std::int64_t time) const;
    std::size_t firstAtOrAfter(std::int64_t time) const;
    void link(Column& column) const;
    // Links the records from `kept` on, added after the column's linked ones, and the earlier ones
    // that had no reading after them (archive_window.cpp).
    void continueLinks(Column& column, std::size_t kept) const;
    void setReadingTimes(Column& column) const;
    void indexByYear(Column& column) const;
    std::int64_t usualInterval() const;

    std::optional<double> valueAt(int column, std::int64_t time, const MetReader* backup,
                                  const MissingDataRule* rules, int firstRule) const;
    bool hasRecordOnDay(std::int64_t dayStart) const;
    // A leaf-wetness value estimated from the humidity at the date text's time under `rule` (100 wet,
    // 0 dry), or nullopt without humidity then.
    std::optional<double> wetFromHumidity(const MissingDataRule& rule, const char* date) const;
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

    // The file of a reader that reads a stretch at a time; null when every record is in memory.
    mutable std::unique_ptr<ArchiveRecords> file_;
    std::size_t block_ = kBlockRecords;
    // The file positions of the records in memory, and the first and last of their stamps as stored.
    mutable std::size_t windowFrom_ = 0;
    mutable std::size_t windowTo_ = 0;
    mutable Stamp frontStamp_{};
    mutable Stamp backStamp_{};

    mutable std::vector<std::int64_t> times_; // seconds of each record's stamp, ascending
    mutable std::vector<Column> columns_;
    mutable std::string firstDate_;
    mutable std::string lastDate_;
    mutable std::size_t cursor_ = 0;
    mutable std::int64_t probedDay_ = INT64_MIN;
    mutable bool probedDayHasRecord_ = false;
    mutable std::int64_t usualInterval_ = -1;
    struct AskedColumn {
        std::string name;
        int index;
    };
    mutable std::vector<AskedColumn> askedColumns_;
    mutable std::size_t lastAsked_ = 0;
    // The last date text asked for, and its time.
    mutable std::string askedDate_;
    mutable std::optional<std::int64_t> askedTime_;
    mutable bool askedDateKnown_ = false;
    // The date ("YYYY/MM/DD ") of the last full date text read, and the start of its day.
    mutable char askedDay_[11] = {};
    mutable std::int64_t askedDayStart_ = INT64_MIN;
};

} // namespace tilma::archive
