#pragma once

#include "tilma/archive/archive_file.h"
#include "tilma/archive/stamp.h"

#include <list>
#include <span>
#include <string>
#include <vector>

// The archive file the viewer shows: its header and record count, read afresh after every change,
// and its records by position. Records are read from the file in blocks as they are asked for and a
// few blocks are kept, so a file of any length costs the same small amount of memory.
namespace tilma::smfshow {

class ArchiveRecords {
public:
    // Reads the header of `path`: archive::kArchiveOk, or a code of archive_file.h (and nothing open).
    int open(const std::string& path);
    void close();
    // Reads the header and record count again after the file changed, and forgets the kept blocks.
    int refresh();

    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }
    const archive::ArchiveHeader& header() const { return header_; }
    int columnCount() const { return header_.columnCount; }
    // The number of records n by the rounding rule of the layout; a trailing record that is not
    // whole counts but reads as nothing.
    long long count() const { return open_ ? header_.recordCount : 0; }

    // The record at `position` (from 0): false when it cannot be read. `values` stays valid until
    // the next call.
    bool record(long long position, archive::Stamp& stamp, std::span<const double>& values) const;

    // Position of the first record stamped `stamp`, looking from the first record on; -1 when none is.
    long long find(const archive::Stamp& stamp) const;

    // The first 14 characters of the header's stamp fields.
    std::string firstStamp() const { return header_.firstStamp.substr(0, archive::kStampLength); }
    std::string lastStamp() const { return header_.lastStamp.substr(0, archive::kStampLength); }

private:
    struct Block {
        long long first = 0;
        std::vector<archive::Stamp> stamps;
        std::vector<double> values;
    };
    const Block* blockFor(long long position) const;

    bool open_ = false;
    std::string path_;
    archive::ArchiveHeader header_;
    mutable std::list<Block> blocks_; // the most recently used first
};

// "YYYY/MM/DD HH:MM:SS" of a stamp's 14 characters, or the characters as they are when they name no
// date and time.
std::string displayedStamp(std::string_view stamp);

} // namespace tilma::smfshow
