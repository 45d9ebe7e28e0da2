#pragma once

#include "tilma/archive/archive_file.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The records of an archive file, read by their position a stretch at a time through a descriptor
// kept open, so that a reader pays for the records it needs and not for the length of the archive.
// A file that is replaced meanwhile (writers rename a new file over it) is read as it was opened.
namespace tilma::archive {

class ArchiveRecords {
public:
    // Opens `path` and reads its header: kArchiveOk with `records` set, or a code of archive_file.h.
    static int open(const std::string& path, std::unique_ptr<ArchiveRecords>& records);
    ~ArchiveRecords();
    ArchiveRecords(const ArchiveRecords&) = delete;
    ArchiveRecords& operator=(const ArchiveRecords&) = delete;

    const std::vector<std::string>& columnNames() const { return names_; }
    // The records the file holds in full (by the rounding rule, at most those whose bytes are all there).
    std::size_t count() const { return count_; }

    // Reads the records from position `first` on, `number` of them (fewer at the end of the file),
    // appending their stamps to `stamps` and their values, row after row, to `values`. False when the
    // file gave fewer bytes than it held when opened (it was cut meanwhile); what was read is kept.
    bool read(std::size_t first, std::size_t number, std::vector<Stamp>& stamps,
              std::vector<double>& values) const;
    // The stamp of the record at `position`; false when it cannot be read.
    bool stampAt(std::size_t position, Stamp& stamp) const;
    // Takes the records to end at `count` (the file was cut after it was opened): a forecast that
    // continued them is let go.
    void shorten(std::size_t count);

    // Continues the file's records with the forecast's after its last reading, as appendForecast
    // joins an archive in memory: columns the file lacks are added (missing in its records). The
    // stamp of the first forecast record, or nullopt (nothing continued) when the forecast has none
    // after the last reading or its columns would not fit the layout.
    std::optional<Stamp> continueWith(const Archive& forecast);

private:
    ArchiveRecords(int descriptor, ArchiveHeader header, std::size_t count);

    // Widens rows of the file's columns, appended to `values` from `firstValue` on, to every column.
    void widenRows(std::vector<double>& values, std::size_t firstValue) const;

    int descriptor_;
    ArchiveHeader header_;
    std::vector<std::string> names_; // the file's columns, then those a forecast added
    std::size_t fileCount_;          // the records of the file
    std::size_t count_;              // and of the forecast after them
    std::vector<Stamp> forecastStamps_;
    std::vector<double> forecastValues_; // row after row, in every column
};

} // namespace tilma::archive
