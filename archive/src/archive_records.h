#pragma once

#include "tilma/archive/archive_file.h"

#include <algorithm>
#include <cstddef>
#include <memory>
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

    const std::vector<std::string>& columnNames() const { return header_.columnNames; }
    // The records the file holds in full (by the rounding rule, at most those whose bytes are all there).
    std::size_t count() const { return count_; }

    // Reads the records from position `first` on, `number` of them (fewer at the end of the file),
    // appending their stamps to `stamps` and their values, row after row, to `values`. False when the
    // file gave fewer bytes than it held when opened (it was cut meanwhile); what was read is kept.
    bool read(std::size_t first, std::size_t number, std::vector<Stamp>& stamps,
              std::vector<double>& values) const;
    // The stamp of the record at `position`; false when it cannot be read.
    bool stampAt(std::size_t position, Stamp& stamp) const;
    // Takes the file to end at `count` records (it was cut after it was opened).
    void shorten(std::size_t count) { count_ = std::min(count_, count); }

private:
    ArchiveRecords(int descriptor, ArchiveHeader header, std::size_t count);

    int descriptor_;
    ArchiveHeader header_;
    std::size_t count_;
};

} // namespace tilma::archive
